#pragma once
// The text files of both programs (pools, the log, printed exams): every line ends in carriage
// return and line feed, and a Ctrl-Z byte ends a file's data wherever it stands.

#include <cstddef>
#include <string_view>

namespace pellora {

inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr char kEndOfData = '\x1a';  // Ctrl-Z

// A line kind told by one character: `mark` at `length` (counted from 1). The test looks at the
// first `length` characters and no further, so that a line can be told apart before it is read;
// inline, as the pool scan asks it of most lines of a pool.
struct LineStartTest {
  std::size_t length;
  char mark;
  bool holds(std::string_view line) const {
    return line.size() >= length && line[length - 1] == mark;
  }
};

}  // namespace pellora
