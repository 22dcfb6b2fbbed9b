#include "pooltool/study/pass_chance.h"

#include <algorithm>
#include <cmath>

namespace pellora::pooltool {

namespace {

// How many answers the rate drawn towards weighs, as if answered at that rate.
constexpr double kSubelementPull = 4;
constexpr double kElementPull = 2;
constexpr double kNothingKnown = 0.5;
// A right guess, with nothing shown after it, is remembered this often.
constexpr double kGuessSticks = 0.5;
// Until answers tell otherwise the usual pace is believed most, each step away less.
constexpr double kPaceSpread = 2.5;

// A curve of the second kind is believed half as much as the default one to begin with.
constexpr double kOtherCurveDoubt = 0.6931471805599453;  // ln 2

// The chance to recall, at `pace`, a memory of `stability` after `elapsed` days.
double recallAt(int pace, double stability, double elapsed) {
  const double time = elapsed * std::exp2(pace % kPaceSteps - kUsualStep);
  if (pace < kPaceSteps) return fsrsRecall(stability, time);
  return std::pow(0.9, time / stability);
}

// The chance of a right answer from a memory of recall chance `recall`.
double fromMemory(double recall) {
  return recall * (1 - kSlip) + (1 - recall) * kGuessRight;
}

double logOf(double chance, bool right) {
  return std::log(std::max(right ? chance : 1 - chance, 1e-12));
}

}  // namespace

int dayOf(double time) {
  return static_cast<int>(std::floor(time));
}

void noteAnswer(QuestionEvidence& question, FirstSight& subelement, StudentEvidence& student,
                double time, bool right) {
  if (question.answers == 0) {
    for (FirstSight* tally : {&subelement, &student.firstSight}) {
      ++tally->answers;
      if (right) ++tally->rights;
    }
  }
  const double elapsed = std::max(time - question.lastTime, 0.0);
  for (int pace = 0; pace < kPaces; ++pace) {
    const std::size_t at = static_cast<std::size_t>(pace);
    const double memory = question.remembered[at];
    const double recall =
        question.answers == 0 ? 0 : memory * recallAt(pace, question.card.stability, elapsed);
    // A right answer is recalled or guessed; a wrong one leaves the shown answer in memory.
    const double recalledRight = recall * (1 - kSlip);
    const double guessedRight = (1 - recall) * kGuessRight;
    const double chance = right ? recalledRight + guessedRight : 1 - recalledRight - guessedRight;
    const double log = std::log(std::max(chance, 1e-12));
    question.logLearned[at] += log;
    // A question missed before was not known all along: its answer tells the pace alone.
    if (question.missedBefore) student.logPace[at] += log;
    question.remembered[at] =
        right ? (recalledRight + guessedRight * kGuessSticks) / std::max(chance, 1e-12) : 1;
  }
  question.logKnown += logOf(1 - kSlip, right);
  fsrsAnswer(question.card, right, dayOf(time));
  question.lastTime = std::max(time, question.lastTime);
  ++question.answers;
  if (!right) question.missedBefore = true;
  question.lastRight = right;
}

double firstSightRight(const FirstSight& subelement, const FirstSight& element) {
  const double elementRate =
      (element.rights + kElementPull * kNothingKnown) / (element.answers + kElementPull);
  const double rate =
      (subelement.rights + kSubelementPull * elementRate) / (subelement.answers + kSubelementPull);
  return std::max(rate, kGuessRight);
}

PaceWeights paceWeights(const StudentEvidence& student) {
  PaceWeights weights{};
  double most = -1e300;
  for (int pace = 0; pace < kPaces; ++pace) {
    const double away = (pace % kPaceSteps - kUsualStep) / kPaceSpread;
    weights[static_cast<std::size_t>(pace)] = student.logPace[static_cast<std::size_t>(pace)] -
                                              away * away / 2 -
                                              (pace < kPaceSteps ? 0 : kOtherCurveDoubt);
    most = std::max(most, weights[static_cast<std::size_t>(pace)]);
  }
  double sum = 0;
  for (double& weight : weights) sum += weight = std::exp(weight - most);
  for (double& weight : weights) weight /= sum;
  return weights;
}

double rightChance(const QuestionEvidence* question, double firstSightRightChance,
                   const PaceWeights& paces, double now) {
  if (!question || question->answers == 0) return firstSightRightChance;
  // The share of students who know on first sight, from the share who answer right then.
  const double known =
      std::clamp((firstSightRightChance - kGuessRight) / (1 - kSlip - kGuessRight), 1e-9, 1 - 1e-9);
  double chance = 0;
  for (int pace = 0; pace < kPaces; ++pace) {
    // The chance of "known all along" given the answers, on the log scale so that a long
    // history does not underflow.
    const double a = std::log(known) + question->logKnown;
    const double b = std::log(1 - known) + question->logLearned[static_cast<std::size_t>(pace)];
    const double knownAllAlong = 1 / (1 + std::exp(std::clamp(b - a, -700.0, 700.0)));
    const double elapsed = std::max(now - question->lastTime, 0.0);
    const double recall = question->remembered[static_cast<std::size_t>(pace)] *
                          recallAt(pace, question->card.stability, elapsed);
    chance += paces[static_cast<std::size_t>(pace)] *
              (knownAllAlong * (1 - kSlip) + (1 - knownAllAlong) * fromMemory(recall));
  }
  return chance;
}

}  // namespace pellora::pooltool
