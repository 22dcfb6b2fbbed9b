#include "pooltool/text_encoding.h"

#include <algorithm>
#include <array>
#include <optional>

#include "console/screen/cp437.h"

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

// Decodes one UTF-8 sequence at `pos`; invalid sequences give the replacement character and
// move on by one byte.
char32_t decodeUtf8(std::string_view bytes, std::size_t& pos, bool& valid) {
  const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byteAt(pos);
  valid = true;
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int length = 0;
  char32_t value = 0;
  char32_t smallest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, smallest = 0x10000;
  }
  if (length == 0 || pos + static_cast<std::size_t>(length) > bytes.size()) {
    valid = false;
    ++pos;
    return kReplacement;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byteAt(pos + static_cast<std::size_t>(i));
    if ((next & 0xC0) != 0x80) {
      valid = false;
      ++pos;
      return kReplacement;
    }
    value = (value << 6) | (next & 0x3F);
  }
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    valid = false;
    ++pos;
    return kReplacement;
  }
  pos += static_cast<std::size_t>(length);
  return value;
}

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

std::string encodeUtf8(char32_t codePoint) {
  std::string out;
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
  return out;
}

SourceEncoding detectEncoding(std::string_view bytes) {
  std::size_t pos = 0;
  bool valid = true;
  while (pos < bytes.size()) {
    decodeUtf8(bytes, pos, valid);
    if (!valid) return SourceEncoding::Windows1252;
  }
  return SourceEncoding::Utf8;
}

std::string cp437Form(char32_t codePoint) {
  return formOf(codePoint).value_or("");
}

Cp437Line toCp437(std::string_view line, SourceEncoding encoding) {
  Cp437Line result;
  std::size_t pos = 0;
  while (pos < line.size()) {
    char32_t codePoint = 0;
    if (encoding == SourceEncoding::Utf8) {
      bool valid = true;
      codePoint = decodeUtf8(line, pos, valid);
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
