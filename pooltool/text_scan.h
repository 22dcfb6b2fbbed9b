#pragma once
// Word searches for the release's lines, written out by hand: a
// backtracking matcher recurses once per character and overflows the stack on a long line.

#include <cstddef>
#include <string>
#include <string_view>

#include "ground/characters.h"

namespace pellora::pooltool {

// `text` without the blanks at its start and end.
inline std::string trimmed(std::string_view text) {
  return std::string(withoutBlanksAround(text));
}

// True when `text` starts with `prefix`, letter case aside.
inline bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (lowerCase(text[i]) != lowerCase(prefix[i])) return false;
  }
  return true;
}

// Where `word` (lower case) stands in `text` as a whole word, letter case aside, from `from`
// on; npos when nowhere.
inline std::size_t findWord(std::string_view text, std::string_view word, std::size_t from = 0) {
  for (std::size_t i = from; i + word.size() <= text.size(); ++i) {
    if (i > 0 && isWordCharacter(text[i - 1])) continue;
    if (!startsWithNoCase(text.substr(i), word)) continue;
    const std::size_t end = i + word.size();
    if (end < text.size() && isWordCharacter(text[end])) continue;
    return i;
  }
  return std::string_view::npos;
}

// A question id such as "T1A01" at the start of `text`.
inline bool startsWithQuestionId(std::string_view text) {
  return text.size() >= 5 && isUpper(text[0]) && isDigit(text[1]) && isUpper(text[2]) &&
         isDigit(text[3]) && isDigit(text[4]);
}

}  // namespace pellora::pooltool
