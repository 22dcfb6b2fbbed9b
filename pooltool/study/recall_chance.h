#pragma once
// The chance to answer one question right, from what the answers to it say, for each of a small
// grid of students: those who differ in how often the feedback of a miss teaches the answer,
// how much a right answer strengthens a memory, how fast memories fade, and how often they slip.
// The student's own answers later say which of them this student is (student_fit.h).
//
// A question is either known all along (knowledge brought to the pool, which stays) or known
// only from the answers here. The shown answer of a miss is taken in only with the student's
// chance; a right answer is recalled or guessed, and a right guess sticks now and then. A memory
// of stability S fades after t days as 1 / (1 + t / (pace S)), and a right recall makes it
// the more stable the more it had faded. A student who does not recall the answer guesses one
// of four.
//
// Every student of the grid is followed in one walk over the answers, side by side, so that the
// cost of the fit is one pass over the history.

#include <array>

namespace pellora::pooltool {

// A guess among four answers.
inline constexpr double kGuessRight = 0.25;

struct StudentKind {
  float teach;  // the chance that the feedback of a miss leaves a memory
  float gain;   // how much a right recall adds to a memory's stability
  float pace;   // how many times as long as usual a memory lasts
  float slip;   // the chance that one who knows answers wrong
};

inline constexpr int kStudentKinds = 54;

// The grid, and each kind's log prior: the usual student is believed most, each step away less.
StudentKind studentKind(int kind);
const std::array<double, kStudentKinds>& studentKindLogPrior();

using KindChances = std::array<float, kStudentKinds>;

// What the answers to one question so far leave, for each kind of student. Times are days, with
// the time of day as the fraction.
struct QuestionTrace {
  KindChances memory{};     // the chance that a memory from here is there
  KindChances stability{};  // its stability in days, at the usual pace
  // How much likelier the answers are for one who knew the question all along than for one who
  // learned it here.
  KindChances knownRatio{};
  double lastTime = 0;
  int answers = 0;
};

// Folds an answer at `time` into the trace. `knownOdds` is the odds, before any answer, that the
// question was known all along; `happened` gets, per kind, the chance that kind gave to what the
// answer was.
void noteAnswer(QuestionTrace& trace, double time, bool right, float knownOdds,
                KindChances& happened);

// The chance that a student of kind `kind` answers the question right at `now`; for a question
// never answered, `firstSightRight`.
double rightChance(const QuestionTrace& trace, int kind, float knownOdds, double firstSightRight,
                   double now);

// The odds of "known all along" from the chance of a right answer on first sight: those who do
// not know guess, those who know slip at the usual rate.
float knownOddsOf(double firstSightRight);

}  // namespace pellora::pooltool
