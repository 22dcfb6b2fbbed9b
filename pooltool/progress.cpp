// pellora-pool progress: for each element, the runs of the log, the exam grades as a chart
// against the pass mark, the misses that recur, and the chance to pass the next exam.

#include <algorithm>
#include <map>
#include <sstream>

#include "pool/grade.h"
#include "pooltool/exit_status.h"
#include "pooltool/plural.h"
#include "pooltool/readiness.h"
#include "pooltool/study_commands.h"
#include "pooltool/study_options.h"
#include "pooltool/study_sources.h"

namespace pellora::pooltool {

namespace {

constexpr int kWidth = 80;
constexpr int kBarCells = 50;  // 2 per cent each
// On the same scale as the bars, so the mark's column and the bar lengths must change together.
constexpr int kMarkCell = static_cast<int>(kPassMark) / 2;
constexpr int kRecentExams = 5;
constexpr int kMostMissedShown = 8;
constexpr int kPlacesShown = 5;
constexpr int kStudyNext = 3;

constexpr int kRed = 31;
constexpr int kGreen = 32;
constexpr int kYellow = 33;
constexpr int kBold = 1;

// Only ever adds blanks: text longer than the width is kept whole and pushes the rest of the line
// to the right.
std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// Pool text cut to `room` characters, so that a line keeps to 80 columns.
std::string fitted(const std::string& poolText, int room, const OutputStyle& style) {
  // With 3 characters or fewer there would be room for the dots at most, so nothing is shown.
  if (room <= 3) return "";
  if (static_cast<int>(poolText.size()) <= room) return shownText(poolText, style);
  // The cut is made on pool bytes, before conversion, since one character may become several bytes
  // in UTF-8 and a later cut could split it. With room for 10, a text of 12 keeps 7 and gets the
  // three dots.
  return shownText(poolText.substr(0, static_cast<std::size_t>(room - 3)), style) + "...";
}

// Collects the whole report in out_ and hands it over at the end. It holds references to the
// sources and the style, so both must outlive it, and text() is meant for one call: a second would
// append the report again.
class ProgressReport {
 public:
  ProgressReport(const StudySources& sources, const OutputStyle& style)
      : sources_(sources), style_(style) {}

  std::string text() {
    bool any = false;
    for (const Element& element : kElements) {
      const std::vector<int> runs = sources_.runsOf(element);
      // An element without runs is left out altogether, which also keeps writeElement from getting
      // an empty list.
      if (runs.empty()) continue;
      // The blank line goes between elements, so the first one shown has none above it.
      if (any) out_ << '\n';
      any = true;
      writeElement(element, runs);
    }
    writeUnplaced();
    return out_.str();
  }

 private:
  void writeElement(const Element& element, const std::vector<int>& runs) {
    // Null when there is no pool for the element; the misses are then grouped by their ids alone
    // and the readiness part is dropped.
    const StudyPool* pool = sources_.poolOf(element);
    std::vector<int> exams;
    for (const int run : runs) {
      if (sources_.runIsExam[static_cast<std::size_t>(run)]) exams.push_back(run);
    }
    std::string title = "Element " + std::to_string(element.number) + ", " +
                        std::string(element.name) + " (" + std::string(element.poolFile) + ")";
    out_ << coloured(title, kBold, style_) << '\n';
    // Compared by sortable time, because the log's own dates begin with the month: 12-31-2023
    // would otherwise come after 01-05-2024. Both results are dereferenced below, so `runs` must
    // not be empty.
    auto [first, last] = std::minmax_element(runs.begin(), runs.end(), [&](int a, int b) {
      return sortableTime(run(a)) < sortableTime(run(b));
    });
    out_ << "  " << plural(static_cast<int>(runs.size()), "run", "runs") << ", "
         << plural(static_cast<int>(exams.size()), "exam", "exams") << "; first "
         << run(*first).date << ", last " << run(*last).date << '\n';
    if (!pool) {
      out_ << "  " << element.poolFile
           << " is not here: exams are not told from other runs, and there is no\n"
              "  readiness figure.\n";
    }
    if (!exams.empty()) writeChart(exams);
    writeMisses(runs, pool);
    if (pool) writeReadiness(element, *pool, exams);
  }

