#include "formats/grade.h"

#include <gtest/gtest.h>

namespace pellora {
namespace {

TEST(Grade, WorkedExamples) {
  const struct {
    float asked, wrong, grade;
  } cases[] = {
      {35, 9, 74}, {35, 10, 71}, {50, 13, 74}, {50, 14, 72}, {35, 0, 100}, {3, 1, 66}, {1, 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gradeOf(c.asked, c.wrong), c.grade) << c.wrong << " of " << c.asked;
  }
}

TEST(Grade, SeventyFourPassesAndSeventyThreeFails) {
  EXPECT_TRUE(isPassingGrade(74));
  EXPECT_FALSE(isPassingGrade(73));
  EXPECT_TRUE(isPassingGrade(100));
  EXPECT_FALSE(isPassingGrade(0));
}

TEST(MostMissesToPass, FollowsTheGrade) {
  EXPECT_EQ(mostMissesToPass(35), 9);   // 9 of 35 give 74
  EXPECT_EQ(mostMissesToPass(50), 13);  // 13 of 50 give exactly 74
  EXPECT_EQ(mostMissesToPass(3), 0);
  EXPECT_EQ(mostMissesToPass(0), 0);
}

}  // namespace
}  // namespace pellora
