#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pellora {

// The UTF-8 bytes of the glyph that code page 437 draws for `code` (every code 0-255 has one;
// code 0 is drawn as a blank).
std::string_view cp437ToUtf8(std::uint8_t code);
// The code page 437 byte whose glyph is `codePoint`, for codes 128-255 only (typed characters).
std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint);

}  // namespace pellora
