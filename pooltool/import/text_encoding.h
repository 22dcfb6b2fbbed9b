#pragma once
// Turns the text of an official pool release (UTF-8, or the Windows code page that "save as
// text" gives on that system) into the PC character set that pool files are written in.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pellora::pooltool {

enum class SourceEncoding { Utf8, Windows1252 };

// UTF-8 when every byte sequence of `bytes` is valid UTF-8 (plain ASCII is), Windows-1252
// otherwise: a file that is not UTF-8 is almost always one saved on Windows.
SourceEncoding detectEncoding(std::string_view bytes);

// A character that has no code page 437 byte and no ASCII stand-in; written as "?".
struct Unmapped {
  char32_t codePoint;
  std::string utf8;  // the character in UTF-8, for the report
};

struct Cp437Line {
  std::string text;  // code page 437 bytes
  std::vector<Unmapped> unmapped;
};

// Converts one line (no line end in it) from `encoding` to code page 437. Blanks of every kind
// and tabs become a plain blank, characters without width vanish, other control bytes vanish.
Cp437Line toCp437(std::string_view line, SourceEncoding encoding);

}  // namespace pellora::pooltool
