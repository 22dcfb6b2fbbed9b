#include "pooltool/check/check.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "formats/pool_file.h"

namespace pellora::pooltool {

namespace {

struct FileLine {
  int number = 0;
  std::string text;  // without its line end and without Ctrl-Z bytes
  bool lineFeedAlone = false;
};

// Splits as a text editor does, at each line feed, and notes how every line ends: the program
// itself ends a line only at a carriage return.
std::vector<FileLine> splitLines(std::string_view bytes, std::vector<Problem>& problems) {
  std::vector<FileLine> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t feed = bytes.find('\n', start);
    const std::size_t end = feed == std::string_view::npos ? bytes.size() : feed;
    FileLine line;
    line.number = static_cast<int>(lines.size()) + 1;
    std::string_view text = bytes.substr(start, end - start);
    if (feed != std::string_view::npos) {
      if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
      } else {
        line.lineFeedAlone = true;
      }
    }
    if (text.find(kEndOfData) != std::string_view::npos) {
      problems.push_back(
          {line.number, "Ctrl-Z byte: the program ends its reading of the file there"});
    }
    if (text.find('\r') != std::string_view::npos) {
      problems.push_back(
          {line.number, "carriage return inside the line: the program reads two lines here"});
    }
    for (const char c : text) {
      if (c != kEndOfData) line.text += c;
    }
    lines.push_back(std::move(line));
    if (feed == std::string_view::npos) break;
    start = feed + 1;
  }
  return lines;
}

// One problem for each run of lines that end in a line feed alone.
void reportLineFeeds(const std::vector<FileLine>& lines, std::vector<Problem>& problems) {
  for (std::size_t i = 0; i < lines.size();) {
    if (!lines[i].lineFeedAlone) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j + 1 < lines.size() && lines[j + 1].lineFeedAlone) ++j;
    const std::string ending =
        "a line feed alone, not carriage return and line feed: the program reads it together "
        "with the next line as one";
    if (i == j) {
      problems.push_back({lines[i].number, "the line ends in " + ending});
    } else {
      problems.push_back({lines[i].number, "this line and the " + std::to_string(j - i) +
                                               " after it end in " + ending});
    }
    i = j + 1;
  }
}

class LayoutCheck {
 public:
  LayoutCheck(const std::vector<FileLine>& lines, CheckResult& result)
      : lines_(lines), result_(result) {}

  void run() {
    std::size_t i = 0;
    while (i < lines_.size()) {
      const std::string& text = lines_[i].text;
      if (isGroupHeader(text)) {
        i = checkGroup(i);
      } else if (isQuestionLine(text)) {
        problem(i, "question " + std::string(questionId(text)) +
                       " does not follow a group header or its group's records directly: the "
                       "exam never picks it");
        i = checkRecord(i);
      } else {
        ++i;
      }
    }
    result_.examLength = result_.groups;
    if (result_.groups == 0) {
      result_.problems.push_back(
          {1, "no group header (a line with \"[\" in position 5): an exam has no questions"});
    }
  }

 private:
  std::size_t checkGroup(std::size_t header) {
    const std::string& text = lines_[header].text;
    ++result_.groups;
    if (isQuestionLine(text)) {
      problem(header,
              "\"|\" in position 6 of a group header: the practice run asks it as a "
              "question");
    }
    const float said = groupSize(text);
    const bool hasDigits = hasGroupSize(text);
    int records = 0;
    std::size_t i = header + 1;
    while (i < lines_.size()) {
      if (isRecordStart(i)) {
        i = checkRecord(i);
        ++records;
        continue;
      }
      // Lines that are no record, after which the group's records go on up to its size: they
      // are the one fault, named once; the check goes on after them.
      const std::size_t next = nextRecordOrHeader(i);
      if (!hasDigits || next == lines_.size() || !isRecordStart(next) ||
          static_cast<float>(records + recordsFrom(next)) > said) {
        break;
      }
      const std::size_t stray = next - i;
      problem(i, std::string(lines_[i].text.empty() ? "blank line" : "line") +
                     (stray == 1 ? "" : " and the " + std::to_string(stray - 1) + " after it") +
                     " between the records of the group at line " +
                     std::to_string(lines_[header].number) + ": the exam pick lands " +
                     std::to_string(stray) + (stray == 1 ? " line" : " lines") +
                     " off for every question after it");
      i = next;
    }
    if (!hasDigits) {
      problem(header,
              "group header without a size in positions 9-10 (\"[\" in position 5 "
              "makes a line a group header)");
    } else if (said != static_cast<float>(records)) {
      std::string what = "group header says " + std::to_string(static_cast<int>(said)) +
                         " questions, but " + std::to_string(records) +
                         (records == 1 ? " record follows" : " records follow") + " it directly";
      if (said > static_cast<float>(records)) {
        what += ": the exam pick can land beyond the group";
      } else {
        what +=
            ": the exam never picks the last " + std::to_string(records - static_cast<int>(said));
      }
      problem(header, what);
    }
    return i;
  }

