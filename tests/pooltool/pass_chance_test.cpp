// The chance to get a question right at the next exam, from the answers given to it.

#include "pooltool/study/pass_chance.h"

#include <gtest/gtest.h>

#include <vector>

namespace pellora::pooltool {
namespace {

TEST(PassChance, FirstSightRateIsDrawnTowardsTheElementsAndNeverBelowAGuess) {
  struct Case {
    FirstSight subelement, element;
    double rate;
  };
  const std::vector<Case> cases = {
      {{0, 0}, {0, 0}, 0.5},
      // The element's (8 + 2 * 0.5) / (10 + 2) = 0.75, weighing 4 answers: (2 + 3) / (2 + 4).
      {{2, 2}, {10, 8}, 5.0 / 6},
      {{0, 0}, {10, 8}, 0.75},
      // (0 + 4 * 1/22) / 8 is below a guess.
      {{4, 0}, {20, 0}, 0.25},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(firstSightRight(c.subelement, c.element), c.rate, 1e-12);
  }
}

// The chance at `later` days after the answers, each given a day after the one before.
double chanceAfter(const std::vector<bool>& answers, double later, double firstSight = 0.6) {
  QuestionEvidence question;
  FirstSight subelement;
  StudentEvidence student;
  double day = 1000;
  for (const bool right : answers) noteAnswer(question, subelement, student, day++, right);
  return rightChance(&question, firstSight, paceWeights(student), day - 1 + later);
}

TEST(PassChance, AQuestionNeverSeenIsAsTheSubelementOnFirstSight) {
  StudentEvidence student;
  EXPECT_DOUBLE_EQ(rightChance(nullptr, 0.6, paceWeights(student), 10), 0.6);
}

TEST(PassChance, AMissIsLearnedFromItsFeedbackAndForgottenOverWeeks) {
  const double atOnce = chanceAfter({false}, 0);
  const double nextWeek = chanceAfter({false}, 7);
  const double inTwoMonths = chanceAfter({false}, 60);
  // Just shown the answer: recalled but for a slip.
  EXPECT_NEAR(atOnce, 1 - kSlip, 1e-6);
  EXPECT_GT(atOnce, nextWeek);
  EXPECT_GT(nextWeek, inTwoMonths);
  EXPECT_GT(inTwoMonths, kGuessRight);
  // Missed, it is not known all along: below what a question never seen gets.
  EXPECT_LT(inTwoMonths, 0.6);
}

TEST(PassChance, RightAnswersRaiseTheChanceAndMissesLowerIt) {
  const double twiceRight = chanceAfter({true, true}, 7);
  const double once = chanceAfter({true}, 7);
  const double missedThenRight = chanceAfter({false, true}, 7);
  EXPECT_GT(twiceRight, once);
  EXPECT_GT(once, 0.6);
  EXPECT_GT(once, missedThenRight);
  EXPECT_GT(missedThenRight, chanceAfter({false}, 7));
}

TEST(PassChance, PacesAreBelievedAsTheUsualOneFirst) {
  const PaceWeights weights = paceWeights(StudentEvidence{});
  double sum = 0;
  for (const double weight : weights) sum += weight;
  EXPECT_NEAR(sum, 1, 1e-12);
  for (int pace = 0; pace < kPaces; ++pace) {
    if (pace == kUsualPace) continue;
    EXPECT_LT(weights[pace], weights[kUsualPace]);
  }
}

}  // namespace
}  // namespace pellora::pooltool
