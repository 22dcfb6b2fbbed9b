#include "pooltool/study/log_summary.h"

#include <algorithm>

namespace pellora::pooltool {

LogRun runStamp(const LogRun& run) {
  return {run.line, run.date, run.time, run.questions, run.grade, {}};
}

void noteRun(LogSummary& summary, const LogRun& run, const Element* element, bool exam,
             std::size_t keep) {
  ++summary.runs;
  if (keep > 0) {
    summary.recent.push_back(run);
    if (summary.recent.size() > keep) summary.recent.pop_front();
  }
  if (!element) {
    UnplacedRun unplaced{runStamp(run), run.missed.size()};
    const std::size_t kept = std::min(run.missed.size(), kUnplacedIdsKept);
    unplaced.stamp.missed.assign(run.missed.begin(),
                                 run.missed.begin() + static_cast<std::ptrdiff_t>(kept));
    summary.unplaced.push_back(std::move(unplaced));
    return;
  }
  ElementRuns& runs = summary.elements[static_cast<std::size_t>(element - kElements)];
  const std::string when = sortableTime(run);
  if (runs.runs == 0 || when < sortableTime(runs.first)) runs.first = runStamp(run);
  if (runs.runs == 0 || when >= sortableTime(runs.last)) runs.last = runStamp(run);
  ++runs.runs;
  if (exam) {
    ++runs.exams;
    if (summary.keepExamStamps) runs.examStamps.push_back(runStamp(run));
  }
  for (const std::string& id : run.missed) {
    QuestionMisses& question = runs.misses[id];
    ++question.misses;
    if (when >= question.last) {
      question.last = when;
      question.lastDate = run.date;
    }
    if (exam) ++runs.examMisses[id];
  }
  if (keep > 0) {
    runs.recent.push_back(run.missed);
    if (runs.recent.size() > keep) runs.recent.pop_front();
  }
}

}  // namespace pellora::pooltool
