#include "ground/digits.h"

#include <gtest/gtest.h>

#include <string>

namespace pellora {
namespace {

TEST(Digits, TheLeadingRunHeldAtItsBound) {
  struct Case {
    std::string text;
    std::int64_t most;
    std::int64_t value;
    std::size_t length;
  };
  const Case cases[] = {
      {"", 99, 0, 0},
      {"x12", 99, 0, 0},
      {"7", 99, 7, 1},
      {"042;5", 99, 42, 3},
      {"12 3", 99, 12, 2},
      {"100", 99, 99, 3},  // held at the bound, every digit counted
      {std::string(40, '9'), 1'000'000'000'000, 1'000'000'000'000, 40},
  };
  for (const Case& c : cases) {
    const DigitRun run = leadingDigits(c.text, c.most);
    EXPECT_EQ(run.value, c.value) << c.text;
    EXPECT_EQ(run.length, c.length) << c.text;
  }
  EXPECT_TRUE(allDigits("0123"));
  EXPECT_FALSE(allDigits(""));
  EXPECT_FALSE(allDigits("12a"));
}

}  // namespace
}  // namespace pellora