  bool isRecordStart(std::size_t i) const {
    return isQuestionLine(lines_[i].text) && !isGroupHeader(lines_[i].text);
  }

  std::size_t nextRecordOrHeader(std::size_t i) const {
    while (i < lines_.size() && !isQuestionLine(lines_[i].text) && !isGroupHeader(lines_[i].text)) {
      ++i;
    }
    return i;
  }

  // The records that follow each other from line `i` on.
  int recordsFrom(std::size_t i) const {
    int count = 0;
    while (i < lines_.size() && isRecordStart(i)) {
      ++count;
      i += kLinesPerRecord;
    }
    return count;
  }

  // Checks the record whose question line is at `first`; gives the line after it.
  std::size_t checkRecord(std::size_t first) {
    const std::string& text = lines_[first].text;
    ++result_.questions;
    const std::string id(questionId(text));
    const std::string key(keyLetter(text));
    if (key.empty()) {
      problem(first, "question " + id + " has no key letter in position 7");
    } else if (key[0] >= 'a' && key[0] <= 'd') {
      problem(first, "question " + id + ": key letter \"" + key +
                         "\" is lower case and can never be answered right");
    } else if (key[0] < 'A' || key[0] > 'D') {
      problem(first, "question " + id + ": key letter \"" + key + "\" is not A, B, C or D");
    }
    const auto [seen, isNew] = firstLineOfId_.emplace(id, lines_[first].number);
    if (!isNew) {
      problem(first,
              "duplicate id " + id + " (first at line " + std::to_string(seen->second) + ")");
    }
    constexpr auto kAnswers = static_cast<std::size_t>(kAnswersPerQuestion);
    for (std::size_t k = 1; k <= kAnswers; ++k) {
      const std::size_t i = first + k;
      if (i >= lines_.size()) {
        problem(first, "question " + id + ": the record is cut short by the end of the file (" +
                           std::to_string(k - 1) + " of 4 answer lines)");
        return lines_.size();
      }
      const std::string& answer = lines_[i].text;
      const std::string letter(1, static_cast<char>('A' + k - 1));
      switch (answerFault(answer)) {
        case AnswerFault::None:
          break;
        case AnswerFault::Empty: {
          // A blank line inside the record: the answers then run one line past it.
          const std::size_t after = first + kLinesPerRecord + 1;
          if (after - 1 < lines_.size() && !isQuestionLine(lines_[after - 1].text) &&
              !isGroupHeader(lines_[after - 1].text) &&
              (after >= lines_.size() || isQuestionLine(lines_[after].text) ||
               isGroupHeader(lines_[after].text))) {
            problem(i, "blank line inside the record of question " + id +
                           ": its answers run on to line " +
                           std::to_string(lines_[after - 1].number) +
                           ", and the exam pick lands one line off for every question after it");
            return after;
          }
          problem(i, "answer " + letter + " of question " + id +
                         " is empty: the program shows an empty answer");
          break;
        }
        case AnswerFault::HeaderMark:
          problem(i, "\"[\" in position 5 of answer line " + letter + " of question " + id +
                         ": the exam scan takes it for a group header");
          break;
        case AnswerFault::QuestionMark:
          problem(i, "\"|\" in position 6 of answer line " + letter + " of question " + id +
                         ": is an answer missing from this record?");
          break;
      }
    }
    return first + kLinesPerRecord;
  }

  void problem(std::size_t index, std::string what) {
    result_.problems.push_back({lines_[index].number, std::move(what)});
  }

  const std::vector<FileLine>& lines_;
  CheckResult& result_;
  std::map<std::string, int> firstLineOfId_;
};

// Some editors begin a file they save as UTF-8 with a byte order mark, which cannot be seen. The
// program takes its three bytes as the first characters of line 1, so a header or question
// there is not one: said, where it matters, with what to do.
void reportByteOrderMark(std::string_view bytes, std::vector<Problem>& problems) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (!bytes.starts_with(kByteOrderMark)) return;
  const std::string_view rest = bytes.substr(kByteOrderMark.size());
  const std::string_view first = rest.substr(0, rest.find_first_of("\r\n"));
  if (isGroupHeader(first) || isQuestionLine(first)) {
    problems.push_back({1,
                        "the file starts with a byte order mark (the bytes EF BB BF), which the "
                        "program reads as the first characters of this line; save the file "
                        "without it"});
  }
}

}  // namespace

CheckResult checkPool(std::string_view poolBytes) {
  CheckResult result;
  // Many pool files end in a Ctrl-Z, and the program reads the whole file before it: no fault.
  if (!poolBytes.empty() && poolBytes.back() == kEndOfData) poolBytes.remove_suffix(1);
  reportByteOrderMark(poolBytes, result.problems);
  const std::vector<FileLine> lines = splitLines(poolBytes, result.problems);
  reportLineFeeds(lines, result.problems);
  LayoutCheck(lines, result).run();
  std::stable_sort(result.problems.begin(), result.problems.end(),
                   [](const Problem& a, const Problem& b) { return a.line < b.line; });
  return result;
}

}  // namespace pellora::pooltool
