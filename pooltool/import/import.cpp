#include "pooltool/import/import.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>

#include "formats/figures.h"
#include "formats/pool_file.h"
#include "ground/digits.h"
#include "pooltool/import/official_lines.h"
#include "pooltool/text_scan.h"

namespace pellora::pooltool {

namespace {

struct Question {
  int line = 0;
  std::string id;
  std::string key;
  std::string text;
  int answerCount = 0;
  bool answersOutOfOrder = false;  // reported once; the rest of its lines are passed over
  std::array<std::string, 4> answers;
  std::array<int, 4> answerLines{};
};

struct Group {
  std::string id;
  std::vector<Question> questions;
};

struct Heading {
  int line = 0;
  std::string groupId;
  std::string text;
};

struct Subelement {
  int line = 0;
  std::string id;
  std::string title;                       // what follows the id, with the lines that continue it
  std::vector<const OfficialLine*> lines;  // the line and those that continue it
};

// The releases do not break words across lines: a hyphen after a letter or a digit at the end of a
// line is part of the text ("quarter-" and "wave"), while a blank and a dash at the end of a line
// (a heading's dash) stand between words.
// In place, so that a text of many lines takes time in proportion to its length.
void joinText(std::string& sofar, const std::string& more) {
  if (more.empty()) return;
  const std::size_t size = sofar.size();
  const bool hyphen = size >= 2 && sofar[size - 1] == '-' &&
                      (isLetter(sofar[size - 2]) || isDigit(sofar[size - 2]));
  if (size > 0 && !hyphen) sofar += ' ';
  sofar += more;
}

// Walks the lines of the pool part of the release and collects groups, questions and headings.
class PoolReader {
 public:
  PoolReader(const std::vector<OfficialLine>& lines, ImportResult& result)
      : lines_(lines), result_(result) {}

  void read(std::size_t begin) {
    for (std::size_t i = begin; i < lines_.size(); ++i) take(lines_[i]);
    if (question_) endQuestion(lines_.empty() ? 0 : lines_.back().number, true);
    // What follows the last question (closing notes, an end mark) is not part of the pool.
  }

  const std::vector<Group>& groups() const { return groups_; }
  const std::map<std::string, Heading>& headings() const { return headings_; }
  const std::vector<Subelement>& subelements() const { return subelements_; }
  // The lines whose text went into a question, an answer or a heading.
  const std::vector<const OfficialLine*>& usedLines() const { return usedLines_; }

 private:
  enum class Context { None, Heading, Subelement, Withdrawn };

  void take(const OfficialLine& line) {
    if (question_ && takeInQuestion(line)) return;
    takeBetween(line);
  }

  // True when the line belongs to the question being read.
  bool takeInQuestion(const OfficialLine& line) {
    Question& q = *question_;
    switch (line.kind) {
      case LineKind::Blank:
        return true;
      case LineKind::Separator:
        endQuestion(line.number, false);
        context_ = Context::None;
        return true;
      case LineKind::Answer:
        usedLines_.push_back(&line);
        takeAnswer(q, line, line.letter);
        return true;
      case LineKind::Text:
      case LineKind::PageNumber:
        usedLines_.push_back(&line);
        if (line.gluedLetter != 0 && !q.answersOutOfOrder &&
            line.gluedLetter - 'A' == q.answerCount && (q.answerCount > 0 || !q.text.empty())) {
          takeAnswer(q, line, line.gluedLetter);
        } else if (q.answerCount == 0) {
          joinText(q.text, line.text);
        } else {
          std::string& answer = q.answers[static_cast<std::size_t>(q.answerCount - 1)];
          joinText(answer, line.text);
        }
        return true;
      case LineKind::QuestionStart:
      case LineKind::Withdrawn:
      case LineKind::Heading:
      case LineKind::Subelement:
        // The next question or group begins: this question lacks its closing "~~".
        endQuestion(line.number, true);
        return false;
    }
    return false;
  }

