#include "pooltool/study/fsrs.h"

#include <algorithm>
#include <cmath>

namespace pellora::pooltool {

namespace {

constexpr double kAgain = 1;
constexpr double kGood = 3;
constexpr double kEasy = 4;
constexpr double kLeastStability = 0.001;

double w(int i) {
  return kFsrsWeights[static_cast<std::size_t>(i)];
}

double decay() {
  return -w(20);
}

// R = 0.9 at t = S, whatever the desired retention. Worked out once: every answer needs it.
double factor() {
  static const double kFactor = std::pow(0.9, 1 / decay()) - 1;
  return kFactor;
}

double initialDifficulty(double grade) {
  return w(4) - std::exp(w(5) * (grade - 1)) + 1;
}

double clampedDifficulty(double difficulty) {
  return std::clamp(difficulty, 1.0, 10.0);
}

double nextDifficulty(double difficulty, double grade) {
  const double damped = difficulty + (10 - difficulty) * (-w(6) * (grade - 3)) / 9;
  // Mean reversion towards the difficulty of a first Easy, unclamped as published.
  return clampedDifficulty(w(7) * initialDifficulty(kEasy) + (1 - w(7)) * damped);
}

double stabilityAfterRight(double s, double d, double r) {
  return s * (1 + std::exp(w(8)) * (11 - d) * std::pow(s, -w(9)) * (std::exp(w(10) * (1 - r)) - 1));
}

double stabilityAfterWrong(double s, double d, double r) {
  const double forgotten =
      w(11) * std::pow(d, -w(12)) * (std::pow(s + 1, w(13)) - 1) * std::exp(w(14) * (1 - r));
  return std::min(forgotten, s / std::exp(w(17) * w(18)));
}

double sameDayStability(double s, double grade) {
  const double next = s * std::exp(w(17) * (grade - 3 + w(18))) * std::pow(s, -w(19));
  return grade >= kGood ? std::max(next, s) : next;
}

}  // namespace

double fsrsRecall(double stability, double elapsedDays) {
  return std::pow(1 + factor() * std::max(elapsedDays, 0.0) / stability, decay());
}

int fsrsInterval(double stability) {
  const double days = stability / factor() * (std::pow(kDesiredRetention, 1 / decay()) - 1);
  return std::max(1, static_cast<int>(std::lround(days)));
}

void fsrsAnswer(FsrsCard& card, bool right, int day) {
  const double grade = right ? kGood : kAgain;
  card.relearning = !right;
  if (!card.reviewed) {
    card.reviewed = true;
    card.stability = w(static_cast<int>(grade) - 1);
    card.difficulty = clampedDifficulty(initialDifficulty(grade));
    card.lastDay = day;
    return;
  }
  const int elapsed = std::max(day - card.lastDay, 0);
  const double s = card.stability;
  const double d = card.difficulty;
  double next = 0;
  if (elapsed == 0) {
    next = sameDayStability(s, grade);
  } else {
    const double r = fsrsRecall(s, elapsed);
    next = right ? stabilityAfterRight(s, d, r) : stabilityAfterWrong(s, d, r);
  }
  card.stability = std::max(next, kLeastStability);
  card.difficulty = nextDifficulty(d, grade);
  card.lastDay = std::max(day, card.lastDay);
}

}  // namespace pellora::pooltool
