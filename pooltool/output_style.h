#pragma once
// How the study commands write to standard output: colour and block characters on a UTF-8
// terminal, plain ASCII otherwise, and the width that text is wrapped to.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellora::pooltool {

struct OutputStyle {
  bool utf8 = false;    // pool text converted from the PC character set, block characters drawn
  bool colour = false;  // ANSI colours
  int width = 80;
  std::string textCodeset;    // pool text when not UTF-8: empty for plain ASCII
  std::string localeCodeset;  // the locale's character set, whatever standard output is
  int rows = 0;               // of the terminal that standard output is; 0 when it is not one
};

// For standard output: a terminal in a UTF-8 locale gets block characters, and colour unless
// NO_COLOR is set; anything else plain ASCII. The width is the terminal's, 80 when piped.
OutputStyle standardOutputStyle();

// The style after --color=WHEN: "auto" keeps it, "always" and "never" turn colour on or off.
// Nothing for another word.
std::optional<OutputStyle> withColourChoice(OutputStyle style, std::string_view when);

// The style of text meant to be kept or printed (a review sheet): pool text in the locale's
// character set even when piped, and no colour.
OutputStyle textStyle(OutputStyle style);

// Pool text (PC character set bytes) as it is written in this style: UTF-8, or the text
// character set with ASCII stand-ins where it has no glyph (plain ASCII when none is named).
std::string shownText(std::string_view poolText, const OutputStyle& style);

// The ANSI select-graphic-rendition numbers the reports use.
inline constexpr int kSgrBold = 1;
inline constexpr int kSgrRed = 31;
inline constexpr int kSgrGreen = 32;
inline constexpr int kSgrYellow = 33;

// `text` in colour `sgr` (an ANSI select-graphic-rendition number) when the style has colour.
std::string coloured(std::string_view text, int sgr, const OutputStyle& style);

// Words of `text` on lines of at most `width` characters; a word longer than that is split.
std::vector<std::string> wrapWords(std::string_view text, int width);

// `text` with blanks before it up to `width` characters, for a column of counts.
std::string rightAligned(const std::string& text, std::size_t width);

}  // namespace pellora::pooltool
