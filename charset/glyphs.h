#pragma once
// The bytes the terminal is sent for each code page 437 code, in the terminal's character set.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pellora {

// Every code's glyph in UTF-8; or, for a locale whose character set is not UTF-8, that glyph in
// the locale's set where it has one and a one-column ASCII stand-in otherwise.
class GlyphTable {
 public:
  static const GlyphTable& utf8();
  // For the character set named as nl_langinfo(CODESET) names it ("UTF-8", "ANSI_X3.4-1968",
  // "ISO-8859-1", ...).
  static GlyphTable forCodeset(std::string_view codeset);
  // The glyphs of `glyphs` for lines of plain text, which hold letters and signs only: the
  // pictures of the control codes, the line-drawing and block characters take their ASCII
  // stand-ins (a screen reader would read a box's every side aloud).
  static GlyphTable plainText(const GlyphTable& glyphs);

  std::string_view operator[](std::uint8_t code) const { return bytes_[code]; }

 private:
  GlyphTable() = default;
  std::array<std::string, 256> bytes_;
};

// True for the names UTF-8 goes by ("UTF-8", "utf8").
bool isUtf8Codeset(std::string_view codeset);

// The character set of the user's locale (LC_ALL, LC_CTYPE, LANG). The program's own locale is
// left as it was.
std::string localeCodeset();

}  // namespace pellora
