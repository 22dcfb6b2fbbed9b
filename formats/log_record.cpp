#include "formats/log_record.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>

#include "formats/grade.h"
#include "formats/pool_file.h"
#include "ground/characters.h"
#include "ground/digits.h"
#include "ground/number_text.h"

namespace pellora {

namespace {

constexpr std::string_view kQuestions = "   Questions=";
constexpr std::string_view kGrade = "   Grade=";
constexpr std::string_view kGradeEnd = "%";
constexpr std::string_view kMissesTitle = "   Incorrect Questions:";
constexpr std::size_t kTailLength = kGradeEnd.size() + kMissesTitle.size();
constexpr std::size_t kStampLength = 19;  // "mm-dd-yyyy hh:mm:ss"

// The largest count or grade the log holds in digits: the number text of a stored number
// of more digits has an exponent.
constexpr int kMostDigits = 6;
// What a warning shows of a number's text, which a crafted log may make long.
constexpr std::size_t kShownText = 12;

// A count or a grade of a record's first line: its value, or what is wrong with its text.
struct LogNumber {
  std::optional<int> value;
  std::string wrong;  // «Questions=-35 is negative»; empty when there is a value
};

struct Header {
  std::size_t start = 0;  // where the record's text starts in the line
  std::string date;
  std::string time;
  LogNumber questions;
  LogNumber grade;
};

// "mm-dd-yyyy hh:mm:ss".
bool isStamp(std::string_view text) {
  return matchesDigitPattern(text, "99-99-9999 99:99:99");
}

// A number as the log writes it, a blank for the sign, then digits; `field` («Questions=») names
// it when it is not one.
LogNumber wholeNumber(std::string_view field, std::string_view text) {
  const std::string_view digits = text.substr(std::min<std::size_t>(1, text.size()));
  const auto wrong = [&](std::string_view what) {
    std::string shown(text.substr(0, kShownText));
    if (text.size() > kShownText) shown += "...";
    return LogNumber{std::nullopt, std::string(field) + shown + ' ' + std::string(what)};
  };
  if (text.starts_with('-') || text.starts_with(" -")) return wrong("is negative");
  if (!allDigits(digits) || text[0] != ' ') return wrong("is not a number");
  if (digits.size() > kMostDigits) return wrong("is larger than any run has");
  return {static_cast<int>(leadingDigits(digits).value), ""};
}

// The first line of a record, found anywhere in the line: a record cut short by a full disk is
// continued by the next run's record on the same line.
std::optional<Header> findHeader(std::string_view line) {
  if (line.size() < kTailLength || !line.ends_with(kMissesTitle) ||
      line.substr(line.size() - kTailLength, kGradeEnd.size()) != kGradeEnd) {
    return std::nullopt;
  }
  // The first "   Grade=" after a count is looked for again only once a count starts past the
  // one found last, so that a line of many counts is searched through once, not to its end for
  // each of them: the reading of a log grows with its length.
  std::size_t grade = 0;
  bool gradeSought = false;
  for (std::size_t at = line.find(kQuestions); at != std::string_view::npos;
       at = line.find(kQuestions, at + 1)) {
    if (at < kStampLength) continue;
    const std::size_t start = at - kStampLength;
    if (!isStamp(line.substr(start, kStampLength))) continue;
    const std::size_t count = at + kQuestions.size();
    if (!gradeSought || grade < count) {
      grade = line.find(kGrade, count);
      gradeSought = true;
    }
    if (grade == std::string_view::npos) return std::nullopt;  // nor after any later count
    const std::size_t gradeText = grade + kGrade.size();
    Header header;
    header.start = start;
    header.date = std::string(line.substr(start, 10));
    header.time = std::string(line.substr(start + 11, 8));
    header.questions = wholeNumber("Questions=", line.substr(count, grade - count));
    header.grade = wholeNumber(
        "Grade=",
        line.substr(gradeText, line.size() - std::min(line.size(), kTailLength + gradeText)));
    return header;
  }
  return std::nullopt;
}

// The missed ids: each id followed by one blank; nothing when the line is not such a list.
std::optional<std::vector<std::string>> missedIds(std::string_view line) {
  if (line.size() % (kIdLength + 1) != 0) return std::nullopt;
  std::vector<std::string> ids;
  for (std::size_t at = 0; at < line.size(); at += kIdLength + 1) {
    const std::string_view id = line.substr(at, kIdLength);
    if (id.front() == ' ' || line[at + kIdLength] != ' ') return std::nullopt;
    ids.emplace_back(id);
  }
  return ids;
}

// The lines of the log from the scan's place on: taken from the reader as the scan looks
// ahead, and let go of once it has passed them, so that a log of any length is read in the
// memory of a record or so.
class LineWindow {
 public:
  explicit LineWindow(const LineReader& next) : next_(next) {}

  // Whether line `i` (from 0) is there, reading on to it.
  bool has(std::size_t i) {
    while (i >= base_ + lines_.size() && !ended_) {
      std::string line;
      if (!next_(line)) {
        ended_ = true;
        break;
      }
      lines_.push_back(std::move(line));
    }
    return i < base_ + lines_.size();
  }
  const std::string& operator[](std::size_t i) { return has(i), lines_[i - base_]; }
  // The lines before `i` are not looked at again.
  void passed(std::size_t i) {
    while (base_ < i && !lines_.empty()) {
      lines_.pop_front();
      ++base_;
    }
  }

