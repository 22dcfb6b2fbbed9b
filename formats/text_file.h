#pragma once
// The text files of both programs (pools, the log, printed exams): every line ends in carriage
// return and line feed, and a Ctrl-Z byte ends a file's data wherever it stands.

#include <cstddef>
#include <string_view>

namespace pellora {

inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr char kEndOfData = '\x1a';  // Ctrl-Z

// What to write before appending a line after `tail`, the last bytes of a file's data (all of
// it when `whole`), so that the appended line starts a line of its own by the line rules: ""
// after a line end or at the start; LF after a lone CR, making it a CR LF; CR LF after text; and
// CR CR LF after a line feed of its own, which the rules take as text together with one carriage
// return after it. A record cut short by an earlier run, or text another program left without
// a line end, then keeps its own line and the new record is read whole.
std::string_view lineEndBeforeAppending(std::string_view tail, bool whole);

// The same for files of lines ended by a line feed alone (the answer history): a line feed
// unless `tail` is empty or ends in one.
std::string_view lineFeedBeforeAppending(std::string_view tail);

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
