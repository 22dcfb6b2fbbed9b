#include "charset/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace pellora {
namespace {

TEST(Utf8, EncodesEveryLength) {
  struct Case {
    char32_t codePoint;
    std::string_view bytes;
  };
  const Case cases[] = {
      {U'A', "A"},
      {0x7F, "\x7f"},
      {0x80, "\xc2\x80"},
      {0xE9, "\xc3\xa9"},
      {0x7FF, "\xdf\xbf"},
      {0x800, "\xe0\xa0\x80"},
      {0x263A, "\u263A"},
      {0xFFFD, "\xef\xbf\xbd"},
      {0x10000, "\xf0\x90\x80\x80"},
      {0x10FFFF, "\xf4\x8f\xbf\xbf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encodeUtf8(c.codePoint), c.bytes) << std::hex << std::uint32_t{c.codePoint};
    const Utf8Char back = decodeUtf8(c.bytes);
    EXPECT_TRUE(back.valid) << std::hex << std::uint32_t{c.codePoint};
    EXPECT_EQ(back.codePoint, c.codePoint);
    EXPECT_EQ(back.length, c.bytes.size());
  }
}

TEST(Utf8, DecodesTheFirstCharacterOnly) {
  const Utf8Char first = decodeUtf8("\xc3\xa9tude");
  EXPECT_EQ(first.codePoint, 0xE9u);
  EXPECT_EQ(first.length, 2u);
}

// What is not UTF-8 takes one byte and gives the replacement character.
TEST(Utf8, RefusesWhatIsNotUtf8) {
  for (const std::string_view bytes : {
           std::string_view("\x80"),  // a continuation byte alone
           std::string_view("\xff"),  // never used
           std::string_view("\xc3"),  // cut short at the end
           std::string_view("\xc3"
                            "A"),                 // cut short by a byte of its own
           std::string_view("\xe2\x98"),          // three bytes, two given
           std::string_view("\xc0\x80"),          // overlong NUL
           std::string_view("\xe0\x80\xaf"),      // overlong slash
           std::string_view("\xed\xa0\x80"),      // a surrogate
           std::string_view("\xf4\x90\x80\x80"),  // past U+10FFFF
           std::string_view("\xf8\x88\x80\x80"),  // a five-byte lead
       }) {
    const Utf8Char got = decodeUtf8(bytes);
    EXPECT_FALSE(got.valid) << testing::PrintToString(bytes);
    EXPECT_EQ(got.codePoint, 0xFFFDu);
    EXPECT_EQ(got.length, 1u);
  }
}

TEST(Utf8, SequenceLengthsFromTheLead) {
  struct Case {
    unsigned char lead;
    std::size_t length;
  };
  const Case cases[] = {{'A', 0},  {0x80, 0}, {0xBF, 0}, {0xC0, 2}, {0xDF, 2}, {0xE0, 3},
                        {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xF8, 0}, {0xFF, 0}};
  for (const Case& c : cases) EXPECT_EQ(utf8SequenceLength(c.lead), c.length) << int(c.lead);
}

}  // namespace
}  // namespace pellora
