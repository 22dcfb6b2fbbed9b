#pragma once
// Small tests of ASCII characters and text, the same in every file format and reply read:
// written out, so that no locale can change what they say.

#include <cstddef>
#include <string_view>

namespace pellora {

inline bool isUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
inline bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
inline bool isLetter(char c) {
  return isUpper(c) || (c >= 'a' && c <= 'z');
}
inline bool isWordCharacter(char c) {
  return isLetter(c) || isDigit(c) || c == '_';
}
inline char lowerCase(char c) {
  return isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
inline char upperCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
// Whether `a` and `b` are the same text, letter case aside.
inline bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upperCase(a[i]) != upperCase(b[i])) return false;
  }
  return true;
}

// `text` without the blanks at its start and end.
inline std::string_view withoutBlanksAround(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Whether `text` has the shape of `pattern`: a digit where the pattern has 9, the pattern's own
// character everywhere else ("99-99-9999" for a date).
inline bool matchesDigitPattern(std::string_view text, std::string_view pattern) {
  if (text.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (pattern[i] == '9' ? !isDigit(text[i]) : text[i] != pattern[i]) return false;
  }
  return true;
}

}  // namespace pellora
