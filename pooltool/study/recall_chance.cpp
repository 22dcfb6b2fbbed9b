#include "pooltool/study/recall_chance.h"

#include <algorithm>
#include <cmath>

namespace pellora::pooltool {

namespace {

constexpr std::array<float, 3> kTeach{0.12F, 0.4F, 0.8F};
constexpr std::array<float, 2> kGain{2.0F, 6.0F};
// The gains of a student who knows answers only half (the last slip below): a recall that is
// right only most of the time makes a memory less lasting; with the usual gains a long history
// of such answers would be taken to keep what is only half known.
constexpr std::array<float, 2> kHalfKnownGain{1.0F, 3.0F};
constexpr std::array<float, 3> kPace{0.35F, 1.6F, 7.0F};
// The third slip stands for answers only half known: right most of the time but not reliably,
// which neither "known" nor "guessed" describes. Believed rarer, so that a few tired sessions
// do not make a student one.
constexpr std::array<float, 3> kSlip{0.02F, 0.07F, 0.15F};
constexpr std::array<double, 3> kSlipLogPrior{0, 0, -2.5};
static_assert(kTeach.size() * kGain.size() * kPace.size() * kSlip.size() == kStudentKinds);
// The usual student, by index in each list; the two gains and the first two slips are believed
// alike.
constexpr int kUsualTeach = 1;
constexpr int kUsualPace = 1;

constexpr float kUsualSlip = 0.04F;
// The stability of a memory the feedback of a miss leaves, in days at the usual pace.
constexpr float kFirstStability = 1.0F;
// What a miss leaves of the stability a memory had.
constexpr float kKeptAfterMiss = 0.5F;
// A right guess, after which nothing is shown, sticks this share of as often as a shown answer.
constexpr float kGuessSticks = 0.5F;
// Ratios beyond these say "sure" already; kept finite.
constexpr float kMostRatio = 1e20F;
constexpr float kLeastRatio = 1e-20F;
constexpr float kLeastChance = 1e-4F;

// Each parameter of the grid as a list over the kinds, so that the walk reads them in order.
struct Grid {
  KindChances teach{};
  KindChances gain{};
  KindChances pace{};
  KindChances slip{};
  std::array<double, kStudentKinds> logPrior{};
};

constexpr Grid makeGrid() {
  Grid grid;
  std::size_t at = 0;
  for (std::size_t t = 0; t < kTeach.size(); ++t) {
    for (std::size_t g = 0; g < kGain.size(); ++g) {
      for (std::size_t p = 0; p < kPace.size(); ++p) {
        for (std::size_t s = 0; s < kSlip.size(); ++s) {
          grid.teach[at] = kTeach[t];
          grid.gain[at] = s + 1 == kSlip.size() ? kHalfKnownGain[g] : kGain[g];
          grid.pace[at] = kPace[p];
          grid.slip[at] = kSlip[s];
          // A step away from the usual costs one standard deviation of the prior.
          const double teachSteps = static_cast<double>(t) - kUsualTeach;
          const double paceSteps = static_cast<double>(p) - kUsualPace;
          grid.logPrior[at] =
              -(teachSteps * teachSteps + paceSteps * paceSteps) / 2 + kSlipLogPrior[s];
          ++at;
        }
      }
    }
  }
  return grid;
}

constexpr Grid kGrid = makeGrid();

// What is left of a memory `elapsed` days on at a kind's pace.
float fading(float elapsed, float stability, float pace) {
  return 1 / (1 + elapsed / (pace * stability));
}

struct AnswerChance {
  float learnedRight;  // from what is recalled, or a guess
  float right;         // with the chance that it is known, where only a slip misses
};

// The chance of a right answer from a kind whose slip is `slip`, with `recall` of its memory
// left and the odds `knownOdds` that the answer is known.
AnswerChance answerChance(float recall, float slip, float knownOdds) {
  const float learnedRight = recall * (1 - slip) + (1 - recall) * static_cast<float>(kGuessRight);
  const float known = knownOdds / (1 + knownOdds);
  return {learnedRight, known * (1 - slip) + (1 - known) * learnedRight};
}

// One answer for every kind at once: `right` is the same for all of them, so that the compiler
// runs the loop over several kinds at a time.
template <bool right>
void noteEvery(QuestionTrace& trace, float elapsed, float knownOdds, KindChances& happened) {
  for (std::size_t k = 0; k < kStudentKinds; ++k) {
    const float slip = kGrid.slip[k];
    const float left = fading(elapsed, trace.stability[k], kGrid.pace[k]);
    const float recall = trace.memory[k] * left;
    const auto [learnedRight, rightChance] =
        answerChance(recall, slip, knownOdds * trace.knownRatio[k]);
    const float knownRight = 1 - slip;
    happened[k] = std::max(right ? rightChance : 1 - rightChance, kLeastChance);
    const float learnedHappened = 1 / (right ? learnedRight : 1 - learnedRight);
    const float ratio = trace.knownRatio[k] * (right ? knownRight : slip) * learnedHappened;
    trace.knownRatio[k] = std::min(std::max(ratio, kLeastRatio), kMostRatio);
    if (right) {
      // Recalled or guessed; a right guess sticks now and then.
      const float recalled = recall * (1 - slip) * learnedHappened;
      const float sticks = kGrid.teach[k] * kGuessSticks;
      const float memory = recalled + (1 - recalled) * sticks;
      // A recall strengthens the memory the more, the more it had faded.
      const float grown = trace.stability[k] * (1 + kGrid.gain[k] * (1.2F - left));
      const float stability = (recalled * grown + (1 - recalled) * sticks * kFirstStability) /
                              std::max(memory, kLeastChance);
      trace.memory[k] = memory;
      trace.stability[k] = std::max(stability, kFirstStability);
    } else {
      // The feedback shows the answer, which is taken in with the kind's chance.
      trace.memory[k] = kGrid.teach[k];
      trace.stability[k] = std::max(kFirstStability, trace.stability[k] * kKeptAfterMiss);
    }
  }
}

}  // namespace

StudentKind studentKind(int kind) {
  const std::size_t k = static_cast<std::size_t>(kind);
  return {kGrid.teach[k], kGrid.gain[k], kGrid.pace[k], kGrid.slip[k]};
}

const std::array<double, kStudentKinds>& studentKindLogPrior() {
  return kGrid.logPrior;
}

float knownOddsOf(double firstSightRight) {
  const double known =
      std::clamp((firstSightRight - kGuessRight) / (1 - kUsualSlip - kGuessRight), 1e-4, 1 - 1e-4);
  return static_cast<float>(known / (1 - known));
}

void noteAnswer(QuestionTrace& trace, double time, bool right, float knownOdds,
                KindChances& happened) {
  if (trace.answers == 0) {
    trace.stability.fill(kFirstStability);
    trace.knownRatio.fill(1);
  }
  const float elapsed = static_cast<float>(std::max(time - trace.lastTime, 0.0));
  if (right) {
    noteEvery<true>(trace, elapsed, knownOdds, happened);
  } else {
    noteEvery<false>(trace, elapsed, knownOdds, happened);
  }
  trace.lastTime = std::max(time, trace.lastTime);
  ++trace.answers;
}

double rightChance(const QuestionTrace& trace, int kind, float knownOdds, double firstSightRight,
                   double now) {
  if (trace.answers == 0) return firstSightRight;
  const std::size_t k = static_cast<std::size_t>(kind);
  const float elapsed = static_cast<float>(std::max(now - trace.lastTime, 0.0));
  const float recall = trace.memory[k] * fading(elapsed, trace.stability[k], kGrid.pace[k]);
  return answerChance(recall, kGrid.slip[k], knownOdds * trace.knownRatio[k]).right;
}

}  // namespace pellora::pooltool
