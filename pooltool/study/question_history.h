#pragma once
// What the answer history says of each question of the pools present, read line by line: per
// question its evidence and schedule, per subelement its first sights and its last answers, per
// element what tells the student's pace of forgetting. What is kept grows with the pools, not
// with the history.

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pooltool/study/pass_chance.h"
#include "pooltool/study/study_pool.h"

namespace pellora::pooltool {

// How many of a subelement's last answers its rate of right answers is taken over.
inline constexpr std::size_t kRecentAnswers = 20;

struct QuestionHistory {
  QuestionEvidence evidence;
  std::string lastWrongAnswer;  // as the check compared it
  std::string lastWrongTime;    // YYYY-MM-DDTHH:MM:SS; empty when never missed
};

struct SubelementHistory {
  FirstSight firstSight;
  std::deque<bool> recent;  // the last answers, right or not, at most kRecentAnswers
};

struct ElementHistory {
  std::vector<QuestionHistory> questions;  // per question of the pool, in pool order
  std::map<std::string, SubelementHistory> subelements;
  StudentEvidence student;
  int answers = 0;  // the lines that count for this pool
};

struct HistoryReading {
  std::array<std::optional<ElementHistory>, std::size(kElements)> elements;  // pools present
  int answers = 0;  // lines that count for a pool present
};

// Reads the history at `path` for the pools present (in the order of kElements). A history that
// is not there is an empty one; one that cannot be read, lines that are not answers and answers
// to records changed since are said on `err` as warnings.
HistoryReading readQuestionHistory(
    const std::string& path,
    const std::array<std::optional<StudyPool>, std::size(kElements)>& pools, std::ostream& err);

// Whether the question is known at `now`: answered right the last time, and recalled with a
// chance of at least 0.9 by its schedule.
bool isKnown(const QuestionHistory& question, double now);
// Whether the question is seen and due by `today`.
bool isDue(const QuestionHistory& question, int today);

// The chance to answer each question of the pool right at `now`, in pool order.
std::vector<double> rightChances(const StudyPool& pool, const ElementHistory& history, double now);

}  // namespace pellora::pooltool
