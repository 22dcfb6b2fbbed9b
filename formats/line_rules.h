#pragma once
// The line rules of the text files both programs read (pools, the log): where a line ends and
// which of its bytes are its text. Written once, over whatever holds the bytes: a channel's block
// buffer in the program, a file's bytes held whole or read a block at a time in the pool tool.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "formats/text_file.h"

namespace pellora {

// The rest of a line, from the next byte on, handed to `take` piece by piece in order; the bytes
// after it stay for the next line. A carriage return ends the line, and takes one line feed right
// after it with it. A line feed of its own is text, and so are the line feeds right after it and
// one carriage return after them. NUL bytes are dropped. The end of the data ends the last line,
// which needs no line end.
//
// `bytes` is where the reader stands, with three calls:
//   std::optional<std::uint8_t> peek()  the next byte without taking it; nothing at the end of
//                                       the data, which the first Ctrl-Z (kEndOfData) ends
//   std::string_view plainRun()         the printable bytes (32 and above) from the next one on,
//                                       as many as it has at hand: at least the next one
//   void advance(std::size_t count)     takes `count` bytes
// Inline, so that each reader's own calls are compiled into it.
template <typename Bytes, typename Take>
inline void takeLineRest(Bytes& bytes, Take take) {
  auto nextIs = [&](std::uint8_t code) {
    if (bytes.peek() != code) return false;
    bytes.advance(1);
    return true;
  };
  while (const std::optional<std::uint8_t> byte = bytes.peek()) {
    if (*byte >= 32) {
      const std::string_view plain = bytes.plainRun();
      take(plain);
      bytes.advance(plain.size());
      continue;
    }
    bytes.advance(1);
    switch (*byte) {
      case 13:
        nextIs(10);
        return;
      case 10:
        take("\n");
        while (nextIs(10)) take("\n");
        if (nextIs(13)) take("\r");
        break;
      case 0:
        break;
      default: {
        const char code = static_cast<char>(*byte);
        take(std::string_view(&code, 1));
      }
    }
  }
}

// The lines of a text file's bytes, read by the rules above: bytes held whole, or handed over a
// block at a time for a file that need not be held whole.
class TextLines {
 public:
  // The next block of the file's bytes, empty at its end; each stays until the next call.
  using NextBlock = std::function<std::string_view()>;

  // `bytes` stay the caller's while the lines are read.
  explicit TextLines(std::string_view bytes) : block_(bytes) {}
  explicit TextLines(NextBlock next) : more_(std::move(next)) {}
  bool atEnd() { return !peek(); }
  // The next line without its line end; false, `line` empty, at the end of the data.
  bool readInto(std::string& line);

 private:
  friend struct TextLinesBytes;
  std::optional<std::uint8_t> peek();

  NextBlock more_;
  std::string_view block_;
  std::size_t next_ = 0;
  bool ended_ = false;  // the data ended: no byte came, or a Ctrl-Z
};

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

}  // namespace pellora
