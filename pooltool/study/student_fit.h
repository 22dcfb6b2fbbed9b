#pragma once
// One student's answers in one element, walked in time order: which kind of student of the grid
// (recall_chance.h) predicts each answer best from the answers before it, the chance to pass an
// exam taken now with how sure that is, and how the chance did on the student's own practice
// exams, each as it stood just before the exam began.

#include <vector>

#include "pooltool/study/recall_chance.h"

namespace pellora::pooltool {

// The groups and subelements of a pool as the fit needs them.
struct FitShape {
  std::vector<int> groupOf;       // per question; -1 before the first group
  std::vector<int> subelementOf;  // per question, an index into the subelements
  std::vector<std::vector<int>> groups;
  int subelements = 0;
  int mostMisses = 0;  // of an exam that still passes
};

// First answers to the questions of a subelement (or of an element): how many, how many right.
struct FirstSight {
  int answers = 0;
  int rights = 0;
};

// The chance of a right first answer in a subelement: its own rate, drawn towards the element's
// where it has few answers, and the element's towards one half; never below a guess.
double firstSightRight(const FirstSight& subelement, const FirstSight& element);

// The whole practice exams of the history: how many, how many passed, the sum of the chances
// beforehand and of their squared distances from the outcome (1 passed, 0 not).
struct Backtest {
  int exams = 0;
  int passed = 0;
  double chances = 0;
  double squaredErrors = 0;
};

struct PassEstimate {
  double chance = 0;
  double low = 0;  // the range the fit finds plausible, around the chance
  double high = 0;
  std::vector<double> groupMiss;  // per group, the chance to miss its question
};

class StudentFit {
 public:
  explicit StudentFit(FitShape shape);

  // One answer, in the order of the history. Exam answers of one group after another make a
  // practice exam; any other answer, or one to a group not after the last, ends it.
  void note(int question, double time, bool right, bool exam);
  // Ends the practice exam under way: a line of another element or the end of the history.
  void endExam();

  PassEstimate estimate(double now) const;
  const Backtest& backtest() const { return backtest_; }
  // The fitted parameters, each its mean over the kinds of student as the answers weigh them.
  StudentKind fitted() const;
  int answers() const { return answers_; }

 private:
  double firstSightOf(int question) const;
  void foldPending();
  // Per kind, its log prior and the log likelihood of every answer so far.
  std::vector<double> logWeights() const;
  int mostLikelyKind() const;
  std::vector<double> groupMissWith(int kind, double now) const;

  FitShape shape_;
  std::vector<QuestionTrace> traces_;
  std::vector<FirstSight> subelementSights_;
  FirstSight elementSight_;
  std::vector<double> logLikelihood_;
  KindChances pending_{};
  int pendingAnswers_ = 0;
  int answers_ = 0;
  // The practice exam under way, and what its answers changed, so that the chance as it stood
  // before it is worked out only for an exam that turns out whole.
  struct Before {
    int question;
    float memory, stability, knownRatio;  // of the exam's kind of student
    double lastTime;
    int answers;
  };
  void restoreBefore();
  bool inExam_ = false;
  int examGroup_ = -1;
  int examAnswers_ = 0;
  int examMisses_ = 0;
  int examKind_ = 0;
  double examStart_ = 0;
  std::vector<Before> examBefore_;
  std::vector<FirstSight> examSights_;
  FirstSight examElementSight_;
  Backtest backtest_;
};

}  // namespace pellora::pooltool