 private:
  const LineReader& next_;
  std::deque<std::string> lines_;
  std::size_t base_ = 0;  // the number of the first line held
  bool ended_ = false;
};

class LogScan {
 public:
  LogScan(const LineReader& next, const RunReader& onRun) : lines_(next), onRun_(onRun) {}

  std::vector<LogWarning> run() {
    std::size_t i = 0;
    while (lines_.has(i)) {
      lines_.passed(i);
      const std::optional<Header> header = findHeader(lines_[i]);
      if (!header) {
        foreignLine(i);
        ++i;
        continue;
      }
      // Text in front of a record is what is left of a record cut short just above it, or
      // else text of another program, named unless the record itself is passed over.
      const bool foreignPrefix = header->start > 0 && !(afterFailedRecord_ && failedEnd_ == i);
      endForeignText();
      const std::size_t runs = runs_;
      const std::size_t next = record(i, *header);
      if (foreignPrefix && runs_ > runs) {
        warn(i, "text in front of a record; passed over");
      }
      i = next;
    }
    endForeignText();
    return std::move(warnings_);
  }

 private:
  // Reads the record whose first line is at `first`; gives the line where scanning goes on.
  std::size_t record(std::size_t first, const Header& header) {
    afterFailedRecord_ = false;
    const auto lineAt = [&](std::size_t k) -> const std::string* {
      return lines_.has(first + k) ? &lines_[first + k] : nullptr;
    };
    const std::string* misses = lineAt(1);
    const std::string* closing = lineAt(2);
    if (header.questions.value == 0) {
      warn(first, "Questions= 0, nothing answered: no run; passed over");
      const bool whole = misses && misses->empty() && closing && closing->empty();
      return first + (whole ? 3 : 1);
    }
    if (!misses || findHeader(*misses) || !closing || !closing->empty()) return failed(first);
    const std::optional<std::vector<std::string>> ids = missedIds(*misses);
    if (!ids) return failed(first);
    // A whole record whose numbers cannot be: said as they are written.
    for (const LogNumber* number : {&header.questions, &header.grade}) {
      if (!number->value) {
        warn(first, "a record whose " + number->wrong + "; passed over");
        return first + 3;
      }
    }
    const int questions = *header.questions.value;
    const int grade = *header.grade.value;
    const int wrong = static_cast<int>(ids->size());
    if (wrong > questions || gradeOf(static_cast<float>(questions), static_cast<float>(wrong)) !=
                                 static_cast<float>(grade)) {
      warn(first, "a record whose grade does not match its misses; passed over");
      return first + 3;
    }
    ++runs_;
    onRun_({static_cast<int>(first) + 1, header.date, header.time, questions, grade, *ids});
    return first + 3;
  }

  // Passes over what is left of the record: up to its empty line or the next record.
  std::size_t failed(std::size_t first) {
    warn(first, "a record cut short; passed over");
    std::size_t next = first + 1;
    while (lines_.has(next) && !findHeader(lines_[next])) {
      if (lines_[next++].empty()) break;
    }
    afterFailedRecord_ = true;
    failedEnd_ = next;
    return next;
  }

  void foreignLine(std::size_t i) {
    if (lines_[i].empty()) return;  // blank lines between records
    if (!foreignStart_) foreignStart_ = i;
    foreignEnd_ = i;
  }

  void endForeignText() {
    if (!foreignStart_) return;
    const std::size_t count = foreignEnd_ - *foreignStart_ + 1;
    warn(*foreignStart_, count == 1
                             ? "not a log record; passed over"
                             : std::to_string(count) + " lines, not a log record; passed over");
    foreignStart_.reset();
  }

  void warn(std::size_t index, std::string what) {
    warnings_.push_back({static_cast<int>(index) + 1, std::move(what)});
  }

  LineWindow lines_;
  const RunReader& onRun_;
  std::size_t runs_ = 0;
  std::vector<LogWarning> warnings_;
  std::optional<std::size_t> foreignStart_;
  std::size_t foreignEnd_ = 0;
  bool afterFailedRecord_ = false;
  std::size_t failedEnd_ = 0;
};

}  // namespace

std::array<std::string, kLogRecordLines> logRecordLines(std::string_view date,
                                                        std::string_view time, float asked,
                                                        float grade,
                                                        const std::vector<std::string>& missed) {
  std::string ids;
  for (const std::string& id : missed) {
    ids += id;
    ids += ' ';
  }
  return {logRunStamp(date, time, asked, grade) + std::string(kMissesTitle), ids, ""};
}

std::string logRunStamp(std::string_view date, std::string_view time, float asked, float grade) {
  std::string stamp(date);
  stamp += ' ';
  stamp += time;
  stamp += kQuestions;
  stamp += numberText(asked);
  stamp += kGrade;
  stamp += numberText(grade);
  stamp += kGradeEnd;
  return stamp;
}

std::vector<LogWarning> scanLogRecords(const LineReader& nextLine, const RunReader& onRun) {
  return LogScan(nextLine, onRun).run();
}

std::string sortableTime(const LogRun& run) {
  if (run.date.size() != 10) return run.date + ' ' + run.time;
  return run.date.substr(6, 4) + '-' + run.date.substr(0, 2) + '-' + run.date.substr(3, 2) + ' ' +
         run.time;
}

}  // namespace pellora