  void writeChart(const std::vector<int>& exams) {
    // The 13 blanks bring the scale to column 26, where the bars begin: 2 for the indent, 10 for
    // the date, 1 blank, 5 for the time, 2 blanks, 4 for the grade and 2 more blanks. A change to
    // the row below must be matched here.
    out_ << "\n  Exam grades" << std::string(13, ' ') << axis() << '\n';
    for (const int exam : exams) {
      const LogRun& r = run(exam);
      out_ << "  " << r.date << ' ' << r.time.substr(0, 5) << "  "
           << rightAligned(std::to_string(r.grade) + "%", 4) << "  " << bar(r.grade) << '\n';
    }
    const std::vector<int> recent = lastOf(exams, kRecentExams);
    const int passed = static_cast<int>(std::count_if(recent.begin(), recent.end(), [&](int i) {
      return isPassingGrade(static_cast<float>(run(i).grade));
    }));
    // The wording differs because a list shorter than kRecentExams holds fewer exams than the
    // fixed text would claim.
    if (recent.size() == kRecentExams) {
      out_ << "  Passed " << passed << " of the last " << kRecentExams << " exams.\n";
    } else {
      out_ << "  Passed " << passed << " of "
           << plural(static_cast<int>(recent.size()), "exam", "exams") << " so far.\n";
    }
  }

  // The scale above the bars: 0, the pass mark at its column, and 100.
  static std::string axis() {
    std::string scale(kBarCells, ' ');
    // Labels replace exactly as many blanks as they have characters, so the scale stays kBarCells
    // wide and the columns do not shift. The last label starts 4 cells before the end, so that it
    // finishes where a full bar does.
    scale.replace(0, 2, "0%");
    const std::string mark = std::to_string(static_cast<int>(kPassMark)) + "%";
    scale.replace(kMarkCell, mark.size(), mark);
    scale.replace(kBarCells - 4, 4, "100%");
    return scale;
  }

  // A bar of the grade, with the pass mark drawn across every bar at its column: a bar that
  // reaches the mark passed.
  std::string bar(int grade) const {
    // Halving drops the odd per cent: 84 and 85 both fill 42 cells. The clamp holds a grade
    // outside 0 to 100 within the chart.
    const int cells = std::clamp(grade / 2, 0, kBarCells);
    // Taken from the grade itself and not from the cells, which are too coarse to tell
    // neighbouring grades apart.
    const int colour = isPassingGrade(static_cast<float>(grade)) ? kGreen : kRed;
    const std::string_view full = style_.utf8 ? "\u2588" : "#";
    const std::string_view mark = style_.utf8 ? "\u2502" : "|";
    std::string text;
    std::string filled;
    // Filled cells are gathered and coloured as one piece, instead of a pair of colour codes
    // around each block. They must be written out before anything else is added to `text`, or the
    // order of the cells would change.
    const auto endFilled = [&] {
      if (!filled.empty()) text += coloured(filled, colour, style_);
      filled.clear();
    };
    // Runs at least as far as the mark, so that a short bar is followed by blanks up to it and the
    // mark still appears. In a longer bar the mark takes the place of one filled cell.
    for (int i = 0; i < std::max(cells, kMarkCell + 1); ++i) {
      if (i == kMarkCell) {
        endFilled();
        text += coloured(mark, kYellow, style_);
      } else if (i < cells) {
        filled += full;
      } else {
        endFilled();
        text += ' ';
      }
    }
    // A bar that goes on past the mark still has its last piece waiting here.
    endFilled();
    return text;
  }

  struct Tally {
    int misses = 0;
    std::string last;  // sortable time of the last miss
    std::string lastDate;
  };

