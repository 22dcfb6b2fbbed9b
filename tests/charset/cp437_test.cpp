#include "charset/cp437.h"

#include <gtest/gtest.h>

namespace pellora {
namespace {

TEST(Cp437, Glyphs) {
  struct Case {
    int code;
    std::string_view utf8;
  };
  const Case cases[] = {
      {0, " "},        {1, "\u263A"},   {7, "\u2022"},   {10, "\u25D9"},  {27, "\u2190"},
      {31, "\u25BC"},  {32, " "},       {65, "A"},       {126, "~"},      {127, "\u2302"},
      {128, "\u00C7"}, {156, "\u00A3"}, {176, "\u2591"}, {196, "\u2500"}, {205, "\u2550"},
      {219, "\u2588"}, {224, "\u03B1"}, {227, "\u03C0"}, {248, "\u00B0"}, {254, "\u25A0"},
      {255, "\u00A0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp437ToUtf8(static_cast<std::uint8_t>(c.code)), c.utf8) << c.code;
  }
}

TEST(Cp437, NoGlyphIsAControlCode) {
  for (int code = 0; code < 256; ++code) {
    const std::string_view glyph = cp437ToUtf8(static_cast<std::uint8_t>(code));
    ASSERT_FALSE(glyph.empty()) << code;
    for (char byte : glyph) {
      const auto value = static_cast<unsigned char>(byte);
      EXPECT_TRUE(value >= 0x20 && value != 0x7F) << code;
    }
  }
}

TEST(Cp437, HighCodesRoundTrip) {
  for (int code = 128; code < 256; ++code) {
    const std::string_view glyph = cp437ToUtf8(static_cast<std::uint8_t>(code));
    char32_t point = 0;
    if (glyph.size() == 2) {
      point = ((glyph[0] & 0x1F) << 6) | (glyph[1] & 0x3F);
    } else {
      point = ((glyph[0] & 0x0F) << 12) | ((glyph[1] & 0x3F) << 6) | (glyph[2] & 0x3F);
    }
    EXPECT_EQ(unicodeToCp437(point), code) << code;
  }
  EXPECT_EQ(unicodeToCp437(U'A'), std::nullopt);
  EXPECT_EQ(unicodeToCp437(U'\u263A'), std::nullopt);  // a low code's glyph
  EXPECT_EQ(unicodeToCp437(U'\u20AC'), std::nullopt);
}

}  // namespace
}  // namespace pellora
