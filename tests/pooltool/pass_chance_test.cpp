// The chance to pass, the element of a run, and the word wrap of the review sheet.

#include "pooltool/study/pass_chance.h"

#include <gtest/gtest.h>

#include <vector>

#include "formats/grade.h"
#include "pooltool/output_style.h"
#include "pooltool/study/study_runs.h"

namespace pellora::pooltool {
namespace {

TEST(PassChance, MissRateCountsAnUntriedGroupAsHalf) {
  EXPECT_DOUBLE_EQ(groupMissRate(0, 0), 0.5);
  EXPECT_DOUBLE_EQ(groupMissRate(0, 3), 0.2);
  EXPECT_DOUBLE_EQ(groupMissRate(3, 3), 0.8);
  EXPECT_DOUBLE_EQ(groupMissRate(1, 2), 0.5);
}

struct ChanceCase {
  std::vector<double> rates;
  int mostMisses;
  double chance;  // worked out by hand
};

TEST(PassChance, ChanceOfAtMostMissesMatchesHandWork) {
  const std::vector<ChanceCase> cases = {
      {{}, 0, 1.0},
      {{0.5}, 0, 0.5},
      {{0.5, 0.5}, 0, 0.25},
      {{0.5, 0.5}, 1, 0.75},
      {{0.5, 0.5}, 2, 1.0},
      // 0.8 * 0.7 * 0.6 with no miss, plus each group missed alone:
      // 0.2*0.7*0.6 + 0.8*0.3*0.6 + 0.8*0.7*0.4 = 0.084 + 0.144 + 0.224.
      {{0.2, 0.3, 0.4}, 0, 0.336},
      {{0.2, 0.3, 0.4}, 1, 0.336 + 0.452},
      // Everything but all three missed.
      {{0.2, 0.3, 0.4}, 2, 1 - 0.024},
      {{0.2, 0.3, 0.4}, -1, 0.0},
      // Ten groups at 0.1 within 2 misses: 0.9^10 + 10*0.1*0.9^9 + 45*0.01*0.9^8.
      {std::vector<double>(10, 0.1), 2, 0.3486784401 + 0.387420489 + 0.1937102445},
  };
  for (const ChanceCase& c : cases) {
    EXPECT_NEAR(chanceOfAtMost(c.rates, c.mostMisses), c.chance, 1e-9)
        << c.rates.size() << " groups, at most " << c.mostMisses;
  }
}

TEST(PassChance, ThirtyFiveUntriedGroupsWithinTheMostMissesThatPass) {
  // n = 0 exams: every rate 1/2, so the chance is the binomial sum of C(35, k) for k <= 9
  // over 2^35: 1 + 35 + 595 + 6545 + 52360 + 324632 + 1623160 + 6724520 + 23535820 + 70607460.
  const std::vector<double> rates(35, groupMissRate(0, 0));
  ASSERT_EQ(mostMissesToPass(35), 9);
  const double expected = 102875128.0 / 34359738368.0;
  EXPECT_NEAR(chanceOfAtMost(rates, 9), expected, 1e-12);
  EXPECT_EQ(wholePercent(chanceOfAtMost(rates, 9)), 0);
}

TEST(PassChance, WholePercentAndCostliestGroups) {
  EXPECT_EQ(wholePercent(0.4998), 50);
  EXPECT_EQ(wholePercent(0.004), 0);
  EXPECT_EQ(wholePercent(1.0), 100);
  EXPECT_EQ(costliest({0.2, 0.6, 0.4, 0.6, 0.1}, 3), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(costliest({0.2}, 3), (std::vector<int>{0}));
}

TEST(StudyRuns, TheElementOfARun) {
  const Element& tech = kElements[0];
  const Element& general = kElements[1];
  const std::vector<PoolShape> pools = {
      {&tech, 35, 411}, {&general, 35, 450}, {&kElements[2], 50, 600}};
  struct Case {
    int questions;
    std::vector<std::string> missed;
    const Element* element;
  };
  const std::vector<Case> cases = {
      {35, {"G1A01"}, &general},       // misses name the element
      {10, {"E2B03"}, &kElements[2]},  // whatever the count
      {411, {}, &tech},                // a whole practice-all run of one pool
      {50, {}, &kElements[2]},         // an exam of one pool
      {35, {}, nullptr},               // an exam of two pools
      {12, {}, nullptr},               // stopped early, in any of the three
      {500, {}, &kElements[2]},        // stopped early, longer than the other two pools
      {700, {}, nullptr},              // longer than every pool
      {20, {"X1A01"}, nullptr},        // ids of no element
  };
  for (const Case& c : cases) {
    LogRun run;
    run.questions = c.questions;
    run.missed = c.missed;
    EXPECT_EQ(elementOfRun(run, pools), c.element) << c.questions;
  }
  // Where only one pool is here, a run stopped early is of its element.
  const std::vector<PoolShape> techOnly = {{&tech, 35, 411}};
  for (const int questions : {2, 35, 411}) {
    LogRun run;
    run.questions = questions;
    EXPECT_EQ(elementOfRun(run, techOnly), &tech) << questions;
  }
  LogRun longer;
  longer.questions = 412;
  EXPECT_EQ(elementOfRun(longer, techOnly), nullptr);
  LogRun exam;
  exam.questions = 35;
  EXPECT_TRUE(isExam(exam, pools[0]));
  EXPECT_FALSE(isExam(exam, pools[2]));
}

TEST(OutputStyle, WrapWordsKeepsToTheWidth) {
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"", 10, {""}},
      {"one two three", 80, {"one two three"}},
      {"one two three", 7, {"one two", "three"}},
      {"one  two", 3, {"one", "two"}},
      {"abcdefghij k", 4, {"abcd", "efgh", "ij k"}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrapWords(c.text, c.width), c.lines) << c.text;
}

}  // namespace
}  // namespace pellora::pooltool
