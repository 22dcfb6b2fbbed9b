#include "pooltool/import/text_encoding.h"

#include <algorithm>
#include <array>
#include <optional>

#include "charset/cp437.h"
#include "charset/utf8.h"

namespace pellora::pooltool {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct StandIn {
  char32_t codePoint;
  std::string_view text;
};

// Characters of typeset text that the PC character set lacks or holds in an odd place. An empty
// text means the character vanishes (it has no width).
constexpr std::array kStandIns{
    StandIn{0x00A0, " "},   StandIn{0x00AD, ""},    StandIn{0x2002, " "},    StandIn{0x2003, " "},
    StandIn{0x2004, " "},   StandIn{0x2005, " "},   StandIn{0x2006, " "},    StandIn{0x2007, " "},
    StandIn{0x2008, " "},   StandIn{0x2009, " "},   StandIn{0x200A, " "},    StandIn{0x202F, " "},
    StandIn{0x200B, ""},    StandIn{0x200C, ""},    StandIn{0x200D, ""},     StandIn{0x2060, ""},
    StandIn{0xFEFF, ""},    StandIn{0x2010, "-"},   StandIn{0x2011, "-"},    StandIn{0x2012, "-"},
    StandIn{0x2013, "-"},   StandIn{0x2014, "-"},   StandIn{0x2015, "-"},    StandIn{0x2212, "-"},
    StandIn{0x2018, "'"},   StandIn{0x2019, "'"},   StandIn{0x201A, "'"},    StandIn{0x201B, "'"},
    StandIn{0x2032, "'"},   StandIn{0x201C, "\""},  StandIn{0x201D, "\""},   StandIn{0x201E, "\""},
    StandIn{0x201F, "\""},  StandIn{0x2033, "\""},  StandIn{0x2026, "..."},  StandIn{0x00D7, "x"},
    StandIn{0x00A9, "(C)"}, StandIn{0x00AE, "(R)"}, StandIn{0x2122, "(TM)"}, StandIn{0x2022, "*"},
};

// Look-alikes that the PC character set has under another code point.
struct SameGlyph {
  char32_t codePoint;
  char32_t shownAs;
};
constexpr std::array kSameGlyphs{
    SameGlyph{0x2126, 0x03A9},  // ohm sign: capital omega
    SameGlyph{0x03BC, 0x00B5},  // small mu: micro sign
    SameGlyph{0x03B2, 0x00DF},  // small beta: the PC set draws sharp s for both
};

// Windows-1252 bytes 0x80-0x9F; 0 marks the five bytes that code page leaves undefined.
constexpr std::array<char32_t, 32> kWindows1252High{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t decodeWindows1252(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) {
    const char32_t mapped = kWindows1252High[byte - 0x80];
    return mapped == 0 ? kReplacement : mapped;
  }
  return byte;
}

// nullopt: no form at all; an empty string: the character vanishes.
std::optional<std::string> formOf(char32_t codePoint) {
  if (codePoint == '\t') return " ";
  if (codePoint < 0x20 || codePoint == 0x7F) return "";
  if (codePoint < 0x7F) return std::string(1, static_cast<char>(codePoint));
  for (const StandIn& standIn : kStandIns) {
    if (standIn.codePoint == codePoint) return std::string(standIn.text);
  }
  for (const SameGlyph& same : kSameGlyphs) {
    if (same.codePoint == codePoint) codePoint = same.shownAs;
  }
  if (const auto byte = unicodeToCp437(codePoint)) {
    return std::string(1, static_cast<char>(*byte));
  }
  return std::nullopt;
}

}  // namespace

SourceEncoding detectEncoding(std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    const Utf8Char next = decodeUtf8(bytes.substr(pos));
    if (!next.valid) return SourceEncoding::Windows1252;
    pos += next.length;
  }
  return SourceEncoding::Utf8;
}

Cp437Line toCp437(std::string_view line, SourceEncoding encoding) {
  Cp437Line result;
  std::size_t pos = 0;
  while (pos < line.size()) {
    char32_t codePoint = 0;
    if (encoding == SourceEncoding::Utf8) {
      const Utf8Char next = decodeUtf8(line.substr(pos));
      codePoint = next.codePoint;
      pos += next.length;
    } else {
      codePoint = decodeWindows1252(static_cast<unsigned char>(line[pos]));
      ++pos;
    }
    if (const auto form = formOf(codePoint)) {
      result.text += *form;
    } else {
      result.text += '?';
      result.unmapped.push_back({codePoint, encodeUtf8(codePoint)});
    }
  }
  return result;
}

}  // namespace pellora::pooltool
