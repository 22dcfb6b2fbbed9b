#include "charset/glyphs.h"

#include <iconv.h>
#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>

#include "charset/cp437.h"

namespace pellora {
namespace {

// One ASCII character for every glyph a character set may lack, so that each cell still takes
// one column: the nearest letter, or a sign of the same shape.
constexpr std::string_view kStandIns =
    " oo*****#o#oodd*><|!PS-|^v><L-^v"  // 0-31
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz"
    "{|}~^"              // 32-127
    "CueaaaaceeeiiiAA"   // 128
    "EaAooouuyOUcLYPf"   // 144
    "aiounNao?--%%!<>"   // 160
    "###|++++++|+++++"   // 176
    "++++-++++++++=++"   // 192
    "+++++++++++#####"   // 208
    "aBGpSsutFOOd8fen"   // 224
    "=+><()/~o..vn2# ";  // 240
static_assert(kStandIns.size() == 256);

// The glyph in the target set, or nothing when the set has no such character.
std::string converted(iconv_t converter, std::string_view utf8) {
  if (converter == reinterpret_cast<iconv_t>(-1)) return {};
  std::string in(utf8);
  std::array<char, 16> out{};
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  ::iconv(converter, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state per glyph
  if (::iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
      inLeft != 0) {
    return {};
  }
  // Back to the initial shift state, for sets that have one.
  if (::iconv(converter, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
    return {};
  }
  return std::string(out.data(), static_cast<std::size_t>(outPtr - out.data()));
}

// The part of a locale name that names its character set: "en_US.UTF-8@euro" gives "UTF-8".
std::string codesetOfName(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return "ANSI_X3.4-1968";
  return std::string(name.substr(dot + 1, name.find('@') - dot - 1));
}

}  // namespace

const GlyphTable& GlyphTable::utf8() {
  static const GlyphTable table = [] {
    GlyphTable built;
    for (int code = 0; code < 256; ++code) {
      built.bytes_[code] = std::string(cp437ToUtf8(static_cast<std::uint8_t>(code)));
    }
    return built;
  }();
  return table;
}

GlyphTable GlyphTable::forCodeset(std::string_view codeset) {
  if (isUtf8Codeset(codeset)) return utf8();
  GlyphTable built;
  const iconv_t converter = ::iconv_open(std::string(codeset).c_str(), "UTF-8");
  for (int code = 0; code < 256; ++code) {
    const std::string_view glyph = cp437ToUtf8(static_cast<std::uint8_t>(code));
    std::string bytes = converted(converter, glyph);
    if (bytes.empty()) bytes = std::string(1, kStandIns[static_cast<std::size_t>(code)]);
    built.bytes_[code] = std::move(bytes);
  }
  if (converter != reinterpret_cast<iconv_t>(-1)) ::iconv_close(converter);
  return built;
}

GlyphTable GlyphTable::plainText(const GlyphTable& glyphs) {
  GlyphTable built = glyphs;
  const auto standIn = [&built](int code) {
    built.bytes_[code] = std::string(1, kStandIns[static_cast<std::size_t>(code)]);
  };
  for (int code = 0; code < 32; ++code) standIn(code);
  standIn(127);
  for (int code = 176; code < 224; ++code) standIn(code);  // lines, corners, shades, blocks
  standIn(254);                                            // the small square
  standIn(255);                                            // the blank that does not break
  return built;
}

bool isUtf8Codeset(std::string_view codeset) {
  std::string folded;
  for (const char c : codeset) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  return folded == "utf8";
}

std::string localeCodeset() {
  // The locale of the character types, as the C library picks it from the environment.
  const char* name = "";
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      name = value;
      break;
    }
  }
  // A name that says UTF-8 says all there is to know, and loading the locale would read its files
  // (and the list of locale aliases) at every start.
  if (isUtf8Codeset(codesetOfName(name))) return "UTF-8";
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  // A locale named but not installed here: its name still says which set the terminal uses.
  const std::string codeset =
      std::setlocale(LC_CTYPE, "") != nullptr ? ::nl_langinfo(CODESET) : codesetOfName(name);
  std::setlocale(LC_CTYPE, previous.c_str());
  return codeset;
}

}  // namespace pellora
