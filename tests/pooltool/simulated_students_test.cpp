// Simulated students whose true chance to pass is known, to judge the pass chance worked out
// from their answers. The students follow a model of their own, unlike the estimate's: a fixed
// threshold per question against an ability that grows as they study elsewhere, memories of
// the program's feedback that fade by half-lives (or, for some, on a power curve), and
// half-lives that grow with each right answer. Each student takes a few exams and practice runs
// over some weeks; the next exam is the one whose chance is judged.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "formats/grade.h"
#include "pooltool/study/pass_chance.h"
#include "pooltool/study/readiness.h"

namespace pellora::pooltool {
namespace {

// Uniform and normal draws from a generator whose sequence the standard fixes, so the figures
// are the same on every machine.
class Draws {
 public:
  explicit Draws(std::uint64_t seed) : engine_(seed) {}
  double uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
  double uniform(double low, double high) { return low + (high - low) * uniform(); }
  int below(int n) { return static_cast<int>(uniform() * n); }
  double normal(double mean, double spread) {
    const double u = std::max(uniform(), 1e-300);
    return mean + spread * std::sqrt(-2 * std::log(u)) * std::cos(2 * M_PI * uniform());
  }
  bool chance(double p) { return uniform() < p; }

 private:
  std::mt19937_64 engine_;
};

// Who is simulated: how many study elsewhere as well, how often one who knows slips, and how
// many sessions they take at most before the exam judged.
struct Population {
  const char* name;
  double studyElsewhere;
  double slip;
  int mostSessions;
  bool powerForgetting = false;  // a memory fades on a power curve instead of by half-lives
};

struct ElementShape {
  const char* name;
  int groups;
  int subelements;
};

struct PoolModel {
  std::vector<int> groupOf;       // per question
  std::vector<int> subelementOf;  // per question
  std::vector<std::vector<int>> groups;
};

PoolModel makePool(const ElementShape& shape, Draws& draws) {
  PoolModel pool;
  pool.groups.resize(static_cast<std::size_t>(shape.groups));
  for (int g = 0; g < shape.groups; ++g) {
    const int size = 10 + draws.below(5);
    for (int i = 0; i < size; ++i) {
      pool.groups[static_cast<std::size_t>(g)].push_back(static_cast<int>(pool.groupOf.size()));
      pool.groupOf.push_back(g);
      pool.subelementOf.push_back(g * shape.subelements / shape.groups);
    }
  }
  return pool;
}

struct SimQuestion {
  double threshold = 0;  // known once the student's ability passes it
  bool traced = false;   // a memory from the program's feedback
  double halfLife = 0;
  double lastSeen = 0;
};

struct Student {
  double slip = 0;
  bool powerForgetting = false;
  double ability = 0;
  double growth = 0;  // per day, from study elsewhere
  std::vector<SimQuestion> questions;

