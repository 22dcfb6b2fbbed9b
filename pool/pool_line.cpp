#include "pool/pool_line.h"

#include <cstddef>

namespace pellora {
namespace {

constexpr std::size_t kHeaderMarkPosition = 5;    // "[" of a GroupHeader
constexpr std::size_t kQuestionMarkPosition = 6;  // "|" of a QuestionLine
constexpr std::size_t kIdLength = 5;
constexpr std::size_t kKeyLetterPosition = 7;
constexpr std::size_t kTextPosition = 9;
constexpr std::size_t kSizePosition = 9;  // the group size is positions 9-10
constexpr std::size_t kSizeLength = 2;

// Characters `position` (from 1) on, at most `count` of them; empty past the end of the line.
std::string_view piece(std::string_view line, std::size_t position,
                       std::size_t count = std::string_view::npos) {
  if (line.size() < position) return {};
  return line.substr(position - 1, count);
}

bool holdsAt(std::string_view line, std::size_t position, char mark) {
  return line.size() >= position && line[position - 1] == mark;
}

}  // namespace

bool isGroupHeader(std::string_view line) {
  return holdsAt(line, kHeaderMarkPosition, '[');
}

bool isQuestionLine(std::string_view line) {
  return holdsAt(line, kQuestionMarkPosition, '|');
}

std::string questionId(std::string_view line) {
  return std::string(piece(line, 1, kIdLength));
}

std::string keyLetter(std::string_view line) {
  return std::string(piece(line, kKeyLetterPosition, 1));
}

std::string questionText(std::string_view line) {
  return std::string(piece(line, kTextPosition));
}

float groupSize(std::string_view line) {
  std::string_view field = piece(line, kSizePosition, kSizeLength);
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  float size = 0;
  for (char c : field) {
    if (c < '0' || c > '9') break;
    size = size * 10 + static_cast<float>(c - '0');
  }
  return size;
}

}  // namespace pellora
