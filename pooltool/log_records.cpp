#include "pooltool/log_records.h"

#include <cstddef>
#include <optional>
#include <string_view>

#include "pool/grade.h"

namespace pellora::pooltool {

namespace {

constexpr std::string_view kQuestions = "   Questions=";
constexpr std::string_view kGrade = "   Grade=";
constexpr std::string_view kTail = "%   Incorrect Questions:";
constexpr std::size_t kStampLength = 19;  // "mm-dd-yyyy hh:mm:ss"
constexpr std::size_t kIdLength = 5;      // characters 1-5 of a question line

struct Header {
  std::size_t start = 0;  // where the record's text starts in the line
  std::string date;
  std::string time;
  std::optional<int> questions;  // nothing when the count is not a whole number
  std::optional<int> grade;
};

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// "mm-dd-yyyy hh:mm:ss": digits where the pattern has 9, the separators elsewhere.
bool isStamp(std::string_view text) {
  constexpr std::string_view kPattern = "99-99-9999 99:99:99";
  if (text.size() != kPattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (kPattern[i] == '9' ? !isDigit(text[i]) : text[i] != kPattern[i]) return false;
  }
  return true;
}

// A number as the log writes it: a blank for the sign, then digits.
std::optional<int> wholeNumber(std::string_view text) {
  if (text.size() < 2 || text.size() > 7 || text[0] != ' ') return std::nullopt;
  int value = 0;
  for (const char c : text.substr(1)) {
    if (!isDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The first line of a record, found anywhere in the line: a record cut short by a full disk is
// continued by the next run's record on the same line.
std::optional<Header> findHeader(std::string_view line) {
  for (std::size_t at = line.find(kQuestions); at != std::string_view::npos;
       at = line.find(kQuestions, at + 1)) {
    if (at < kStampLength) continue;
    const std::size_t start = at - kStampLength;
    if (!isStamp(line.substr(start, kStampLength))) continue;
    if (!line.ends_with(kTail)) continue;
    const std::size_t count = at + kQuestions.size();
    const std::size_t grade = line.find(kGrade, count);
    if (grade == std::string_view::npos) continue;
    const std::size_t gradeText = grade + kGrade.size();
    Header header;
    header.start = start;
    header.date = std::string(line.substr(start, 10));
    header.time = std::string(line.substr(start + 11, 8));
    header.questions = wholeNumber(line.substr(count, grade - count));
    header.grade = wholeNumber(line.substr(gradeText, line.size() - kTail.size() - gradeText));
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

class LogScan {
 public:
  explicit LogScan(const std::vector<std::string>& lines) : lines_(lines) {}

  LogReading run() {
    std::size_t i = 0;
    while (i < lines_.size()) {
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
      const std::size_t runs = reading_.runs.size();
      const std::size_t next = record(i, *header);
      if (foreignPrefix && reading_.runs.size() > runs) {
        warn(i, "text in front of a record; passed over");
      }
      i = next;
    }
    endForeignText();
    return std::move(reading_);
  }

 private:
  // Reads the record whose first line is at `first`; gives the line where scanning goes on.
  std::size_t record(std::size_t first, const Header& header) {
    afterFailedRecord_ = false;
    const auto lineAt = [&](std::size_t k) -> const std::string* {
      return first + k < lines_.size() ? &lines_[first + k] : nullptr;
    };
    const std::string* misses = lineAt(1);
    const std::string* closing = lineAt(2);
    if (header.questions == 0) {
      warn(first, "Questions= 0, nothing answered: no run; passed over");
      const bool whole = misses && misses->empty() && closing && closing->empty();
      return first + (whole ? 3 : 1);
    }
    if (!misses || findHeader(*misses) || !closing || !closing->empty()) return failed(first);
    const std::optional<std::vector<std::string>> ids = missedIds(*misses);
    if (!header.questions || !header.grade || !ids) return failed(first);
    const int wrong = static_cast<int>(ids->size());
    if (wrong > *header.questions ||
        gradeOf(static_cast<float>(*header.questions), static_cast<float>(wrong)) !=
            static_cast<float>(*header.grade)) {
      warn(first, "a record whose grade does not match its misses; passed over");
      return first + 3;
    }
    reading_.runs.push_back({static_cast<int>(first) + 1, header.date, header.time,
                             *header.questions, *header.grade, *ids});
    return first + 3;
  }

  // Passes over what is left of the record: up to its empty line or the next record.
  std::size_t failed(std::size_t first) {
    warn(first, "a record cut short; passed over");
    std::size_t next = first + 1;
    while (next < lines_.size() && !findHeader(lines_[next])) {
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
    reading_.warnings.push_back({static_cast<int>(index) + 1, std::move(what)});
  }

  const std::vector<std::string>& lines_;
  LogReading reading_;
  std::optional<std::size_t> foreignStart_;
  std::size_t foreignEnd_ = 0;
  bool afterFailedRecord_ = false;
  std::size_t failedEnd_ = 0;
};

}  // namespace

LogReading readLogRecords(const std::vector<std::string>& lines) {
  return LogScan(lines).run();
}

std::string sortableTime(const LogRun& run) {
  if (run.date.size() != 10) return run.date + ' ' + run.time;
  return run.date.substr(6, 4) + '-' + run.date.substr(0, 2) + '-' + run.date.substr(3, 2) + ' ' +
         run.time;
}

}  // namespace pellora::pooltool
