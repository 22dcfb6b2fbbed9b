// pellora-pool progress: for each element, the runs of the log, the exam grades as a chart
// against the pass mark, the misses that recur, and the chance to pass the next exam.

#include <algorithm>
#include <new>
#include <sstream>

#include "formats/grade.h"
#include "formats/log_record.h"
#include "pooltool/commands.h"
#include "pooltool/exit_status.h"
#include "pooltool/failure.h"
#include "pooltool/pager.h"
#include "pooltool/plural.h"
#include "pooltool/study/progress_chart.h"
#include "pooltool/study/progress_figures.h"
#include "pooltool/study/progress_json.h"
#include "pooltool/study/progress_lines.h"
#include "pooltool/study/progress_misses.h"
#include "pooltool/study/readiness.h"
#include "pooltool/study/study_sources.h"

namespace pellora::pooltool {

namespace {

// What the answer history says of the pool: how much of it is seen, known and due, and each
// subelement's rate of right answers lately.
void writeHistoryFigures(std::ostream& out, const ElementFigures& figures,
                         const OutputStyle& style) {
  out << "\n  Questions: " << figures.seen << " of " << figures.questions << " seen, "
      << figures.known << " known now, " << figures.due << " due today\n"
      << "  Right answers lately, per subelement (of its last " << kRecentAnswers << ")\n";
  for (const SubelementRate& rate : figures.subelements) {
    std::string share = "   -";
    if (rate.answers > 0)
      share = rightAligned(
          std::to_string(wholePercent(static_cast<double>(rate.rights) / rate.answers)) + "%", 4);
    const std::string count = rate.answers > 0 ? "of " + std::to_string(rate.answers) : "";
    const std::string lead =
        "    " + padded(shownText(rate.id, style), 5) + share + "  " + padded(count, 7) + "  ";
    out << withHeading(lead, figures.pool->subelementHeading(rate.id), style) << '\n';
  }
}

// The chance to pass the next exam, and the groups that cost the most.
void writeReadiness(std::ostream& out, const ElementFigures& figures, const OutputStyle& style) {
  out << '\n';
  if (!figures.readiness) {
    out << "  Readiness: no exam yet; take one (option " << figures.element->practiceOption + 1
        << " at the main menu) for a figure.\n";
    return;
  }
  const StudyPool& pool = *figures.pool;
  const int length = static_cast<int>(pool.groups.size());
  const std::string figure = std::to_string(wholePercent(*figures.readiness)) + "%";
  out << "  Readiness: " << coloured(figure, kSgrBold, style)
      << " chance to pass the next exam (at most " << plural(figures.mostMisses, "miss", "misses")
      << " of " << length << ")\n  Study next:\n";
  for (const int g : figures.studyNext) {
    const std::size_t at = static_cast<std::size_t>(g);
    const PoolGroup& group = pool.groups[at];
    std::string why;
    if (figures.source == ReadinessSource::History) {
      why = "missed at " + std::to_string(wholePercent(figures.groupMiss[at])) + "% now";
    } else {
      why = "missed in " + std::to_string(std::min(figures.groupExamMisses[at], figures.exams)) +
            " of " + plural(figures.exams, "exam", "exams");
    }
    // At least one blank before the heading, however long the count.
    const std::string lead = "    " + padded(shownText(group.id, style), 7) + padded(why, 23) + ' ';
    out << withHeading(lead, group.heading, style) << '\n';
  }
}

// One element: its runs and exams, what the history says, the chart, the misses and the
// readiness.
void writeElement(std::ostream& out, const StudySources& sources, const Element& element,
                  const OutputStyle& style) {
  const ElementFigures figures = elementFigures(sources, element);
  const ElementRuns& runs = sources.runsOf(element);
  const StudyPool* pool = figures.pool;
  const std::string title = "Element " + std::to_string(element.number) + ", " +
                            std::string(element.name) + " (" + std::string(element.poolFile) + ")";
  out << coloured(title, kSgrBold, style) << '\n';
  if (runs.runs == 0) {
    out << "  No run in " << sources.logName << "; the answer history has "
        << plural(figures.historyAnswers, "answer", "answers") << ".\n";
  } else {
    out << "  " << plural(runs.runs, "run", "runs") << ", " << plural(runs.exams, "exam", "exams")
        << "; first " << runs.first.date << ", last " << runs.last.date << '\n';
  }
  if (!pool) {
    out << "  " << element.poolFile
        << " is not here: exams are not told from other runs, and there is no\n"
           "  readiness figure.\n";
  }
  if (pool && figures.historyAnswers > 0) writeHistoryFigures(out, figures, style);
  if (!runs.examStamps.empty()) writeExamChart(out, runs.examStamps, style);
  if (runs.runs > 0) writeMisses(out, runs.misses, pool, style);
  if (pool) writeReadiness(out, figures, style);
}

// The runs that belong to no element that can be told: those without misses, whose count fits
// no pool here or more than one, and those whose missed ids name no element, so that they are in
// no pool.
void writeUnplaced(std::ostream& out, const StudySources& sources) {
  for (const bool withMisses : {false, true}) {
    bool any = false;
    for (const UnplacedRun& unplaced : sources.log.unplaced) {
      const LogRun& r = unplaced.stamp;
      if ((unplaced.missed == 0) == withMisses) continue;
      if (!any) {
        out << (withMisses ? "\nRuns whose missed ids are not in any pool\n"
                           : "\nRuns with no misses, element not known\n");
      }
      any = true;
      out << "  "
          << logRunStamp(r.date, r.time, static_cast<float>(r.questions),
                         static_cast<float>(r.grade));
      if (withMisses) {
        // A few of the ids, so that the line stays within the width of a terminal.
        out << "   missed";
        for (const std::string& id : r.missed) out << ' ' << id;
        if (unplaced.missed > r.missed.size()) {
          out << " and " << unplaced.missed - r.missed.size() << " more";
        }
      }
      out << '\n';
    }
  }
}

}  // namespace

int runProgress(const CommandRun& run) {
  const std::string* when = run.args.value("--color");
  const std::optional<OutputStyle> chosen =
      withColourChoice(run.style, when ? std::string_view(*when) : "auto");
  if (!chosen) throw UsageFailure("--color takes auto, always or never");
  const OutputStyle& style = *chosen;
  const std::string* logOption = run.args.value("--log");
  if (run.args.has("--json")) {
    run.out << progressJson(readDirectory(run.args.names, logOption, run.user, run.err));
    return kDone;
  }
  const std::optional<StudySources> sources =
      readDirectorySources(run.args.names, logOption, run.user, run.out, run.err, 0, true);
  if (!sources) return kDone;
  std::ostringstream report;
  bool any = false;
  for (const Element& element : kElements) {
    const auto& history = sources->history.elements[StudySources::slot(element)];
    if (sources->runsOf(element).runs == 0 && !(history && history->answers > 0)) continue;
    if (any) report << '\n';
    any = true;
    writeElement(report, *sources, element, style);
  }
  writeUnplaced(report, *sources);
  // A report that could not grow says so only in the stream's state.
  if (report.bad()) throw std::bad_alloc();
  writePaged(run.out, report.str(), style);
  return kDone;
}

}  // namespace pellora::pooltool
