#pragma once
// What the study commands keep of the log, folded run by run as it is read: per element the
// counts and, for the chart, the exams it shows, per question its misses, and the missed ids of
// only as many last runs as a command asks for. Its size grows with what is shown, not with the
// log.

#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "formats/log_record.h"
#include "pooltool/study/study_pool.h"

namespace pellora::pooltool {

struct QuestionMisses {
  int misses = 0;
  std::string last;  // sortable time of the last miss
  std::string lastDate;
};

// A run as the reports show it: the log record without its missed ids.
LogRun runStamp(const LogRun& run);

struct ElementRuns {
  int runs = 0;
  LogRun first;  // stamps of the earliest and the latest run
  LogRun last;
  int exams = 0;
  std::vector<LogRun> examStamps;                // in the order of the log, where they are shown
  std::map<std::string, QuestionMisses> misses;  // in every run of the element
  std::map<std::string, int> examMisses;         // in its exams
  std::deque<std::vector<std::string>> recent;   // missed ids of its last kept runs
};

// A run of no known element: its stamp with the first few of its missed ids, and how many
// it missed.
struct UnplacedRun {
  LogRun stamp;
  std::size_t missed = 0;
};

struct LogSummary {
  // The stamp of every exam is kept only for a report that shows them all.
  bool keepExamStamps = false;
  int runs = 0;
  std::array<ElementRuns, std::size(kElements)> elements;  // in the order of kElements
  std::vector<UnplacedRun> unplaced;
  std::deque<LogRun> recent;  // the last kept runs, whole
};

// How many missed ids of a run of no known element are kept to show.
inline constexpr std::size_t kUnplacedIdsKept = 3;

// Folds one run of `element` (nullptr when not known) into the summary, keeping the whole of
// the last `keep` runs and the missed ids of each element's last `keep` runs.
void noteRun(LogSummary& summary, const LogRun& run, const Element* element, bool exam,
             std::size_t keep);

}  // namespace pellora::pooltool