  bool knowsBefore(const SimQuestion& q, double day) const {
    return ability + growth * day > q.threshold;
  }
  double rightChance(const SimQuestion& q, double day) const {
    if (knowsBefore(q, day)) return 1 - slip;
    const double since = day - q.lastSeen;
    const double fading =
        powerForgetting ? 1 / (1 + since / q.halfLife) : std::exp2(-since / q.halfLife);
    const double recall = q.traced ? fading : 0;
    return recall * (1 - slip) + (1 - recall) * 0.25;
  }
};

Student makeStudent(const PoolModel& pool, int subelements, const Population& population,
                    Draws& draws) {
  Student student;
  student.slip = population.slip;
  student.powerForgetting = population.powerForgetting;
  student.ability = draws.normal(0.3, 1.0);
  student.growth = draws.chance(population.studyElsewhere) ? draws.uniform(0, 0.04) : 0;
  std::vector<double> weakness(static_cast<std::size_t>(subelements));
  for (double& w : weakness) w = draws.normal(0, 0.8);
  for (std::size_t q = 0; q < pool.groupOf.size(); ++q) {
    SimQuestion question;
    question.threshold =
        weakness[static_cast<std::size_t>(pool.subelementOf[q])] + draws.normal(0, 1.2);
    student.questions.push_back(question);
  }
  return student;
}

// One answer: drawn from the true chance, then the feedback's effect on memory.
bool answer(Student& student, int q, double day, Draws& draws) {
  SimQuestion& question = student.questions[static_cast<std::size_t>(q)];
  const bool right = draws.chance(student.rightChance(question, day));
  if (!right) {
    // The correct answer is shown; mostly it sticks for a day or two.
    if (draws.chance(0.8)) {
      question.traced = true;
      question.halfLife = std::exp(draws.normal(std::log(3.0), 0.5));
    }
  } else if (question.traced) {
    question.halfLife *= 2 + std::min((day - question.lastSeen) / question.halfLife, 3.0);
  } else if (draws.chance(0.4)) {
    question.traced = true;
    question.halfLife = 1;
  }
  question.lastSeen = day;
  return right;
}

struct Figures {
  double todayError = 0;
  double historyError = 0;
  int students = 0;
};

double passChance(const std::vector<double>& groupMiss) {
  return chanceOfAtMost(groupMiss, mostMissesToPass(static_cast<int>(groupMiss.size())));
}

Figures simulate(const ElementShape& shape, const Population& population, std::uint64_t seed,
                 int students) {
  Draws draws(seed);
  Figures figures;
  for (int s = 0; s < students; ++s) {
    const PoolModel pool = makePool(shape, draws);
    Student student = makeStudent(pool, shape.subelements, population, draws);
    const std::size_t count = pool.groupOf.size();
    std::vector<QuestionEvidence> evidence(count);
    std::vector<FirstSight> bySubelement(static_cast<std::size_t>(shape.subelements));
    StudentEvidence element;
    std::vector<int> examMisses(static_cast<std::size_t>(shape.groups), 0);
    std::vector<int> missedSoFar;
    int exams = 0;
    int resumeAt = 0;
    const auto ask = [&](int q, double day) {
      const bool right = answer(student, q, day, draws);
      const std::size_t at = static_cast<std::size_t>(q);
      noteAnswer(evidence[at], bySubelement[static_cast<std::size_t>(pool.subelementOf[at])],
                 element, day, right);
      if (!right) missedSoFar.push_back(q);
      return right;
    };
    double day = 0;
    const int sessions = 1 + draws.below(population.mostSessions);
    for (int session = 0; session < sessions; ++session) {
      day += draws.uniform(0.3, 6);
      const double kind = draws.uniform();
      if (session == 0 || kind < 0.55) {
        ++exams;
        for (int g = 0; g < shape.groups; ++g) {
          const auto& group = pool.groups[static_cast<std::size_t>(g)];
          const int q =
              group[static_cast<std::size_t>(draws.below(static_cast<int>(group.size())))];
          if (!ask(q, day)) ++examMisses[static_cast<std::size_t>(g)];
          day += 1.0 / 1440;
        }
      } else if (kind < 0.8) {
        // Part of the practice of every question, resumed where the last one stopped.
        const int length = 20 + draws.below(150);
        for (int i = 0; i < length && resumeAt < static_cast<int>(count); ++i, ++resumeAt) {
          ask(resumeAt, day);
          day += 0.5 / 1440;
        }
      } else {
        // A drill of what was missed so far.
        std::vector<int> drill = missedSoFar;
        std::sort(drill.begin(), drill.end());
        drill.erase(std::unique(drill.begin(), drill.end()), drill.end());
        for (const int q : drill) {
          ask(q, day);
          day += 0.5 / 1440;
        }
      }
    }
    const double now = day + draws.uniform(0.5, 5);

    std::vector<double> trueMiss(static_cast<std::size_t>(shape.groups), 0);
    std::vector<double> estimatedMiss(trueMiss.size(), 0);
    std::vector<double> todayMiss(trueMiss.size(), 0);
    const PaceWeights paces = paceWeights(element);
    for (int g = 0; g < shape.groups; ++g) {
      const auto& group = pool.groups[static_cast<std::size_t>(g)];
      for (const int q : group) {
        const std::size_t at = static_cast<std::size_t>(q);
        trueMiss[static_cast<std::size_t>(g)] +=
            1 - student.rightChance(student.questions[at], now);
        const double firstSight = firstSightRight(
            bySubelement[static_cast<std::size_t>(pool.subelementOf[at])], element.firstSight);
        estimatedMiss[static_cast<std::size_t>(g)] +=
            1 - rightChance(&evidence[at], firstSight, paces, now);
      }
      trueMiss[static_cast<std::size_t>(g)] /= static_cast<double>(group.size());
      estimatedMiss[static_cast<std::size_t>(g)] /= static_cast<double>(group.size());
      todayMiss[static_cast<std::size_t>(g)] =
          groupMissRate(examMisses[static_cast<std::size_t>(g)], exams);
    }
    const double truth = passChance(trueMiss);
    figures.todayError += std::abs(passChance(todayMiss) - truth);
    figures.historyError += std::abs(passChance(estimatedMiss) - truth);
    ++figures.students;
  }
  figures.todayError /= figures.students;
  figures.historyError /= figures.students;
  return figures;
}

TEST(SimulatedStudents, PassChanceFromTheHistoryIsWithinATenthOnAverage) {
  const ElementShape shapes[] = {{"Technician", 35, 10}, {"Extra", 50, 10}};
  const Population populations[] = {
      {"usual", 0.5, 0.04, 10},
      {"no study elsewhere", 0, 0.04, 10},
      {"no slips", 0.5, 0, 10},
      {"many sessions", 0.5, 0.04, 20},
      {"forgetting on a power curve", 0.5, 0.04, 10, true},
  };
  for (const ElementShape& shape : shapes) {
    for (const Population& population : populations) {
      const Figures figures = simulate(shape, population, 20261225, 600);
      std::printf(
          "%s, %s: mean absolute error of the pass chance over %d students: %.3f from "
          "the exams of the log, %.3f from the history\n",
          shape.name, population.name, figures.students, figures.todayError, figures.historyError);
      EXPECT_LE(figures.historyError, 0.10) << shape.name << ", " << population.name;
      EXPECT_LT(figures.historyError, figures.todayError) << shape.name << ", " << population.name;
    }
  }
}

}  // namespace
}  // namespace pellora::pooltool
