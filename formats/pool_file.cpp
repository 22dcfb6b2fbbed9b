#include "formats/pool_file.h"

#include "formats/elements.h"
#include "ground/characters.h"
#include "ground/digits.h"

namespace pellora {
namespace {

constexpr std::string_view kSubelementWord = "SUBELEMENT ";
constexpr std::size_t kGroupIdLength = 3;
constexpr std::size_t kSubelementIdLength = 2;

// Characters `position` (from 1) on, at most `count` of them; empty past the end of the line.
std::string_view piece(std::string_view line, std::size_t position,
                       std::size_t count = std::string_view::npos) {
  if (line.size() < position) return {};
  return line.substr(position - 1, count);
}

// A size of at most two digits, right-aligned in positions 9-10.
std::string sizeField(int size) {
  const std::string digits = std::to_string(size);
  return std::string(kSizeLength - digits.size(), ' ') + digits;
}

}  // namespace

bool isGroupHeader(std::string_view line) {
  return kGroupHeaderStart.holds(line);
}

bool isQuestionLine(std::string_view line) {
  return kQuestionLineStart.holds(line);
}

std::string_view questionId(std::string_view line) {
  return piece(line, 1, kIdLength);
}

std::string_view keyLetter(std::string_view line) {
  return piece(line, kKeyLetterPosition, 1);
}

std::string questionText(std::string_view line) {
  return std::string(piece(line, kTextPosition));
}

std::string groupIdOf(std::string_view questionId) {
  return std::string(questionId.substr(0, kGroupIdLength));
}

std::string subelementOf(std::string_view id) {
  return std::string(id.substr(0, kSubelementIdLength));
}

float groupSize(std::string_view line) {
  std::string_view field = piece(line, kSizePosition, kSizeLength);
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  return static_cast<float>(leadingDigits(field).value);
}

bool hasGroupSize(std::string_view line) {
  const std::string_view field = piece(line, kSizePosition, kSizeLength);
  return field.find_first_of("0123456789") != std::string_view::npos;
}

std::string groupId(std::string_view header) {
  return std::string(withoutBlanksAround(piece(header, 1, kHeaderMarkPosition - 1)));
}

std::string groupHeading(std::string_view header) {
  const std::size_t close = header.find(']', kHeaderMarkPosition);
  const std::size_t start =
      close != std::string_view::npos ? close + 1 : kSizePosition - 1 + kSizeLength;
  return std::string(withoutBlanksAround(piece(header, start + 1)));
}

AnswerFault answerFault(std::string_view answer) {
  if (answer.empty()) return AnswerFault::Empty;
  if (isGroupHeader(answer)) return AnswerFault::HeaderMark;
  if (isQuestionLine(answer)) return AnswerFault::QuestionMark;
  return AnswerFault::None;
}

std::optional<SubelementHeading> readSubelementHeading(std::string_view line) {
  std::string_view text = line;
  const bool named = text.starts_with(kSubelementWord);
  if (named) text.remove_prefix(kSubelementWord.size());
  // "T1": the letter of an element's ids and a digit, then a blank or the end of the line.
  if (text.size() < 2 || !elementOfLetter(text[0]) || !isDigit(text[1]) ||
      (text.size() > 2 && text[2] != ' ')) {
    return std::nullopt;
  }
  std::string_view title = text.substr(2);
  const std::size_t start = title.find_first_not_of(" -");
  title = start == std::string_view::npos ? std::string_view{}
                                          : withoutBlanksAround(title.substr(start));
  // Without the word, an id alone is too little to tell a heading from other text.
  if (!named && title.empty()) return std::nullopt;
  return SubelementHeading{std::string(text.substr(0, 2)), std::string(title)};
}

std::string groupHeaderLine(std::string_view groupId, int size, std::string_view heading) {
  std::string line(groupId.substr(0, kHeaderMarkPosition - 1));
  line.resize(kHeaderMarkPosition - 1, ' ');
  line += kHeaderMark;
  line.resize(kSizePosition - 1, ' ');
  line += sizeField(size);
  line += ']';
  if (!heading.empty()) {
    line += ' ';
    line += heading;
  }
  return line;
}

std::string withGroupSize(std::string header, int size) {
  if (header.size() < kSizePosition - 1 + kSizeLength) {
    header.resize(kSizePosition - 1 + kSizeLength, ' ');
  }
  header.replace(kSizePosition - 1, kSizeLength, sizeField(size));
  return header;
}

std::string questionLine(std::string_view id, std::string_view key, std::string_view text) {
  std::string line(id);
  line += kQuestionMark;
  line += key;
  line += ' ';
  line += text;
  return line;
}

std::string subelementHeadingLine(std::string_view id, std::string_view title) {
  std::string line(kSubelementWord);
  line += id;
  if (!title.empty()) {
    line += " - ";
    line += title;
  }
  return line;
}

void appendLine(std::string& pool, std::string_view line) {
  pool += line;
  pool += kLineEnd;
}

void appendRecord(std::string& pool, std::string_view questionLine,
                  const std::array<std::string, kAnswersPerQuestion>& answers) {
  appendLine(pool, questionLine);
  for (const std::string& answer : answers) appendLine(pool, answer);
}

}  // namespace pellora
