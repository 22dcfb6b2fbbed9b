#include <gtest/gtest.h>

#include "practice/run_state.h"

namespace pellora {
namespace {

TEST(LogRecord, ThreeLines) {
  RunTally tally;
  tally.asked = 35;
  tally.wrong = 2;
  tally.missed = {"T1A01", "T5A03"};
  const std::array<std::string, 3> expected{
      "03-15-2001 14:22:05   Questions= 35   Grade= 94%   Incorrect Questions:", "T1A01 T5A03 ",
      ""};
  EXPECT_EQ(logRecord("03-15-2001", "14:22:05", tally, 94), expected);
}

}  // namespace
}  // namespace pellora