  void takeAnswer(Question& q, const OfficialLine& line, char letter) {
    if (q.answersOutOfOrder) return;
    const int expected = q.answerCount;  // 0 is A
    if (letter - 'A' == expected) {
      if (q.answerCount == 0 && q.text.empty()) {
        error(q.line, "question " + q.id + " has no question text before its answer A");
      }
      q.answerLines[static_cast<std::size_t>(expected)] = line.number;
      q.answers[static_cast<std::size_t>(expected)] = line.rest;
      ++q.answerCount;
      return;
    }
    q.answersOutOfOrder = true;
    if (expected == 4) {
      error(line.number, "question " + q.id + " has more than four answers");
    } else {
      error(line.number, std::string("answer ") + letter + " of question " + q.id +
                             " where answer " + static_cast<char>('A' + expected) +
                             " was expected");
    }
  }

  void takeBetween(const OfficialLine& line) {
    switch (line.kind) {
      case LineKind::Blank:
      case LineKind::Separator:
      case LineKind::PageNumber:
        return;
      case LineKind::QuestionStart:
        commitSection();
        startQuestion(line);
        return;
      case LineKind::Withdrawn:
        commitSection();
        checkNewId(line.id, line.number);
        ++result_.report.withdrawn;
        context_ = Context::Withdrawn;
        return;
      case LineKind::Heading:
        usedLines_.push_back(&line);
        pendingHeadings_.push_back({line.number, line.id, line.rest});
        context_ = Context::Heading;
        return;
      case LineKind::Subelement:
        pendingSubelements_.push_back({line.number, line.id, line.rest, {&line}});
        context_ = Context::Subelement;
        return;
      case LineKind::Text:
        if (context_ == Context::Heading) {
          usedLines_.push_back(&line);
          joinText(pendingHeadings_.back().text, line.text);
        } else if (context_ == Context::Subelement) {
          joinText(pendingSubelements_.back().title, line.text);
          pendingSubelements_.back().lines.push_back(&line);
        } else if (context_ == Context::None) {
          pendingStrays_.push_back(
              {line.number, "text outside a question, left out: \"" + line.text + "\""});
        }
        return;
      case LineKind::Answer:
        pendingAnswers_.push_back(
            {line.number, std::string("answer ") + line.letter +
                              " outside a question (is the question's id line above it "
                              "written as \"T1A01 (C) [97.1]\"?)"});
        return;
    }
  }

  // A question follows: what stood between it and the last one belongs to the pool.
  void commitSection() {
    for (Heading& heading : pendingHeadings_) {
      if (!headings_.contains(heading.groupId)) headings_[heading.groupId] = heading;
    }
    for (Subelement& subelement : pendingSubelements_) subelements_.push_back(subelement);
    for (Problem& stray : pendingStrays_) result_.warnings.push_back(stray);
    for (Problem& answer : pendingAnswers_) result_.errors.push_back(answer);
    pendingHeadings_.clear();
    pendingSubelements_.clear();
    pendingStrays_.clear();
    pendingAnswers_.clear();
    context_ = Context::None;
  }

  void startQuestion(const OfficialLine& line) {
    question_ = Question{};
    question_->line = line.number;
    question_->id = line.id;
    question_->key = line.key;
  }

  void endQuestion(int atLine, bool withoutSeparator) {
    Question q = std::move(*question_);
    question_.reset();
    bool sound = true;
    if (q.answersOutOfOrder) {
      sound = false;
    } else if (q.answerCount < 4) {
      error(q.line, "question " + q.id + " has " + std::to_string(q.answerCount) +
                        (q.answerCount == 1 ? " answer" : " answers") +
                        ", not four (answers start with \"A.\" to \"D.\")");
      sound = false;
    } else if (withoutSeparator) {
      result_.warnings.push_back(
          {atLine, "no \"~~\" after question " + q.id + "; taken as ended here"});
    }
    if (q.key.size() != 1 || q.key[0] < 'A' || q.key[0] > 'D') {
      error(q.line, "question " + q.id + ": key letter \"" + q.key + "\" is not A, B, C or D");
      sound = false;
    }
    for (int k = 0; k < q.answerCount; ++k) {
      if (q.answers[static_cast<std::size_t>(k)].empty()) {
        error(q.answerLines[static_cast<std::size_t>(k)],
              std::string("answer ") + static_cast<char>('A' + k) + " of question " + q.id +
                  " has no text");
        sound = false;
      }
    }
    if (!checkNewId(q.id, q.line) || !sound) return;
    Group& group = groupFor(groupIdOf(q.id));
    if (static_cast<int>(group.questions.size()) == kMostQuestionsInGroup) {
      error(q.line, "group " + group.id + " has more than " +
                        std::to_string(kMostQuestionsInGroup) + " questions");
      return;
    }
    group.questions.push_back(std::move(q));
  }

