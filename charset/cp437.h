#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pellora {

// The UTF-8 bytes of the glyph that code page 437 draws for `code` (every code 0-255 has one;
// code 0 is drawn as a blank).
std::string_view cp437ToUtf8(std::uint8_t code);
// The code page 437 byte whose glyph is `codePoint`, for codes 128-255 only (typed characters).
std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint);
// A text that a user wrote, in whatever editor (a figure's description), in code page 437: each
// UTF-8 character as its code ("?" where code page 437 has none), every other byte as the code
// it is.
std::string cp437FromText(std::string_view text);

}  // namespace pellora
