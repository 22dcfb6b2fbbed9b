// The one reader of pellora-pool's command lines, over a table of command lines.

#include "pooltool/command_line.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "pooltool/failure.h"

namespace pellora::pooltool {
namespace {

constexpr Option kKnown[] = {{"--log"}, {"--runs"}, {"--json", false}};

struct Case {
  const char* name;
  std::vector<std::string> words;
  std::map<std::string, std::string, std::less<>> options;
  std::vector<std::string> names;
  const char* refused;  // the UsageFailure's message, or nullptr
};

const Case kCases[] = {
    {"NamesAlone", {"a", "b"}, {}, {"a", "b"}, nullptr},
    {"OptionWithItsValue", {"--log", "x.log", "dir"}, {{"--log", "x.log"}}, {"dir"}, nullptr},
    {"OptionsAmongNames", {"a", "--runs", "3", "b"}, {{"--runs", "3"}}, {"a", "b"}, nullptr},
    {"FlagTakesNoValue", {"--json", "dir"}, {{"--json", ""}}, {"dir"}, nullptr},
    {"NamesOnlyAfterTwoDashes", {"--", "--log", "x"}, {}, {"--log", "x"}, nullptr},
    {"UnknownOption", {"--lag", "x"}, {}, {}, "unknown option --lag"},
    {"ValueMissing", {"dir", "--log"}, {}, {}, "--log needs a value"},
    {"GivenTwice", {"--runs", "1", "--runs", "2"}, {}, {}, "--runs given twice"},
    {"FlagGivenTwice", {"--json", "--json"}, {}, {}, "--json given twice"},
};

// Shown by its name in the test list.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class ReadArguments : public ::testing::TestWithParam<Case> {};

TEST_P(ReadArguments, GivesOptionsAndNamesOrRefuses) {
  const Case& c = GetParam();
  if (c.refused) {
    try {
      readArguments(c.words, kKnown);
      FAIL() << "taken";
    } catch (const UsageFailure& failure) {
      EXPECT_STREQ(failure.what(), c.refused);
    }
    return;
  }
  const Arguments args = readArguments(c.words, kKnown);
  EXPECT_EQ(args.options, c.options);
  EXPECT_EQ(args.names, c.names);
}

INSTANTIATE_TEST_SUITE_P(Table, ReadArguments, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ReadArguments, ValueAndFlagAreFoundByName) {
  const Arguments args = readArguments({"--json", "--log", "x.log"}, kKnown);
  EXPECT_TRUE(args.has("--json"));
  ASSERT_NE(args.value("--log"), nullptr);
  EXPECT_EQ(*args.value("--log"), "x.log");
  EXPECT_EQ(args.value("--runs"), nullptr);
}

TEST(CountOption, TakesDecimalDigitsOfAtLeastTheLeast) {
  EXPECT_EQ(countOption("12", 1), 12);
  EXPECT_EQ(countOption("0", 0), 0);
  EXPECT_EQ(countOption("0", 1), std::nullopt);
  EXPECT_EQ(countOption("", 0), std::nullopt);
  EXPECT_EQ(countOption("-1", 0), std::nullopt);
  EXPECT_EQ(countOption("1x", 0), std::nullopt);
  EXPECT_EQ(countOption("1234567", 0), std::nullopt);
}

}  // namespace
}  // namespace pellora::pooltool
