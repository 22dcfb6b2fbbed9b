#pragma once
// What the study commands read: the runs of the log, the pools present, and for each run its
// element and whether it was an exam.

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pooltool/log_records.h"
#include "pooltool/study_pool.h"
#include "pooltool/study_runs.h"

namespace pellora::pooltool {

inline constexpr std::string_view kLogFile = "pellora.log";

struct StudySources {
  std::string logName;
  LogReading log;
  std::array<std::optional<StudyPool>, std::size(kElements)> pools;  // in the order of kElements
  std::vector<const Element*> runElement;  // per run; nullptr when not known
  std::vector<bool> runIsExam;             // per run

  // The index of `element` in kElements.
  static std::size_t slot(const Element& element);
  const StudyPool* poolOf(const Element& element) const;
  // The runs of an element, in the order of the log.
  std::vector<int> runsOf(const Element& element) const;
};

struct PoolToRead {
  const Element* element;
  std::string name;
};

// Reads the pools, then the log. A pool that cannot be read is named and left out; a log that
// cannot be read is an error: its message goes to `err` and nothing comes back. Warnings of the
// log go to `err` as well.
std::optional<StudySources> readStudySources(const std::string& logName,
                                             const std::vector<PoolToRead>& pools,
                                             std::ostream& err);

// The three pools of `dir` that are present.
std::vector<PoolToRead> poolsInDirectory(const std::string& dir);

// For progress and review: the pools of DIR, the command's one name (default: the current
// directory), and its log or the one --log names. Nothing when there is nothing to show: a log
// that cannot be read (said on `err`, and `status` is the tool's trouble) or one without a run
// (said on `out`).
std::optional<StudySources> readDirectorySources(const std::vector<std::string>& names,
                                                 const std::string* logOption, std::ostream& out,
                                                 std::ostream& err, int& status);

// The last `count` of `runs`.
std::vector<int> lastOf(const std::vector<int>& runs, int count);

}  // namespace pellora::pooltool
