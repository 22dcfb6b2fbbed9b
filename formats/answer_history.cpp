#include "formats/answer_history.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "formats/pool_file.h"
#include "ground/characters.h"
#include "ground/digits.h"

namespace pellora {

namespace {

constexpr char kTab = '\t';
constexpr char kLineFeed = '\n';
constexpr std::uint32_t kFnvOffset = 2166136261u;
constexpr std::uint32_t kFnvPrime = 16777619u;
constexpr std::string_view kTimePattern = "9999-99-99T99:99:99";
constexpr std::size_t kFingerprintDigits = 8;
constexpr std::size_t kIdFields = 6;  // the fields of a line without the content's fingerprint
constexpr std::size_t kFields = 7;

struct KindName {
  RunKind kind;
  std::string_view name;
};
constexpr std::array<KindName, 2> kKindNames{{{RunKind::Exam, "exam"}, {RunKind::All, "all"}}};

void fold(std::uint32_t& hash, std::string_view bytes) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= kFnvPrime;
  }
}

// A field keeps its tabs out of the line: each is written as a blank.
std::string field(std::string_view text) {
  std::string written(text);
  for (char& c : written) {
    if (c == kTab || c == kLineFeed) c = ' ';
  }
  return written;
}

bool isTime(std::string_view text) {
  return matchesDigitPattern(text, kTimePattern);
}

int number(std::string_view digits) {
  return static_cast<int>(leadingDigits(digits).value);
}

std::string hexDigits(std::uint32_t fingerprint) {
  std::array<char, kFingerprintDigits + 1> digits{};
  std::snprintf(digits.data(), digits.size(), "%08x", static_cast<unsigned>(fingerprint));
  return digits.data();
}

std::optional<std::uint32_t> fingerprintOf(std::string_view text) {
  if (text.size() != kFingerprintDigits) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : text) {
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return value;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
long daysFromCivil(int year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const long era = (year >= 0 ? year : year - 399) / 400;
  const long yearOfEra = year - era * 400;
  const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

}  // namespace

std::uint32_t questionFingerprint(std::string_view questionLine,
                                  std::span<const std::string> answers) {
  std::uint32_t hash = kFnvOffset;
  fold(hash, questionLine);
  fold(hash, "\n");
  for (const std::string& answer : answers) {
    fold(hash, answer);
    fold(hash, "\n");
  }
  return hash;
}

std::uint32_t contentFingerprint(std::string_view questionLine,
                                 std::span<const std::string> answers) {
  return questionFingerprint(questionLine.substr(std::min(questionLine.size(), kIdLength)),
                             answers);
}

std::string historyTime(int year, int month, int day, int hour, int minute, int second) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02d-%02dT%02d:%02d:%02d", year % 10000, month, day,
                hour, minute, second);
  return text.data();
}

std::string historyLine(const HistoryAnswer& answer) {
  std::string kind;
  for (const KindName& name : kKindNames) {
    if (name.kind == answer.kind) kind = name.name;
  }
  std::string line = field(answer.time);
  for (const std::string* next : {&answer.id, &answer.answer, &answer.key}) {
    line += kTab;
    line += field(*next);
  }
  line += kTab;
  line += hexDigits(answer.fingerprint);
  line += kTab;
  line += kind;
  if (answer.content) {
    line += kTab;
    line += hexDigits(*answer.content);
  }
  line += kLineFeed;
  return line;
}

std::optional<HistoryAnswer> readHistoryLine(std::string_view line) {
  std::array<std::string_view, kFields> fields;
  std::size_t count = 0;
  for (std::size_t at = 0; count < kFields; ++count) {
    const std::size_t end = std::min(line.find(kTab, at), line.size());
    fields[count] = line.substr(at, end - at);
    if (end == line.size()) {
      ++count;
      break;
    }
    at = end + 1;
    if (count + 1 == kFields) return std::nullopt;  // more fields than a line has
  }
  if (count != kIdFields && count != kFields) return std::nullopt;
  HistoryAnswer answer;
  if (!isTime(fields[0]) || fields[1].empty()) return std::nullopt;
  const std::optional<std::uint32_t> fingerprint = fingerprintOf(fields[4]);
  if (!fingerprint) return std::nullopt;
  const KindName* kind = nullptr;
  for (const KindName& name : kKindNames) {
    if (name.name == fields[5]) kind = &name;
  }
  if (!kind) return std::nullopt;
  if (count == kFields) {
    answer.content = fingerprintOf(fields[6]);
    if (!answer.content) return std::nullopt;
  }
  answer.time = std::string(fields[0]);
  answer.id = std::string(fields[1]);
  answer.answer = std::string(fields[2]);
  answer.key = std::string(fields[3]);
  answer.fingerprint = *fingerprint;
  answer.kind = kind->kind;
  return answer;
}

double historyDays(std::string_view time) {
  if (!isTime(time)) return 0;
  const long day = daysFromCivil(number(time.substr(0, 4)), number(time.substr(5, 2)),
                                 number(time.substr(8, 2)));
  const int seconds = number(time.substr(11, 2)) * 3600 + number(time.substr(14, 2)) * 60 +
                      number(time.substr(17, 2));
  return static_cast<double>(day) + seconds / 86400.0;
}

}  // namespace pellora
