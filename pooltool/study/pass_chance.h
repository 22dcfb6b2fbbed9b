#pragma once
// The chance to get one question right at the next exam, from what the answer history says of
// that student and that question. Folded answer by answer, so that what is kept per question
// and per subelement does not grow with the history.
//
// The student is taken to have either known the question all along (knowledge brought to the
// pool, which stays) or to know it only from this program. A miss shows the correct answer,
// which leaves a memory; a right answer strengthens one recalled, and a lucky guess sticks half
// the time, as nothing is shown after it. A memory's stability is that of the question's FSRS-6
// card, and it fades over the days after the answer. A student who does not recall the answer
// guesses one of four. Each answer weighs "known all along" against "learned here" by how likely
// it was under each; how likely the first is to begin with comes from how this student does on
// first sight in the question's subelement.
//
// Students forget in their own way: FSRS-6's default curve and one that falls by the same share
// each day are followed at a few paces, slower and faster, and the answers to questions missed
// before tell which fits this student.

#include <array>

#include "pooltool/study/fsrs.h"

namespace pellora::pooltool {

// A guess among four answers.
inline constexpr double kGuessRight = 0.25;
// A student who knows an answer still slips now and then.
inline constexpr double kSlip = 0.03;
// The ways of forgetting weighed: FSRS-6's curve, then a curve that falls by the same share each
// day, each with time running at 2^(step - kUsualStep) times its own; the default curve at the
// usual step is the usual pace.
inline constexpr int kPaceSteps = 9;
inline constexpr int kUsualStep = 3;
inline constexpr int kPaces = 2 * kPaceSteps;
inline constexpr int kUsualPace = kUsualStep;

using PaceWeights = std::array<double, kPaces>;

// Times are in days, with the time of day as the fraction.

// The calendar day of a time.
int dayOf(double time);

struct QuestionEvidence {
  FsrsCard card;
  double lastTime = 0;
  int answers = 0;
  bool missedBefore = false;
  bool lastRight = false;
  // Log-likelihoods of the answers so far: for a student who knew it all along, and, per pace,
  // for one who knows it only from the answers given here; for the latter, per pace, the chance
  // that a memory was left by the last answer.
  double logKnown = 0;
  PaceWeights logLearned{};
  PaceWeights remembered{};
};

// First answers to the questions of a subelement (or of an element): how many, how many right.
struct FirstSight {
  int answers = 0;
  int rights = 0;
};

// What one student's answers in an element say beyond each question.
struct StudentEvidence {
  FirstSight firstSight;
  PaceWeights logPace{};  // log-likelihood of each pace, from answers to questions missed before
};

// Folds one answer into the question's evidence; a first answer counts on first sight too.
void noteAnswer(QuestionEvidence& question, FirstSight& subelement, StudentEvidence& student,
                double time, bool right);

// The chance of a right first answer in a subelement: its own rate, drawn towards the element's
// where it has few answers, and the element's towards one half; never below a guess.
double firstSightRight(const FirstSight& subelement, const FirstSight& element);

// How much each pace is to be believed (summing to 1).
PaceWeights paceWeights(const StudentEvidence& student);

// The chance to answer the question right at `now`; `question` is nullptr for one never seen.
double rightChance(const QuestionEvidence* question, double firstSightRightChance,
                   const PaceWeights& paces, double now);

}  // namespace pellora::pooltool
