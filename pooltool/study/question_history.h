#pragma once
// What the answer history says of each question of the pools present, read line by line: per
// question its schedule and its last miss, per subelement its last answers, and, for the report
// that shows the chance to pass, the student's fit. What is kept grows with the pools, not with
// the history.

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pooltool/study/fsrs.h"
#include "pooltool/study/student_fit.h"
#include "pooltool/study/study_pool.h"

namespace pellora::pooltool {

// How many of a subelement's last answers its rate of right answers is taken over.
inline constexpr std::size_t kRecentAnswers = 20;

struct QuestionHistory {
  FsrsCard card;
  double lastTime = 0;  // days, with the time of day as the fraction
  int answers = 0;
  bool lastRight = false;
  std::string lastWrongAnswer;  // as the check compared it
  std::string lastWrongTime;    // YYYY-MM-DDTHH:MM:SS; empty when never missed
  // The last answer under this id to a question the pool no longer holds, as days; nothing
  // when none.
  std::optional<double> answeredBeforeChange;
  // Whether answers to it under another id count: it moved here, and the answers under this id
  // before it came were to another question.
  bool answeredUnderAnotherId = false;
};

struct SubelementHistory {
  std::deque<bool> recent;  // the last answers, right or not, at most kRecentAnswers
};

struct ElementHistory {
  std::vector<QuestionHistory> questions;  // per question of the pool, in pool order
  std::map<std::string, SubelementHistory> subelements;
  std::optional<StudentFit> fit;  // when the history was read to fit
  int answers = 0;                // the lines that count for this pool
  int changedAnswers = 0;         // lines to its ids under questions it no longer holds
};

struct HistoryReading {
  std::array<std::optional<ElementHistory>, std::size(kElements)> elements;  // pools present
  int answers = 0;         // lines that count for a pool present
  int changedAnswers = 0;  // lines to their ids under questions they no longer hold
};

// Reads the history at `path` for the pools present (in the order of kElements), and with
// `fit` fits the student to each element's answers. A history that is not there is an empty
// one; one that cannot be read, lines that are not answers and answers to records changed since
// are said on `err` as warnings.
HistoryReading readQuestionHistory(
    const std::string& path,
    const std::array<std::optional<StudyPool>, std::size(kElements)>& pools, std::ostream& err,
    bool fit = false);

// The calendar day of a time in days.
int dayOf(double time);

// Whether the question is known at `now`: answered right the last time, and recalled with at
// least the desired retention by its schedule.
bool isKnown(const QuestionHistory& question, double now);
// Whether the question changed since the student last answered its id: an answer to its id under
// another text, and none to its text since; not a question that moved here from another id.
bool hasChanged(const QuestionHistory& question);
// Whether the question is seen and due by the end of `today`; a miss is due again the same day.
bool isDue(const QuestionHistory& question, int today);

}  // namespace pellora::pooltool
