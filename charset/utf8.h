#pragma once
// UTF-8: the one encoder and decoder of the screen, the keyboard and the pool tool.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace pellora {

// The UTF-8 bytes of one character, worked out where the compiler can: a table of them costs
// nothing at the start.
struct Utf8Bytes {
  std::array<char, 4> bytes{};
  std::size_t size = 0;
  constexpr std::string_view view() const { return {bytes.data(), size}; }
};
constexpr Utf8Bytes utf8BytesOf(char32_t codePoint) {
  Utf8Bytes out;
  const auto put = [&out](char32_t bits) { out.bytes[out.size++] = static_cast<char>(bits); };
  if (codePoint < 0x80) {
    put(codePoint);
  } else if (codePoint < 0x800) {
    put(0xC0 | (codePoint >> 6));
    put(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    put(0xE0 | (codePoint >> 12));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  } else {
    put(0xF0 | (codePoint >> 18));
    put(0x80 | ((codePoint >> 12) & 0x3F));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  }
  return out;
}

// The UTF-8 bytes of `codePoint` (1 to 4 of them).
std::string encodeUtf8(char32_t codePoint);
void appendUtf8(std::string& out, char32_t codePoint);

// How many bytes the character that `lead` starts takes, 0 for a byte that starts none (ASCII,
// a continuation byte, 0xF8 and above). The leads of overlong and out-of-range forms (0xC0,
// 0xC1, 0xF5-0xF7) count as starts, so that a reader can take a whole bad character at once.
std::size_t utf8SequenceLength(unsigned char lead);
// A byte that goes on a character begun before it (10xxxxxx).
inline bool isUtf8Continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

struct Utf8Char {
  char32_t codePoint = 0;  // U+FFFD when not valid
  std::size_t length = 1;  // the bytes taken: the whole character, or 1 when it is not valid
  bool valid = false;
};

// The character at the front of `bytes` (which is not empty). Not valid: a byte that starts no
// character, a character cut short, an overlong form, a surrogate, or a value past U+10FFFF.
Utf8Char decodeUtf8(std::string_view bytes);

}  // namespace pellora
