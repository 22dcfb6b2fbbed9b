#pragma once
// The figures of an element that progress shows, as text and as JSON: what the answer history
// says of the pool (seen, known, due, each subelement's recent rate) and the chance to pass the
// next exam, from the history where it has answers, else from the exams of the log.

#include <optional>
#include <string>
#include <vector>

#include "pooltool/study/study_sources.h"

namespace pellora::pooltool {

struct SubelementRate {
  std::string id;   // "T1"
  int answers = 0;  // of the last kRecentAnswers at most
  int rights = 0;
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
  std::vector<SubelementRate> subelements;  // in pool order
  ReadinessSource source = ReadinessSource::None;
  std::optional<double> readiness;
  int mostMisses = 0;                // of an exam that still passes
  std::vector<double> groupMiss;     // per group of the pool
  std::vector<int> studyNext;        // the groups most likely missed, most first
  std::vector<int> groupExamMisses;  // per group, in the exams of the log (today's estimate)
};

ElementFigures elementFigures(const StudySources& sources, const Element& element);

}  // namespace pellora::pooltool
