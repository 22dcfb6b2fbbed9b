// pellora-pool drill: a pool of chosen questions of a pool (by default those the log shows
// missed), in pool order and in their groups, for the program to practise or examine.

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

#include "devices/system/file_names.h"
#include "formats/figures.h"
#include "formats/pool_file.h"
#include "ground/first_seen.h"
#include "pool/figure_file.h"
#include "pooltool/commands.h"
#include "pooltool/failure.h"
#include "pooltool/file_output.h"
#include "pooltool/input_file.h"
#include "pooltool/plural.h"
#include "pooltool/study/drill_pool.h"
#include "pooltool/study/drill_selection.h"
#include "pooltool/study/study_sources.h"

namespace pellora::pooltool {

namespace {

// A count option of at least `least`, or `otherwise` when it is not given.
int countOf(const Arguments& args, std::string_view option, int least, int otherwise) {
  const std::string* given = args.value(option);
  if (!given) return otherwise;
  const std::optional<int> count = countOption(*given, least);
  if (!count) throw UsageFailure("--runs, --min and --limit take 1 or more, --skip 0 or more");
  return *count;
}

// The misses of the log of the pool's directory (or of --log), read with the other pools there
// so that runs of other elements are told apart.
Selection byLoggedMisses(const Arguments& args, const StudyPool& pool, const std::string& poolName,
                         const std::filesystem::path& poolPath, const UserState& user,
                         std::ostream& out, std::ostream& err) {
  const Element* element = elementOfPool(pool, poolName);
  if (!element) throw Failure("the ids of " + poolName + " name no element");
  const std::string dir = poolPath.parent_path().string();
  std::vector<PoolToRead> pools;
  for (const PoolToRead& other : poolsInDirectory(dir)) {
    if (other.element != element) pools.push_back(other);
  }
  pools.push_back({element, poolName});
  const std::string* log = args.value("--log");
  const int runs = countOf(args, "--runs", 1, std::numeric_limits<int>::max());  // every run
  // Only the last --runs runs are kept whole; every run counts in the counts of its misses.
  const std::size_t keep = args.has("--runs") ? static_cast<std::size_t>(runs) : 0;
  const StudySources sources = readStudySources(log ? *log : inDirectory(dir, kLogFile),
                                                log ? LogNamed::ByOption : LogNamed::InDirectory,
                                                pools, user, err, {.runs = keep});
  return byMisses(pool, sources, *element, runs, countOf(args, "--min", 1, 1), out);
}

// What the answer history says of the pool's questions.
ElementHistory historyOf(const StudyPool& pool, const std::string& poolName, const UserState& user,
                         std::ostream& err) {
  const Element* element = elementOfPool(pool, poolName);
  if (!element) throw Failure("the ids of " + poolName + " name no element");
  std::array<std::optional<StudyPool>, std::size(kElements)> pools;
  pools[static_cast<std::size_t>(element - kElements)] = pool;
  HistoryReading reading = readQuestionHistory(user.historyPath, pools, err);
  return std::move(*reading.elements[static_cast<std::size_t>(element - kElements)]);
}

// The drill pool is never written over the pool it is drawn from, nor in place of it.
void refuseThePool(const std::filesystem::path& file, const std::filesystem::path& poolPath) {
  if (sameFile(file, poolPath)) {
    throw Failure(file.string() + " is the pool itself; give another directory");
  }
}

// The files of `dir` named `name` in another letter case. The program finds its pool without
// regard to case, so these are the same pool file to it.
std::vector<std::filesystem::path> otherCases(const std::filesystem::path& dir,
                                              const std::string& name) {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(dir, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string entryName = entry->path().filename().string();
    if (entryName != name && foldName(entryName) == foldName(name)) {
      found.push_back(entry->path());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Once the drill pool is written: the files of its name in another case go, so that the
// directory holds one pool of that name (and on a file system that keeps letter cases apart
// the program takes the exact name first, the drill pool, in any case). A directory of the
// name is not a pool, and stays.
std::vector<std::string> removeOtherCases(const std::vector<std::filesystem::path>& files,
                                          std::ostream& err) {
  std::vector<std::string> removed;
  for (const std::filesystem::path& file : files) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) continue;
    if (std::filesystem::remove(file, error)) {
      removed.push_back(file.string());
    } else if (error) {
      err << "pellora-pool: warning: cannot remove " << file.string() << ": " << error.message()
          << '\n';
    }
  }
  return removed;
}

struct FigureCopies {
  int copied = 0;
  bool complete = true;
};

// The pictures the chosen questions cite, copied into figures/ beside the drill pool, so that the
// program shows them there as beside the pool they come from. A figure the source has no picture
// of is not copied; a copy that fails is a warning, and the pool stays written.
FigureCopies copyFigures(const StudyPool& pool, const Selection& chosen,
                         const std::filesystem::path& poolPath, const std::filesystem::path& target,
                         std::ostream& err) {
  std::vector<std::string> figures;
  for (std::size_t q = 0; q < pool.questions.size(); ++q) {
    if (!chosen[q] || pool.questions[q].group < 0) continue;  // not in the drill pool
    for (std::string& figure : citedFigures(questionText(pool.questions[q].record.questionLine))) {
      appendIfNew(figures, std::move(figure));
    }
  }
  FigureCopies copies;
  for (const std::string& figure : figures) {
    const std::optional<std::filesystem::path> from = figureFile(poolPath, figure);
    if (!from) continue;
    const std::filesystem::path to = figurePlace(target, figure);
    try {
      // Drilled into the pool's own directory, the picture is already where it goes.
      if (!sameFile(to, *from)) {
        std::error_code made;
        std::filesystem::create_directories(to.parent_path(), made);
        if (made) throw Failure("cannot write " + to.string() + ": " + made.message());
        replaceFile(to.string(), readInputFile(from->string()));
      }
      ++copies.copied;
    } catch (const Failure& failure) {
      err << "pellora-pool: warning: figure " << figure << " not copied: " << failure.what()
          << '\n';
      copies.complete = false;
    }
  }
  return copies;
}

// What to study with the pool written, at the program's main menu.
void writeReport(std::ostream& out, const DrillPool& drill, const std::filesystem::path& target,
                 const std::vector<std::string>& replaced, const std::string& outDir,
                 const Element* element, int figures) {
  const int practice = element ? element->practiceOption : 1;
  out << "Wrote " << target.string() << ": " << plural(drill.questions, "question", "questions")
      << " in " << plural(drill.groups, "group", "groups");
  for (std::size_t i = 0; i < replaced.size(); ++i) {
    out << (i == 0 ? " (in place of " : ", ") << replaced[i];
  }
  out << (replaced.empty() ? "" : ")") << ".\n";
  if (figures > 0) {
    out << "Copied " << plural(figures, "figure", "figures") << " to "
        << figureFolder(target).string() << ".\n";
  }
  out << "To study them: cd " << outDir << " && pellora, then option " << practice
      << " to practise them all in order;\n"
      << "option " << practice + 1 << " gives an exam of one question from "
      << (drill.groups == 1 ? std::string("this group")
                            : "each of these " + plural(drill.groups, "group", "groups"))
      << ".\n";
}

}  // namespace

int runDrill(const CommandRun& run) {
  const Arguments& args = run.args;
  const bool byLog = args.has("--runs") || args.has("--min");
  if (args.has("--groups") + args.has("--skip") + byLog + args.has("--due") + args.has("--unseen") +
          args.has("--changed") >
      1) {
    throw UsageFailure(
        "--groups, --skip, --due, --unseen, --changed and the misses (--runs, --min) are "
        "selections of their own");
  }
  if (args.has("--limit") && !args.has("--due") && !args.has("--unseen")) {
    throw UsageFailure("--limit goes with --due or --unseen");
  }
  // The counts are checked before any file is read.
  const int skip = countOf(args, "--skip", 0, 0);
  countOf(args, "--runs", 1, 1);
  countOf(args, "--min", 1, 1);
  const int limit = countOf(args, "--limit", 1, std::numeric_limits<int>::max());

  const std::string& poolName = args.names[0];
  const std::string& outDir = args.names[1];
  const StudyPool pool = readStudyPool(poolName);
  const std::filesystem::path poolPath = resolveName(poolName).path;
  const Element* element = elementOfPool(pool, poolName);
  // Under the very name the program opens (tech.txt, whatever the case of the pool's own name),
  // which it takes before any other case.
  const std::filesystem::path target =
      std::filesystem::path(outDir) /
      (element ? std::filesystem::path(element->poolFile) : poolPath.filename());
  const std::vector<std::filesystem::path> shadows = otherCases(outDir, target.filename().string());
  for (const std::filesystem::path& file : shadows) refuseThePool(file, poolPath);
  refuseThePool(target, poolPath);

  std::vector<int> rank;
  Selection chosen;
  if (args.has("--groups")) {
    chosen = byGroups(pool, *args.value("--groups"));
  } else if (args.has("--skip")) {
    chosen = afterSkip(pool, skip);
  } else if (args.has("--due")) {
    chosen =
        byDue(pool, historyOf(pool, poolName, run.user, run.err), dayOf(run.user.now), limit, rank);
  } else if (args.has("--unseen")) {
    chosen = unseen(pool, historyOf(pool, poolName, run.user, run.err), limit);
  } else if (args.has("--changed")) {
    chosen = changedSince(pool, historyOf(pool, poolName, run.user, run.err));
  } else {
    chosen = byLoggedMisses(args, pool, poolName, poolPath, run.user, run.out, run.err);
  }
  const DrillPool drill = drillPool(pool, chosen, rank.empty() ? nullptr : &rank);
  if (!drill.outsideGroups.empty()) {
    run.err << "pellora-pool: warning: left out, as they stand before the first group header:";
    for (const std::string& id : drill.outsideGroups) run.err << ' ' << id;
    run.err << '\n';
  }
  if (drill.questions == 0) {
    if (args.has("--due")) {
      run.out << "No question of " << poolName << " is due today; nothing written.\n";
      return kFindings;
    }
    if (args.has("--unseen")) {
      run.out << "Every question of " << poolName << " has been answered; nothing written.\n";
      return kFindings;
    }
    if (args.has("--changed")) {
      run.out << "No question of " << poolName
              << " has changed since it was last answered; nothing written.\n";
      return kFindings;
    }
    run.out << "No question of " << poolName << " is chosen; nothing written.\n";
    return kFindings;
  }
  std::error_code made;
  std::filesystem::create_directories(outDir, made);
  if (made) throw Failure("cannot write " + target.string() + ": " + made.message());
  replaceFile(target.string(), drill.bytes);
  const std::vector<std::string> replaced = removeOtherCases(shadows, run.err);
  const FigureCopies figures = copyFigures(pool, chosen, poolPath, target, run.err);
  writeReport(run.out, drill, target, replaced, outDir, element, figures.copied);
  return figures.complete ? kDone : kFindings;
}

}  // namespace pellora::pooltool