  bool checkNewId(const std::string& id, int line) {
    const auto [seen, isNew] = firstLineOfId_.emplace(id, line);
    if (!isNew) {
      error(line, "duplicate id " + id + " (first at line " + std::to_string(seen->second) + ")");
    }
    return isNew;
  }

  Group& groupFor(const std::string& id) {
    for (Group& group : groups_) {
      if (group.id == id) return group;
    }
    groups_.push_back({id, {}});
    return groups_.back();
  }

  void error(int line, std::string what) { result_.errors.push_back({line, std::move(what)}); }

  const std::vector<OfficialLine>& lines_;
  ImportResult& result_;
  std::optional<Question> question_;
  Context context_ = Context::None;
  std::vector<Group> groups_;
  std::map<std::string, Heading> headings_;
  std::vector<Subelement> subelements_;
  std::map<std::string, int> firstLineOfId_;
  std::vector<Heading> pendingHeadings_;
  std::vector<Subelement> pendingSubelements_;
  std::vector<Problem> pendingStrays_;
  std::vector<Problem> pendingAnswers_;
  std::vector<const OfficialLine*> usedLines_;
};

// True when the question line at `i` is followed by its question text and four answers: the
// errata and the syllabus repeat ids, but never with the whole question under them.
bool questionFollows(const std::vector<OfficialLine>& lines, std::size_t i) {
  bool hasText = false;
  char expected = 'A';
  for (std::size_t j = i + 1; j < lines.size(); ++j) {
    const OfficialLine& line = lines[j];
    switch (line.kind) {
      case LineKind::Blank:
        break;
      case LineKind::Text:
      case LineKind::PageNumber:
        if (line.gluedLetter == 0 || line.gluedLetter != expected || !hasText) {
          hasText = true;
          break;
        }
        [[fallthrough]];
      case LineKind::Answer:
        if (!hasText ||
            (line.kind == LineKind::Answer ? line.letter : line.gluedLetter) != expected) {
          return false;
        }
        if (expected == 'D') return true;
        ++expected;
        break;
      default:
        return false;
    }
  }
  return false;
}

// Where the pool part begins: the subelement and group heading lines just above its first
// question, when they are there.
std::size_t poolBegin(const std::vector<OfficialLine>& lines, std::size_t firstQuestion) {
  const std::string group = groupIdOf(lines[firstQuestion].id);
  std::size_t begin = firstQuestion;
  std::size_t i = firstQuestion;
  while (i > 0) {
    const OfficialLine& line = lines[--i];
    if (line.kind == LineKind::Blank || line.kind == LineKind::Text ||
        line.kind == LineKind::PageNumber || line.kind == LineKind::Separator ||
        line.kind == LineKind::Withdrawn) {
      continue;
    }
    if (line.kind == LineKind::Heading && line.id == group) {
      begin = i;
      continue;
    }
    if (line.kind == LineKind::Subelement && begin != firstQuestion &&
        line.id == subelementOf(group)) {
      begin = i;
    }
    break;
  }
  return begin;
}

// The PC character set's vertical line: it shows as "|" does, but no scan takes it for the mark.
constexpr char kVerticalLine = '\xb3';

// An answer that the scans would misread is mended, not refused: the release is what the student
// has, and one changed character keeps the answer as readable as it was. A "[" in position 5
// becomes "(" (its "]" a ")"), so that the exam scan sees no group header; a "|" in position 6
// becomes the vertical line, so that the practice scan sees no question. Either is warned of.
// An empty answer is no pool's: the import has refused it before.
std::string mendedAnswer(std::string answer, const Question& q, int k, ImportResult& result) {
  const auto warn = [&](const std::string& what) {
    result.warnings.push_back({q.answerLines[static_cast<std::size_t>(k)],
                               std::string("answer ") + static_cast<char>('A' + k) +
                                   " of question " + q.id + ": " + what});
  };
  for (;;) {
    switch (answerFault(answer)) {
      case AnswerFault::None:
      case AnswerFault::Empty:
        return answer;
      case AnswerFault::HeaderMark: {
        answer[kHeaderMarkPosition - 1] = '(';
        const std::size_t close = answer.find(']', kHeaderMarkPosition);
        if (close != std::string::npos) answer[close] = ')';
        warn("\"[\" in position 5 written as \"(\" so that it is not read as a group header");
        break;
      }
      case AnswerFault::QuestionMark:
        answer[kQuestionMarkPosition - 1] = kVerticalLine;
        warn(
            "\"|\" in position 6 written as the PC character set's vertical line so that it "
            "is not read as a question");
        break;
    }
  }
}

// A subelement has at most one group for each letter of the alphabet.
constexpr long kMostGroupsInSubelement = 26;

// The count in "[6 Exam Questions - 6 Groups]": the digits just before the word "group" or
// "groups"; nullopt when there is no such count.
std::optional<std::string_view> statedGroupCount(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!startsWithNoCase(text.substr(i), "group")) continue;
    std::size_t end = i + 5;
    if (end < text.size() && lowerCase(text[end]) == 's') ++end;
    if (end < text.size() && isWordCharacter(text[end])) continue;
    std::size_t digitsEnd = i;
    while (digitsEnd > 0 && text[digitsEnd - 1] == ' ') --digitsEnd;
    std::size_t digitsStart = digitsEnd;
    while (digitsStart > 0 && isDigit(text[digitsStart - 1])) --digitsStart;
    if (digitsStart < digitsEnd) return text.substr(digitsStart, digitsEnd - digitsStart);
  }
  return std::nullopt;
}

