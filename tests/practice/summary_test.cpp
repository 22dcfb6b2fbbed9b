#include <gtest/gtest.h>

#include "practice/run_state.h"

namespace pellora {
namespace {

TEST(Grade, WorkedExamples) {
  const struct {
    float asked, wrong, grade;
  } cases[] = {
      {35, 9, 74}, {35, 10, 71}, {50, 13, 74}, {50, 14, 72}, {35, 0, 100},
      {3, 1, 66},  {1, 1, 0},    {0, 0, 0},  // nothing asked: graded 0, not a division
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gradeOf(c.asked, c.wrong), c.grade) << c.wrong << " of " << c.asked;
  }
}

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