  // Goes through the misses once and counts them by question, group and subelement together. Runs
  // of every sort count here, not just exams, and the pool may be null.
  void writeMisses(const std::vector<int>& runs, const StudyPool* pool) {
    std::map<std::string, Tally> byQuestion;
    std::map<std::string, int> byGroup;
    std::map<std::string, int> bySubelement;
    for (const int i : runs) {
      const LogRun& r = run(i);
      for (const std::string& id : r.missed) {
        Tally& tally = byQuestion[id];
        ++tally.misses;
        // A new tally has an empty time, which sorts before any other, so the first miss sets it.
        // After that the latest time wins, even if the log is not in order of time.
        if (sortableTime(r) >= tally.last) {
          tally.last = sortableTime(r);
          tally.lastDate = r.date;
        }
        // The first three characters, "T1A" for "T1A01", serve when there is no pool or it does
        // not know the question; otherwise the pool's own group id replaces them.
        std::string group = id.substr(0, 3);
        if (pool) {
          const int g = pool->groupOf(id);
          if (g >= 0) group = pool->groups[static_cast<std::size_t>(g)].id;
        }
        ++byGroup[group];
        // Derived from the group settled above, so both counts follow the pool in the same way.
        ++bySubelement[subelementOf(group)];
      }
    }
    // Leaves before the lists, which would be headings with nothing under them.
    if (byQuestion.empty()) {
      out_ << "\n  No misses logged: every run was answered without a miss.\n";
      return;
    }
    std::vector<std::pair<std::string, Tally>> questions(byQuestion.begin(), byQuestion.end());
    // The map gives the questions in order of id, and a stable sort keeps that order among equal
    // counts, so the same log gives the same list.
    std::stable_sort(questions.begin(), questions.end(), [](const auto& a, const auto& b) {
      return a.second.misses > b.second.misses;
    });
    out_ << "\n  Missed most often\n";
    for (std::size_t i = 0; i < questions.size() && i < kMostMissedShown; ++i) {
      const auto& [id, tally] = questions[i];
      out_ << "    " << padded(shownText(id, style_), 7)
           << padded(plural(tally.misses, "time", "times"), 10) << "  last " << tally.lastDate
           << '\n';
    }
    // A group the pool does not have, or a missing pool, gives an empty heading, and withHeading
    // then prints the count alone.
    writePlaces("Groups with the most misses", byGroup, [&](const std::string& group) {
      const int g = pool ? pool->findGroup(group) : -1;
      return g >= 0 ? pool->groups[static_cast<std::size_t>(g)].heading : std::string();
    });
    writePlaces("Subelements with the most misses", bySubelement, [&](const std::string& sub) {
      return pool ? pool->subelementHeading(sub) : std::string();
    });
  }

