#pragma once
// A pool's questions as the exports write them: in pool order, each field in UTF-8.

#include <array>
#include <string>
#include <vector>

#include "formats/pool_file.h"
#include "pooltool/study/study_pool.h"

namespace pellora::pooltool {

struct ExportQuestion {
  std::string id;          // "T1A01"
  std::string subelement;  // "T1", from the id
  std::string group;       // "T1A", from the id
  std::string question;    // the text from the question line's character 9
  std::array<std::string, kAnswersPerQuestion> answers;
  std::string key;                   // as the pool has it: one of A to D, or whatever stands there
  std::vector<std::string> figures;  // the figures the question cites ("T-1"), each once
};

// Every question of `pool`, its texts turned from code page 437 into UTF-8 as the screen shows
// them (a control byte as its glyph, so that no tab, line end or quote of a format can come
// from the pool).
std::vector<ExportQuestion> exportQuestions(const StudyPool& pool);

// The answer the key names; nullptr when it names none of A to D.
const std::string* keyAnswer(const ExportQuestion& question);

}  // namespace pellora::pooltool