void checkSubelements(const std::vector<Subelement>& subelements, const std::vector<Group>& groups,
                      ImportResult& result) {
  for (const Subelement& subelement : subelements) {
    const std::optional<std::string_view> digits = statedGroupCount(subelement.title);
    if (!digits) continue;
    const std::int64_t said = leadingDigits(*digits, kMostGroupsInSubelement + 1).value;
    if (said > kMostGroupsInSubelement) {
      result.errors.push_back({subelement.line, "subelement " + subelement.id + " names " +
                                                    std::string(*digits) +
                                                    " groups, more than a subelement can have (" +
                                                    std::to_string(kMostGroupsInSubelement) + ")"});
      continue;
    }
    const auto found = std::count_if(groups.begin(), groups.end(), [&](const Group& group) {
      return group.id.starts_with(subelement.id);
    });
    if (found != said) {
      result.warnings.push_back({subelement.line, "subelement " + subelement.id + " names " +
                                                      std::to_string(said) + " groups; " +
                                                      std::to_string(found) + " were found"});
    }
  }
}

void warnUnmapped(const OfficialLine& line, ImportResult& result) {
  for (const Unmapped& character : line.unmapped) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character.codePoint));
    result.warnings.push_back({line.number, "\"" + character.utf8 + "\" (" + code +
                                                ") has no PC character; written as \"?\""});
  }
}

// The subelement's heading line as the release writes it, to stand before the first header of
// its groups; the first of its lines where the release repeats it, nullptr where it has none.
const Subelement* subelementLine(const std::vector<Subelement>& subelements,
                                 const std::string& groupId) {
  for (const Subelement& subelement : subelements) {
    if (!subelement.id.empty() && groupId.starts_with(subelement.id)) return &subelement;
  }
  return nullptr;
}

