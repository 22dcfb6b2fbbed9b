#pragma once
// What the study commands read: the runs of the log, the pools present, and for each run its
// element and whether it was an exam.

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "formats/log_record.h"
#include "pooltool/study/log_summary.h"
#include "pooltool/study/question_history.h"
#include "pooltool/study/study_pool.h"
#include "pooltool/study/study_runs.h"
#include "pooltool/user_state.h"

namespace pellora::pooltool {

struct StudySources {
  std::string logName;
  LogSummary log;  // its runs, each placed in its element and told an exam or not
  std::array<std::optional<StudyPool>, std::size(kElements)> pools;  // in the order of kElements
  HistoryReading history;                                            // of the pools present
  double now = 0;

  // The index of `element` in kElements.
  static std::size_t slot(const Element& element);
  const StudyPool* poolOf(const Element& element) const;
  const ElementRuns& runsOf(const Element& element) const;
};

// What a command keeps of what it reads beyond the counts: the whole of the log's last
// `runs` runs (and of each element's), the stamp of every exam, and the student's fit.
struct WhatToKeep {
  std::size_t runs = 0;
  bool examStamps = false;
  bool fit = false;
};

struct PoolToRead {
  const Element* element;
  std::string name;
};

// Where the log's name comes from: one named by --log must be there; the log of the pool
// directory need not be yet.
enum class LogNamed { InDirectory, ByOption };

// Reads the pools, the answer history, then the log, keeping what `keep` asks for. A pool that
// cannot be read is named on `err` and left out; a log that cannot be read is a Failure, unless
// it is the directory's, is not there, and the history has answers for the pools. Warnings go to
// `err` as well.
StudySources readStudySources(const std::string& logName, LogNamed named,
                              const std::vector<PoolToRead>& pools, const UserState& user,
                              std::ostream& err, const WhatToKeep& keep = {});

// The three pools of `dir` that are present.
std::vector<PoolToRead> poolsInDirectory(const std::string& dir);

// The pools of DIR, the command's one name (default: the current directory), and its log or the
// one --log names.
StudySources readDirectory(const std::vector<std::string>& names, const std::string* logOption,
                           const UserState& user, std::ostream& err, const WhatToKeep& keep = {});

// For progress and review: as readDirectory, and nothing when neither the log nor the history
// holds anything of the pools, which is said on `out`.
std::optional<StudySources> readDirectorySources(const std::vector<std::string>& names,
                                                 const std::string* logOption,
                                                 const UserState& user, std::ostream& out,
                                                 std::ostream& err, const WhatToKeep& keep = {});

}  // namespace pellora::pooltool
