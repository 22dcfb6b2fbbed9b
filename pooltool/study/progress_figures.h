#pragma once
// The figures of an element that progress shows, as text and as JSON: what the answer history
// says of the pool (seen, known, due, each subelement's recent rate), the chance to pass the
// next exam with its range and the misses expected per subelement, from the history where it has
// answers, else from the exams of the log, and how the chance did on the student's own exams.

#include <optional>
#include <string>
#include <vector>

#include "pooltool/study/study_sources.h"

namespace pellora::pooltool {

struct SubelementRate {
  std::string id;   // "T1"
  int answers = 0;  // of the last kRecentAnswers at most
  int rights = 0;
  int examQuestions = 0;      // one per group
  double expectedMisses = 0;  // of those, at the next exam; with the readiness only
};

enum class ReadinessSource { None, History, Exams };

struct ElementFigures {
  const Element* element = nullptr;
  const StudyPool* pool = nullptr;  // nullptr when it is not here
  int runs = 0;
  int exams = 0;
  int historyAnswers = 0;
  int questions = 0;
  int seen = 0;
  int known = 0;
  int due = 0;
  int changed = 0;                          // since the student last answered them
  std::vector<SubelementRate> subelements;  // in pool order
  ReadinessSource source = ReadinessSource::None;
  std::optional<double> readiness;
  double readinessLow = 0;  // the range the fit finds plausible; the point itself from the log
  double readinessHigh = 0;
  Backtest backtest;                 // of the history's practice exams
  std::optional<StudentKind> fit;    // what the history says of this student
  int mostMisses = 0;                // of an exam that still passes
  std::vector<double> groupMiss;     // per group of the pool
  std::vector<int> studyNext;        // the groups most likely missed, most first
  std::vector<int> groupExamMisses;  // per group, in the exams of the log (today's estimate)
};

// `sources` read with the fit.
ElementFigures elementFigures(const StudySources& sources, const Element& element);

// progress --json: {"elements": [...]}, one object per element in the order of kElements, each
// with at least "element", "pool" (its file name, null when it is not here), "questions", "seen",
// "known", "due" and "readiness" (0 to 1, null when nothing tells it); then a line feed.
std::string progressJson(const StudySources& sources);

}  // namespace pellora::pooltool
