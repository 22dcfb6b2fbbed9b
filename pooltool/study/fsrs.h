#pragma once
// The schedule of one question: FSRS-6 with two grades (right is Good, wrong is Again) and its
// published default parameters, for a desired retention of 0.9.
//
// No learning steps of minutes: every answer, the first included, is a review, and a second
// answer on the same calendar day takes the same-day stability rule. A miss is relearned the same
// day: it is due again at once, until answered right.

#include <array>

namespace pellora::pooltool {

inline constexpr std::array<double, 21> kFsrsWeights{
    0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
    1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
inline constexpr double kDesiredRetention = 0.9;

struct FsrsCard {
  bool reviewed = false;    // false until the first answer
  double stability = 0;     // days until the recall chance falls to 0.9
  double difficulty = 0;    // 1 to 10
  int lastDay = 0;          // the calendar day of the last answer
  bool relearning = false;  // the last answer was wrong
};

// The chance to recall after `elapsedDays` at `stability`: (1 + F t / S)^d.
double fsrsRecall(double stability, double elapsedDays);

// Whole days until the recall chance falls to the desired retention, at least 1.
int fsrsInterval(double stability);

// The card after an answer given on calendar day `day` (not before the last one).
void fsrsAnswer(FsrsCard& card, bool right, int day);

// The calendar day the card is due again: the day of a miss itself.
inline int fsrsDueDay(const FsrsCard& card) {
  return card.relearning ? card.lastDay : card.lastDay + fsrsInterval(card.stability);
}

}  // namespace pellora::pooltool
