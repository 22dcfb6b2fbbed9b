// The chance of one right answer and the fit of a student to the answers, in-process: what a
// miss teaches, what the fit tells of students who learn more or less from feedback, the range,
// and the backtest on the student's own practice exams.

#include "pooltool/study/recall_chance.h"

#include <gtest/gtest.h>

#include <vector>

#include "formats/grade.h"
#include "pooltool/study/student_fit.h"

namespace pellora::pooltool {
namespace {

TEST(RecallChance, FirstSightRateIsDrawnTowardsTheElementsAndNeverBelowAGuess) {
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

// A miss shows the answer, which is taken in only with the student's chance: just after it the
// chance is below that of one who knows, and it fades over the days.
TEST(RecallChance, AMissIsNotTakenToTeachTheAnswerForGood) {
  const float odds = knownOddsOf(0.5);
  for (int kind = 0; kind < kStudentKinds; ++kind) {
    QuestionTrace trace;
    KindChances happened;
    noteAnswer(trace, 1000, false, odds, happened);
    const StudentKind student = studentKind(kind);
    const double atOnce = rightChance(trace, kind, odds, 0.5, 1000);
    // Missed, it was hardly known all along: near what the feedback teaches.
    EXPECT_NEAR(atOnce, student.teach * (1 - student.slip) + (1 - student.teach) * kGuessRight,
                0.07)
        << kind;
    EXPECT_LT(atOnce, 1 - student.slip) << kind;
    EXPECT_GT(atOnce, rightChance(trace, kind, odds, 0.5, 1007)) << kind;
    EXPECT_GT(rightChance(trace, kind, odds, 0.5, 1007), rightChance(trace, kind, odds, 0.5, 1060))
        << kind;
  }
  QuestionTrace unseen;
  EXPECT_DOUBLE_EQ(rightChance(unseen, 0, odds, 0.6, 1000), 0.6);
}

// One group per question, all in one subelement.
FitShape singleQuestionGroups(int groups) {
  FitShape shape;
  for (int g = 0; g < groups; ++g) {
    shape.groupOf.push_back(g);
    shape.subelementOf.push_back(0);
    shape.groups.push_back({g});
  }
  shape.subelements = 1;
  shape.mostMisses = mostMissesToPass(groups);
  return shape;
}

// Two students alike but for what follows each miss: the next answer to the missed question, a
// day on, is right always, or one time in four.
TEST(StudentFit, AStudentWhoLearnsLessFromFeedbackGetsTheLowerChance) {
  struct Student {
    int rightAfterMissOf4;
    double chance = 0;
    StudentKind fit{};
  };
  std::vector<Student> students = {{4}, {1}};
  for (Student& student : students) {
    StudentFit fit(singleQuestionGroups(35));
    double day = 1000;
    for (int round = 0; round < 4; ++round) {
      // Four in five questions missed in each round, and answered again the next day.
      for (int q = 0; q < 35; ++q) fit.note(q, day + q / 1440.0, q % 5 == 0, false);
      for (int q = 0; q < 35; ++q) {
        const bool right = q % 5 == 0 || (q / 5 + round) % 4 < student.rightAfterMissOf4;
        fit.note(q, day + 1 + q / 1440.0, right, false);
      }
      day += 3;
    }
    student.chance = fit.estimate(day).chance;
    student.fit = fit.fitted();
  }
  EXPECT_LT(students[1].chance, students[0].chance);
  EXPECT_LT(students[1].fit.teach, students[0].fit.teach);
}

// Two students who answer every question once a day for 30 days: one misses each about one
// time in thirty, the other about one time in six, spread over the days, right before and after.
// Only the second is taken to know the answers half: a slip above the usual ones.
TEST(StudentFit, AStudentRightOnlyMostOfTheTimeIsFittedTheLargerSlip) {
  struct Student {
    int missOneIn;
    StudentKind fit{};
  };
  std::vector<Student> students = {{30}, {6}};
  for (Student& student : students) {
    StudentFit fit(singleQuestionGroups(35));
    for (int day = 0; day < 30; ++day) {
      for (int q = 0; q < 35; ++q) {
        fit.note(q, 1000 + day + q / 1440.0, (q * 7 + day) % student.missOneIn != 0, false);
      }
    }
    student.fit = fit.fitted();
  }
  EXPECT_LT(students[0].fit.slip, 0.07F);
  EXPECT_GT(students[1].fit.slip, 0.07F);
}

TEST(StudentFit, TheBacktestTakesTheChanceBeforeEachWholePracticeExam) {
  // Three groups of one question: no miss passes (a miss grades 66).
  StudentFit fit(singleQuestionGroups(3));
  ASSERT_EQ(mostMissesToPass(3), 0);
  // Before any answer each question is right at one half: 0.5^3 to pass. Passed.
  for (int q = 0; q < 3; ++q) fit.note(q, 1000 + q / 1440.0, true, true);
  // Not whole: one cut short by a run of all questions, one that starts at a later group, one
  // whose group does not come after the one before, which starts another.
  fit.note(0, 1001, true, true);
  fit.note(1, 1001.001, false, false);
  fit.note(2, 1001.002, true, true);
  fit.note(1, 1001.003, true, true);
  fit.note(0, 1001.004, true, true);
  fit.note(2, 1001.005, true, true);
  fit.endExam();
  EXPECT_EQ(fit.backtest().exams, 1);
  const PassEstimate before = fit.estimate(1002);
  // Whole and failed; it counts once ended.
  for (int q = 0; q < 3; ++q) fit.note(q, 1002 + q / 1440.0, q != 1, true);
  EXPECT_EQ(fit.backtest().exams, 1);
  fit.endExam();
  const Backtest& backtest = fit.backtest();
  EXPECT_EQ(backtest.exams, 2);
  EXPECT_EQ(backtest.passed, 1);
  const double second = backtest.chances - 0.125;
  // The most likely kind's chance, near the mean over the kinds.
  EXPECT_NEAR(second, before.chance, 0.05);
  EXPECT_GT(second, 0.125);
  EXPECT_NEAR(backtest.squaredErrors, (1 - 0.125) * (1 - 0.125) + second * second, 1e-9);
}

TEST(StudentFit, TheRangeHoldsTheChance) {
  for (const int rounds : {0, 1, 5}) {
    StudentFit fit(singleQuestionGroups(35));
    for (int round = 0; round < rounds; ++round) {
      for (int q = 0; q < 35; ++q) {
        fit.note(q, 1000 + round + q / 1440.0, (q + round) % 3 != 0, true);
      }
    }
    const PassEstimate estimate = fit.estimate(1000 + rounds + 1);
    EXPECT_LE(estimate.low, estimate.chance) << rounds;
    EXPECT_GE(estimate.high, estimate.chance) << rounds;
    EXPECT_GE(estimate.low, 0) << rounds;
    EXPECT_LE(estimate.high, 1) << rounds;
  }
}

}  // namespace
}  // namespace pellora::pooltool