std::string poolText(const std::vector<Group>& groups,
                     const std::map<std::string, Heading>& headings,
                     const std::vector<Subelement>& subelements, ImportResult& result) {
  std::string out;
  std::set<const Subelement*> written;
  for (const Group& group : groups) {
    const Subelement* subelement = subelementLine(subelements, group.id);
    // Written in the one form the study commands read, whatever the release's letter case; it
    // starts with the word, so no mark of a header or a question can stand in it.
    if (subelement && written.insert(subelement).second) {
      appendLine(out, subelementHeadingLine(subelement->id, subelement->title));
      for (const OfficialLine* line : subelement->lines) warnUnmapped(*line, result);
    }
    const auto heading = headings.find(group.id);
    appendLine(out, groupHeaderLine(group.id, static_cast<int>(group.questions.size()),
                                    heading != headings.end() ? heading->second.text : ""));
    for (const Question& q : group.questions) {
      std::array<std::string, kAnswersPerQuestion> answers;
      for (int k = 0; k < kAnswersPerQuestion; ++k) {
        answers[static_cast<std::size_t>(k)] =
            mendedAnswer(q.answers[static_cast<std::size_t>(k)], q, k, result);
      }
      appendRecord(out, questionLine(q.id, q.key, q.text), answers);
      for (std::string& figure : citedFigures(q.text)) {
        result.report.figureIds.push_back(q.id);
        result.report.figureNames.push_back(std::move(figure));
      }
      ++result.report.questions;
    }
    ++result.report.groups;
  }
  return out;
}

// The pool starts at its first whole question, so a first question cut short (an answer lost
// in the conversion) would be passed over with the errata. A question line before the start
// whose id the pool does not hold, in a group the pool has, is named: the errata repeat ids of
// questions that the pool holds.
void warnOfQuestionsBeforeThePool(const std::vector<OfficialLine>& lines, std::size_t first,
                                  const std::vector<Group>& groups, ImportResult& result) {
  std::set<std::string> groupIds;
  std::set<std::string> questionIds;
  for (const Group& group : groups) {
    groupIds.insert(group.id);
    for (const Question& q : group.questions) questionIds.insert(q.id);
  }
  for (std::size_t i = 0; i < first; ++i) {
    const OfficialLine& line = lines[i];
    if (line.kind != LineKind::QuestionStart || questionIds.contains(line.id) ||
        !groupIds.contains(groupIdOf(line.id))) {
      continue;
    }
    result.warnings.push_back(
        {line.number, "question " + line.id +
                          " is left out: the pool starts at its first whole question, line " +
                          std::to_string(lines[first].number) +
                          ", and holds no other question of this id (are its answers whole?)"});
  }
}

}  // namespace

ImportResult importOfficial(std::string_view officialText) {
  ImportResult result;
  result.report.encoding = detectEncoding(officialText);
  const std::vector<OfficialLine> lines = readOfficialLines(officialText, result.report.encoding);

  std::size_t first = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == LineKind::QuestionStart && questionFollows(lines, i)) {
      first = i;
      break;
    }
  }
  if (first == lines.size()) {
    result.errors.push_back(
        {1,
         "no question found: a question starts with a line such as \"T1A01 (C) [97.1]\", "
         "followed by its text and the answers \"A.\" to \"D.\""});
    return result;
  }
  result.report.firstPoolLine = lines[first].number;

  PoolReader reader(lines, result);
  reader.read(poolBegin(lines, first));

  for (const OfficialLine* line : reader.usedLines()) warnUnmapped(*line, result);
  for (const auto& [groupId, heading] : reader.headings()) {
    const auto& groups = reader.groups();
    if (std::none_of(groups.begin(), groups.end(),
                     [&](const Group& group) { return group.id == groupId; })) {
      result.report.emptyGroups.push_back(groupId);
    }
  }
  checkSubelements(reader.subelements(), reader.groups(), result);
  warnOfQuestionsBeforeThePool(lines, first, reader.groups(), result);
  std::stable_sort(result.errors.begin(), result.errors.end(),
                   [](const Problem& a, const Problem& b) { return a.line < b.line; });
  std::string pool = poolText(reader.groups(), reader.headings(), reader.subelements(), result);
  std::stable_sort(result.warnings.begin(), result.warnings.end(),
                   [](const Problem& a, const Problem& b) { return a.line < b.line; });
  if (result.converted()) {
    result.pool = std::move(pool);
  } else {
    ImportReport bare;
    bare.encoding = result.report.encoding;
    bare.firstPoolLine = result.report.firstPoolLine;
    result.report = bare;
  }
  return result;
}

}  // namespace pellora::pooltool
