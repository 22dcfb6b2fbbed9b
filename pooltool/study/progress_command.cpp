// pellora-pool progress: for each element, the runs of the log, the exam grades as a chart
// against the pass mark, the misses that recur, what the answer history says of the pool, and
// the chance to pass the next exam with how sure it is and how it did on the student's exams.

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <new>
#include <sstream>
#include <string>

#include "formats/grade.h"
#include "formats/log_record.h"
#include "formats/pool_file.h"
#include "pooltool/commands.h"
#include "pooltool/exit_status.h"
#include "pooltool/failure.h"
#include "pooltool/output_style.h"
#include "pooltool/pager.h"
#include "pooltool/plural.h"
#include "pooltool/study/pass_chance.h"
#include "pooltool/study/progress_figures.h"
#include "pooltool/study/study_sources.h"

namespace pellora::pooltool {

namespace {

constexpr int kReportWidth = 80;

// --- Line layout: columns padded with blanks, pool headings cut to the width of a line ---

// Pool text cut to `room` characters.
std::string fitted(const std::string& poolText, int room, const OutputStyle& style) {
  if (room <= 3) return "";
  if (static_cast<int>(poolText.size()) <= room) return shownText(poolText, style);
  return shownText(poolText.substr(0, static_cast<std::size_t>(room - 3)), style) + "...";
}

std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string withHeading(const std::string& lead, const std::string& heading,
                        const OutputStyle& style) {
  if (heading.empty()) return lead.substr(0, lead.find_last_not_of(' ') + 1);
  return lead + fitted(heading, kReportWidth - static_cast<int>(lead.size()), style);
}

// --- The exam grades as a chart of bars against the pass mark ---

constexpr int kBarCells = 50;  // 2 per cent each
constexpr int kMarkCell = static_cast<int>(kPassMark) / 2;
constexpr int kRecentExams = 5;

// The scale above the bars: 0, the pass mark at its column, and 100.
std::string axis() {
  std::string scale(kBarCells, ' ');
  scale.replace(0, 2, "0%");
  const std::string mark = std::to_string(static_cast<int>(kPassMark)) + "%";
  scale.replace(kMarkCell, mark.size(), mark);
  scale.replace(kBarCells - 4, 4, "100%");
  return scale;
}

// A bar of the grade, with the pass mark drawn across every bar at its column: a bar that
// reaches the mark passed.
std::string bar(int grade, const OutputStyle& style) {
  const int cells = std::clamp(grade / 2, 0, kBarCells);
  const int colour = isPassingGrade(static_cast<float>(grade)) ? kSgrGreen : kSgrRed;
  const std::string_view full = style.utf8 ? "\u2588" : "#";
  const std::string_view mark = style.utf8 ? "\u2502" : "|";
  std::string text;
  std::string filled;
  const auto endFilled = [&] {
    if (!filled.empty()) text += coloured(filled, colour, style);
    filled.clear();
  };
  for (int i = 0; i < std::max(cells, kMarkCell + 1); ++i) {
    if (i == kMarkCell) {
      endFilled();
      text += coloured(mark, kSgrYellow, style);
    } else if (i < cells) {
      filled += full;
    } else {
      endFilled();
      text += ' ';
    }
  }
  endFilled();
  return text;
}

void writeExamChart(std::ostream& out, const std::vector<LogRun>& exams, const OutputStyle& style) {
  out << "\n  Exam grades" << std::string(13, ' ') << axis() << '\n';
  for (const LogRun& exam : exams) {
    out << "  " << exam.date << ' ' << exam.time.substr(0, 5) << "  "
        << rightAligned(std::to_string(exam.grade) + "%", 4) << "  " << bar(exam.grade, style)
        << '\n';
  }
  const std::size_t recent = std::min<std::size_t>(exams.size(), kRecentExams);
  const int passed = static_cast<int>(std::count_if(
      exams.end() - static_cast<std::ptrdiff_t>(recent), exams.end(),
      [](const LogRun& exam) { return isPassingGrade(static_cast<float>(exam.grade)); }));
  if (recent == kRecentExams) {
    out << "  Passed " << passed << " of the last " << kRecentExams << " exams.\n";
  } else {
    out << "  Passed " << passed << " of " << plural(static_cast<int>(recent), "exam", "exams")
        << " so far.\n";
  }
}

// --- The misses of the runs: questions, groups and subelements ---

constexpr int kMostMissedShown = 8;
constexpr int kPlacesShown = 5;

struct MissCounts {
  std::map<std::string, int> byGroup;
  std::map<std::string, int> bySubelement;
};

MissCounts countMisses(const std::map<std::string, QuestionMisses>& misses, const StudyPool* pool) {
  MissCounts counts;
  for (const auto& [id, question] : misses) {
    std::string group = groupIdOf(id);
    if (pool) {
      const int g = pool->groupOf(id);
      if (g >= 0) group = pool->groups[static_cast<std::size_t>(g)].id;
    }
    counts.byGroup[group] += question.misses;
    counts.bySubelement[subelementOf(group)] += question.misses;
  }
  return counts;
}

// The places with the most misses, most first, each with its heading.
template <typename Heading>
void writePlaces(std::ostream& out, std::string_view title,
                 const std::map<std::string, int>& counts, Heading heading,
                 const OutputStyle& style) {
  std::vector<std::pair<std::string, int>> places(counts.begin(), counts.end());
  std::stable_sort(places.begin(), places.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  out << "  " << title << '\n';
  for (std::size_t i = 0; i < places.size() && i < kPlacesShown; ++i) {
    const std::string lead = "    " + padded(shownText(places[i].first, style), 7) +
                             padded(plural(places[i].second, "miss", "misses"), 10) + "  ";
    out << withHeading(lead, heading(places[i].first), style) << '\n';
  }
}

void writeMisses(std::ostream& out, const std::map<std::string, QuestionMisses>& misses,
                 const StudyPool* pool, const OutputStyle& style) {
  const MissCounts counts = countMisses(misses, pool);
  if (misses.empty()) {
    out << "\n  No misses logged: every run was answered without a miss.\n";
    return;
  }
  std::vector<std::pair<std::string, QuestionMisses>> questions(misses.begin(), misses.end());
  std::stable_sort(questions.begin(), questions.end(),
                   [](const auto& a, const auto& b) { return a.second.misses > b.second.misses; });
  out << "\n  Missed most often\n";
  for (std::size_t i = 0; i < questions.size() && i < kMostMissedShown; ++i) {
    const auto& [id, tally] = questions[i];
    out << "    " << padded(shownText(id, style), 7)
        << padded(plural(tally.misses, "time", "times"), 10) << "  last " << tally.lastDate << '\n';
  }
  writePlaces(
      out, "Groups with the most misses", counts.byGroup,
      [&](const std::string& group) {
        const int g = pool ? pool->findGroup(group) : -1;
        return g >= 0 ? pool->groups[static_cast<std::size_t>(g)].heading : std::string();
      },
      style);
  writePlaces(
      out, "Subelements with the most misses", counts.bySubelement,
      [&](const std::string& sub) { return pool ? pool->subelementHeading(sub) : std::string(); },
      style);
}

// --- The report ---

// The questions whose text changed since the student answered them, where there are any.
void writeChanged(std::ostream& out, const ElementFigures& figures) {
  if (figures.changed == 0) return;
  out << "  Changed since last answered: " << plural(figures.changed, "question", "questions")
      << " (drill --changed gives them)\n";
}

// What the answer history says of the pool: how much of it is seen, known, due and changed, and
// each subelement's rate of right answers lately.
void writeHistoryFigures(std::ostream& out, const ElementFigures& figures,
                         const OutputStyle& style) {
  out << "\n  Questions: " << figures.seen << " of " << figures.questions << " seen, "
      << figures.known << " known now, " << figures.due << " due today\n";
  writeChanged(out, figures);
  out << "  Right answers lately, per subelement (of its last " << kRecentAnswers << ")\n";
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

// "1.3 of 4"
std::string expected(double misses, int questions) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.1f of %d", misses, questions);
  return text.data();
}

// How sure the chance from the history is, how it did on the student's own practice exams, and
// where the misses it expects lie.
void writeHowSure(std::ostream& out, const ElementFigures& figures, const OutputStyle& style) {
  out << "    likely " << wholePercent(figures.readinessLow) << " to "
      << wholePercent(figures.readinessHigh) << "%, by how sure the fit of your answers is\n";
  const Backtest& backtest = figures.backtest;
  if (backtest.exams > 0) {
    const int mean = wholePercent(backtest.chances / backtest.exams);
    if (backtest.exams == 1) {
      out << "  Your last practice exam: " << mean << "% beforehand; you "
          << (backtest.passed == 1 ? "passed it" : "did not pass it") << ".\n";
    } else {
      out << "  Your last " << backtest.exams << " practice exams: " << mean
          << "% on average beforehand; you passed " << backtest.passed << ".\n";
    }
  }
  out << "  Misses expected at the next exam, per subelement\n";
  for (const SubelementRate& rate : figures.subelements) {
    const std::string lead = "    " + padded(shownText(rate.id, style), 5) +
                             padded(expected(rate.expectedMisses, rate.examQuestions), 10) + "  ";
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
      << " of " << length << ")\n";
  if (figures.source == ReadinessSource::History) writeHowSure(out, figures, style);
  out << "  Study next:\n";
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
  if (pool && (figures.historyAnswers > 0 || figures.changed > 0)) {
    writeHistoryFigures(out, figures, style);
  }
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
    run.out << progressJson(
        readDirectory(run.args.names, logOption, run.user, run.err, {.fit = true}));
    return kDone;
  }
  const std::optional<StudySources> sources = readDirectorySources(
      run.args.names, logOption, run.user, run.out, run.err, {.examStamps = true, .fit = true});
  if (!sources) return kDone;
  std::ostringstream report;
  bool any = false;
  for (const Element& element : kElements) {
    const auto& history = sources->history.elements[StudySources::slot(element)];
    if (sources->runsOf(element).runs == 0 &&
        !(history && (history->answers > 0 || history->changedAnswers > 0))) {
      continue;
    }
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
