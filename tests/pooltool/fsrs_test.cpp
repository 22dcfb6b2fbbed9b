// FSRS-6 with right and wrong grades, against values worked out from the published formulas
// and default parameters (F = 0.9^(1/-w20) - 1 = 0.980346494).

#include "pooltool/study/fsrs.h"

#include <gtest/gtest.h>

#include <vector>

namespace pellora::pooltool {
namespace {

TEST(Fsrs, RecallFallsToTheRetentionAtTheStability) {
  EXPECT_NEAR(fsrsRecall(10, 10), 0.9, 1e-12);
  EXPECT_DOUBLE_EQ(fsrsRecall(5, 0), 1.0);
  // (1 + F * 30 / 2.3065)^-0.1542
  EXPECT_NEAR(fsrsRecall(2.3065, 30), 0.667526334, 1e-9);
}

TEST(Fsrs, IntervalIsTheStabilityInWholeDaysAtLeastOne) {
  EXPECT_EQ(fsrsInterval(13.83), 14);
  EXPECT_EQ(fsrsInterval(2.3065), 2);
  EXPECT_EQ(fsrsInterval(0.212), 1);
}

struct StepCase {
  const char* what;
  std::vector<std::pair<bool, int>> answers;  // right, calendar day
  double stability;
  double difficulty;
};

TEST(Fsrs, EachAnswerMovesStabilityAndDifficultyAsTheFormulasSay) {
  const std::vector<StepCase> cases = {
      // S0 = w2; D0(3) = w4 - e^(w5 * 2) + 1.
      {"right first", {{true, 100}}, 2.3065, 2.118103970},
      // S0 = w0; D0(1) = w4.
      {"wrong first", {{false, 100}}, 0.212, 6.4133},
      // R = (1 + F * 3 / 2.3065)^d = 0.880947956;
      // S' = S (1 + e^w8 (11 - D) S^-w9 (e^(w10 (1 - R)) - 1)); D' = w7 D0(4) + (1 - w7) D.
      {"right, right three days later", {{true, 100}, {true, 103}}, 13.826903695, 2.111214236},
      // S' = min(w11 D^-w12 ((S + 1)^w13 - 1) e^(w14 (1 - R)), S / e^(w17 w18));
      // D' = w7 D0(4) + (1 - w7) (D + (10 - D) 2 w6 / 9).
      {"right, wrong three days later", {{true, 100}, {false, 103}}, 0.636850699, 7.394502741},
      // Same day: S' = S e^(w17 (G - 3 + w18)) S^-w19.
      {"wrong, wrong the same day", {{false, 100}, {false, 100}}, 0.083356717, 8.806304469},
      {"wrong, right the same day", {{false, 100}, {true, 100}}, 0.246689188, 6.402115069},
      // S e^(w17 w18) S^-w19 = 2.2938 is below S: a same-day Good keeps at least S.
      {"right, right the same day", {{true, 100}, {true, 100}}, 2.3065, 2.111214236},
  };
  for (const StepCase& c : cases) {
    FsrsCard card;
    for (const auto& [right, day] : c.answers) fsrsAnswer(card, right, day);
    EXPECT_NEAR(card.stability, c.stability, 1e-8) << c.what;
    EXPECT_NEAR(card.difficulty, c.difficulty, 1e-8) << c.what;
    EXPECT_EQ(card.lastDay, c.answers.back().second) << c.what;
  }
}

TEST(Fsrs, DueAfterTheIntervalFromTheLastAnswerAndAMissTheSameDay) {
  FsrsCard card;
  fsrsAnswer(card, true, 100);
  fsrsAnswer(card, true, 103);
  EXPECT_EQ(fsrsDueDay(card), 117);
  fsrsAnswer(card, false, 110);
  EXPECT_EQ(fsrsDueDay(card), 110);
  fsrsAnswer(card, true, 110);
  EXPECT_GT(fsrsDueDay(card), 110);
}

}  // namespace
}  // namespace pellora::pooltool