  // `heading` is called with a place's id and gives its text; it is asked only for the places that
  // are shown. Ties stay in order of id, as in the list of questions.
  template <typename Heading>
  void writePlaces(std::string_view title, const std::map<std::string, int>& counts,
                   Heading heading) {
    std::vector<std::pair<std::string, int>> places(counts.begin(), counts.end());
    std::stable_sort(places.begin(), places.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    out_ << "  " << title << '\n';
    for (std::size_t i = 0; i < places.size() && i < kPlacesShown; ++i) {
      const std::string lead = "    " + padded(shownText(places[i].first, style_), 7) +
                               padded(plural(places[i].second, "miss", "misses"), 10) + "  ";
      out_ << withHeading(lead, heading(places[i].first)) << '\n';
    }
  }

  // Estimates the chance of passing from the exams alone: misses are counted per group, turned
  // into a rate per group, and the rates combined into the chance of staying within the allowed
  // misses. `misses` and `rates` both follow the order of pool.groups, and the indexes from
  // costliest are used on all three.
  void writeReadiness(const Element& element, const StudyPool& pool,
                      const std::vector<int>& exams) {
    out_ << '\n';
    if (exams.empty()) {
      out_ << "  Readiness: no exam yet; take one (option " << element.practiceOption + 1
           << " at the main menu) for a figure.\n";
      return;
    }
    // The number of groups is taken as the number of questions in an exam, one from each group.
    const int length = static_cast<int>(pool.groups.size());
    std::vector<int> misses(pool.groups.size(), 0);
    for (const int exam : exams) {
      for (const std::string& id : run(exam).missed) {
        const int g = pool.groupOf(id);
        // A missed question that the pool cannot place in a group adds nothing to the figure.
        if (g >= 0) ++misses[static_cast<std::size_t>(g)];
      }
    }
    const int n = static_cast<int>(exams.size());
    std::vector<double> rates;
    // Groups without a miss get a rate too; leaving them out would shift the indexes.
    for (const int m : misses) rates.push_back(groupMissRate(m, n));
    const int most = mostMissesToPass(length);
    const int percent = wholePercent(chanceOfAtMost(rates, most));
    const std::string figure = std::to_string(percent) + "%";
    out_ << "  Readiness: " << coloured(figure, kBold, style_)
         << " chance to pass the next exam (at most " << plural(most, "miss", "misses") << " of "
         << length << ")\n  Study next:\n";
    for (const int g : costliest(rates, kStudyNext)) {
      const PoolGroup& group = pool.groups[static_cast<std::size_t>(g)];
      // The count is capped at the number of exams, because it counts missed questions: 4 misses
      // from one group in 3 exams read "missed in 3 of 3 exams".
      const std::string lead =
          "    " + padded(shownText(group.id, style_), 7) +
          padded("missed in " + std::to_string(std::min(misses[static_cast<std::size_t>(g)], n)) +
                     " of " + plural(n, "exam", "exams"),
                 24);
      out_ << withHeading(lead, group.heading) << '\n';
    }
  }

  // Lists the runs that no element's section has shown. runElement runs parallel to log.runs, so
  // an index into one is good for the other.
  void writeUnplaced() {
    std::vector<int> unplaced;
    for (std::size_t i = 0; i < sources_.runElement.size(); ++i) {
      if (!sources_.runElement[i]) unplaced.push_back(static_cast<int>(i));
    }
    if (unplaced.empty()) return;
    out_ << "\nRuns with no misses, element not known\n";
    for (const int i : unplaced) {
      const LogRun& r = run(i);
      out_ << "  " << r.date << ' ' << r.time << "   Questions= " << r.questions
           << "   Grade= " << r.grade << "%\n";
    }
  }

  // The lead of a line and as much of the heading as fits in 80 columns.
  std::string withHeading(const std::string& lead, const std::string& heading) const {
    // Without a heading the padding at the end of the lead is cut off, so the line does not end in
    // blanks.
    if (heading.empty()) return lead.substr(0, lead.find_last_not_of(' ') + 1);
    // A miss line has a lead of 4 + 7 + 10 + 2 = 23 characters, which leaves 57 for the heading.
    // The lead is measured as it stands, so one that outgrew its padding leaves less.
    return lead + fitted(heading, kWidth - static_cast<int>(lead.size()), style_);
  }

  // The index is not checked; it must come from the lists of runs made for this same log.
  const LogRun& run(int index) const { return sources_.log.runs[static_cast<std::size_t>(index)]; }

  const StudySources& sources_;
  const OutputStyle& style_;
  std::ostringstream out_;
};

}  // namespace

// Arguments are checked before anything is read, so a usage error leaves `out` untouched.
int runProgress(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const OutputStyle& style) {
  constexpr std::string_view kUsage = "usage: pellora-pool progress [--log FILE] [DIR]\n";
  const StudyArguments parsed = readStudyArguments(args, {"--log"});
  if (!parsed.error.empty()) return usageError(err, parsed.error, kUsage);
  if (parsed.names.size() > 1) return usageError(err, "progress takes one directory", kUsage);
  // Handed on by reference, so reading the sources can change it. The report is written whenever
  // there are sources, and the status is returned either way.
  int status = kDone;
  const std::optional<StudySources> sources =
      readDirectorySources(parsed.names, optionValue(parsed, "--log"), out, err, status);
  if (sources) out << ProgressReport(*sources, style).text();
  return status;
}

}  // namespace pellora::pooltool
