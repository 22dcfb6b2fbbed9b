#include "charset/glyphs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "charset/cp437.h"

namespace pellora {
namespace {

TEST(Glyphs, UnderUtf8TheBytesAreTheGlyphsInUtf8) {
  for (const char* name : {"UTF-8", "utf8", "Utf-8"}) {
    const GlyphTable table = GlyphTable::forCodeset(name);
    for (int code = 0; code < 256; ++code) {
      ASSERT_EQ(table[static_cast<std::uint8_t>(code)],
                cp437ToUtf8(static_cast<std::uint8_t>(code)))
          << name << " " << code;
    }
  }
  EXPECT_FALSE(isUtf8Codeset("ANSI_X3.4-1968"));
  EXPECT_FALSE(isUtf8Codeset("UTF-16"));
}

// Each code in the locale's set where it has the glyph, else its one-column ASCII stand-in.
TEST(Glyphs, OtherSetsTakeTheirOwnCharacterOrAStandIn) {
  struct Case {
    const char* codeset;
    int code;
    std::string_view bytes;
  };
  const Case cases[] = {
      {"ANSI_X3.4-1968", 'A', "A"},  {"ANSI_X3.4-1968", 0, " "},    {"ANSI_X3.4-1968", 1, "o"},
      {"ANSI_X3.4-1968", 0x82, "e"}, {"ANSI_X3.4-1968", 0xC4, "-"}, {"ANSI_X3.4-1968", 0xCD, "="},
      {"ANSI_X3.4-1968", 0xDB, "#"}, {"ANSI_X3.4-1968", 0xE3, "p"}, {"ANSI_X3.4-1968", 0x7F, "^"},
      {"ANSI_X3.4-1968", 0xFF, " "}, {"ISO-8859-1", 0x82, "\xe9"},  {"ISO-8859-1", 0xE1, "\xdf"},
      {"ISO-8859-1", 0xF8, "\xb0"},  {"ISO-8859-1", 0xFF, "\xa0"},  {"ISO-8859-1", 0xC4, "-"},
      {"ISO-8859-1", 0x14, "\xb6"},  {"KOI8-R", 0xC4, "\x80"},      {"KOI8-R", 0x82, "e"},
      {"NO-SUCH-SET", 0x82, "e"},    {"NO-SUCH-SET", 'z', "z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GlyphTable::forCodeset(c.codeset)[static_cast<std::uint8_t>(c.code)], c.bytes)
        << c.codeset << " " << c.code;
  }
}

// The environment as a user sets it; the program's own locale stays "C".
class LocaleCodeset : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      if (saved_[name]) {
        ::setenv(name, saved_[name]->c_str(), 1);
      } else {
        ::unsetenv(name);
      }
    }
  }
  void set(const char* lcAll, const char* lang) {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* value = std::getenv(name);
      if (!saved_.contains(name))
        saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
      ::unsetenv(name);
    }
    if (lcAll != nullptr) ::setenv("LC_ALL", lcAll, 1);
    if (lang != nullptr) ::setenv("LANG", lang, 1);
  }
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(LocaleCodeset, ComesFromTheEnvironment) {
  struct Case {
    const char* lcAll;
    const char* lang;
    bool utf8;
  };
  const Case cases[] = {
      {"C", nullptr, false},
      {nullptr, "C", false},
      {nullptr, nullptr, false},
      {"C.UTF-8", nullptr, true},
      {nullptr, "C.UTF-8", true},
      {"C", "C.UTF-8", false},              // LC_ALL wins
      {"xx_NOWHERE.UTF-8", nullptr, true},  // named but not installed: the name says
      {"xx_NOWHERE.ISO-8859-1", nullptr, false},
      {nullptr, "xx_NOWHERE.utf8@euro", true},
  };
  for (const Case& c : cases) {
    set(c.lcAll, c.lang);
    EXPECT_EQ(isUtf8Codeset(localeCodeset()), c.utf8)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lang ? c.lang : "-") << ": " << localeCodeset();
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
  }
}

}  // namespace
}  // namespace pellora
