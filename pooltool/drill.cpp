// pellora-pool drill: a pool of chosen questions of a pool (by default those the log shows
// missed), in pool order and in their groups, for the program to practise or examine.

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <set>

#include "console/io/file_names.h"
#include "console/screen/run_error.h"
#include "pooltool/exit_status.h"
#include "pooltool/file_output.h"
#include "pooltool/plural.h"
#include "pooltool/study_commands.h"
#include "pooltool/study_options.h"
#include "pooltool/study_sources.h"

namespace pellora::pooltool {

namespace {

constexpr std::string_view kUsage =
    "usage: pellora-pool drill [--runs N] [--min K] [--log FILE] POOL OUTDIR\n"
    "       pellora-pool drill --groups LIST POOL OUTDIR\n"
    "       pellora-pool drill --skip N POOL OUTDIR\n";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kSizeStart = 8;  // positions 9-10 of a group header hold its size
constexpr int kLargestGroup = 99;

std::string upperCase(std::string text) {
  return foldName(text);
}

// The element of a pool: the first letter of its ids, else its file name.
const Element* elementOfPool(const StudyPool& pool, const std::string& name) {
  if (!pool.questions.empty()) {
    if (const Element* element = elementOfLetter(pool.questions.front().id.front())) {
      return element;
    }
  }
  const std::string file = upperCase(std::filesystem::path(name).filename().string());
  for (const Element& element : kElements) {
    if (upperCase(std::string(element.poolFile)) == file) return &element;
  }
  return nullptr;
}

struct Selection {
  std::vector<bool> chosen;  // per question of the pool
  std::string error;         // a selection that cannot be made
};

// `--groups T5,T6A`: whole subelements (two characters) or groups.
Selection byGroups(const StudyPool& pool, const std::string& list) {
  Selection selection{std::vector<bool>(pool.questions.size(), false), ""};
  std::size_t at = 0;
  while (at <= list.size()) {
    const std::size_t comma = std::min(list.find(',', at), list.size());
    const std::string item = upperCase(list.substr(at, comma - at));
    at = comma + 1;
    if (item.empty()) continue;
    bool found = false;
    for (const PoolGroup& group : pool.groups) {
      const bool named = item.size() == 2 ? subelementOf(group.id) == item : group.id == item;
      if (!named) continue;
      found = true;
      for (const int q : group.questions) selection.chosen[static_cast<std::size_t>(q)] = true;
    }
    if (!found) {
      selection.error = "no group or subelement " + item + " in " + pool.name;
      return selection;
    }
  }
  return selection;
}

// `--skip N`: the questions after the first N, counted in the order a practice run asks them.
Selection afterSkip(const StudyPool& pool, int skip) {
  Selection selection{std::vector<bool>(pool.questions.size(), false), ""};
  for (std::size_t i = static_cast<std::size_t>(skip); i < pool.questions.size(); ++i) {
    selection.chosen[i] = true;
  }
  return selection;
}

// The questions the log shows missed in the last `runs` runs of the pool's element, `least`
// times or more.
Selection byMisses(const StudyPool& pool, const StudySources& sources, const Element& element,
                   int runs, int least, std::ostream& out) {
  std::map<std::string, int> misses;
  for (const int i : lastOf(sources.runsOf(element), runs)) {
    for (const std::string& id : sources.log.runs[static_cast<std::size_t>(i)].missed) {
      ++misses[id];
    }
  }
  Selection selection{std::vector<bool>(pool.questions.size(), false), ""};
  for (std::size_t i = 0; i < pool.questions.size(); ++i) {
    const auto found = misses.find(pool.questions[i].id);
    if (found == misses.end()) continue;
    if (found->second >= least) selection.chosen[i] = true;
    misses.erase(found);
  }
  if (!misses.empty()) {
    out << "Missed but no longer in " << pool.name << ":";
    for (const auto& [id, count] : misses) out << ' ' << id;
    out << ".\n";
  }
  return selection;
}

// The header with its size recounted in positions 9-10.
std::string recountedHeader(std::string header, int size) {
  if (header.size() < kSizeStart + 2) header.resize(kSizeStart + 2, ' ');
  const std::string digits = std::to_string(size);
  header.replace(kSizeStart, 2, std::string(2 - digits.size(), ' ') + digits);
  return header;
}

struct DrillPool {
  std::string bytes;
  int questions = 0;
  int groups = 0;
  std::vector<std::string> outsideGroups;  // chosen ids before the first group header
  std::string error;
};

DrillPool drillPool(const StudyPool& pool, const std::vector<bool>& chosen) {
  DrillPool drill;
  drill.bytes = "Drill of " + std::filesystem::path(pool.name).filename().string();
  drill.bytes += kLineEnd;
  for (std::size_t i = 0; i < pool.questions.size(); ++i) {
    if (chosen[i] && pool.questions[i].group < 0)
      drill.outsideGroups.push_back(pool.questions[i].id);
  }
  std::set<std::string> headed;  // the subelements whose heading line is written
  for (const PoolGroup& group : pool.groups) {
    std::vector<int> kept;
    for (const int q : group.questions) {
      if (chosen[static_cast<std::size_t>(q)]) kept.push_back(q);
    }
    if (kept.empty()) continue;
    if (static_cast<int>(kept.size()) > kLargestGroup) {
      drill.error = "group " + group.id + " would hold " + std::to_string(kept.size()) +
                    " questions, more than a group size can say";
      return drill;
    }
    drill.bytes += kLineEnd;
    // The heading line of a subelement goes before the first group kept of it, as in its pool;
    // the pool read took it as neither a header nor a question, so the program passes over it.
    const auto subelement = pool.subelementLines.find(subelementOf(group.id));
    if (subelement != pool.subelementLines.end() && headed.insert(subelement->first).second) {
      drill.bytes += subelement->second;
      drill.bytes += kLineEnd;
    }
    drill.bytes += recountedHeader(group.headerLine, static_cast<int>(kept.size()));
    drill.bytes += kLineEnd;
    for (const int q : kept) {
      const QuestionRecord& record = pool.questions[static_cast<std::size_t>(q)].record;
      drill.bytes += record.questionLine;
      drill.bytes += kLineEnd;
      for (const std::string& answer : record.answers) {
        drill.bytes += answer;
        drill.bytes += kLineEnd;
      }
    }
    drill.questions += static_cast<int>(kept.size());
    ++drill.groups;
  }
  return drill;
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  if (std::filesystem::equivalent(a, b, error)) return true;
  return std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error);
}

}  // namespace

int runDrill(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const StudyArguments parsed =
      readStudyArguments(args, {"--runs", "--min", "--groups", "--skip", "--log"});
  const auto option = [&](std::string_view name) { return optionValue(parsed, name); };
  const auto usage = [&](std::string_view what) { return usageError(err, what, kUsage); };
  if (!parsed.error.empty()) return usage(parsed.error);
  if (parsed.names.size() != 2) return usage("drill takes a pool and an output directory");
  const bool byLog = option("--runs") || option("--min");
  if ((option("--groups") ? 1 : 0) + (option("--skip") ? 1 : 0) + (byLog ? 1 : 0) > 1) {
    return usage("--groups, --skip and the misses (--runs, --min) are selections of their own");
  }
  std::optional<int> runs = std::numeric_limits<int>::max();  // every run
  std::optional<int> least = 1;
  std::optional<int> skip = 0;
  if (option("--runs")) runs = countOption(*option("--runs"), 1);
  if (option("--min")) least = countOption(*option("--min"), 1);
  if (option("--skip")) skip = countOption(*option("--skip"), 0);
  if (!runs || !least || !skip) return usage("--runs and --min take 1 or more, --skip 0 or more");

  const std::string& poolName = parsed.names[0];
  const std::string& outDir = parsed.names[1];
  StudyPool pool;
  try {
    pool = readStudyPool(poolName);
  } catch (const RunError& error) {
    err << "pellora-pool: cannot read " << poolName << ": " << errorInfo(error.kind).message
        << '\n';
    return kTrouble;
  }
  const std::filesystem::path poolPath = resolveName(poolName).path;
  const std::filesystem::path target = std::filesystem::path(outDir) / poolPath.filename();
  if (sameFile(target, poolPath)) {
    err << "pellora-pool: " << target.string() << " is the pool itself; give another directory\n";
    return kTrouble;
  }

  Selection selection;
  if (option("--groups")) {
    selection = byGroups(pool, *option("--groups"));
  } else if (option("--skip")) {
    selection = afterSkip(pool, *skip);
  } else {
    const Element* element = elementOfPool(pool, poolName);
    if (!element) {
      err << "pellora-pool: the ids of " << poolName << " name no element\n";
      return kTrouble;
    }
    const std::string dir = poolPath.parent_path().string();
    std::vector<PoolToRead> pools;
    for (const PoolToRead& other : poolsInDirectory(dir)) {
      if (other.element != element) pools.push_back(other);
    }
    pools.push_back({element, poolName});
    const std::string* log = option("--log");
    const std::optional<StudySources> sources =
        readStudySources(log ? *log : inDirectory(dir, kLogFile), pools, err);
    if (!sources) return kTrouble;
    selection = byMisses(pool, *sources, *element, *runs, *least, out);
  }
  if (!selection.error.empty()) {
    err << "pellora-pool: " << selection.error << "; nothing written\n";
    return kTrouble;
  }
  const DrillPool drill = drillPool(pool, selection.chosen);
  if (!drill.error.empty()) {
    err << "pellora-pool: " << drill.error << "; nothing written\n";
    return kFindings;
  }
  if (!drill.outsideGroups.empty()) {
    err << "pellora-pool: warning: left out, as they stand before the first group header:";
    for (const std::string& id : drill.outsideGroups) err << ' ' << id;
    err << '\n';
  }
  if (drill.questions == 0) {
    out << "No question of " << poolName << " is chosen; nothing written.\n";
    return kFindings;
  }
  std::error_code made;
  std::filesystem::create_directories(outDir, made);
  std::string why;
  if (made || !replaceFile(target.string(), drill.bytes, why)) {
    err << "pellora-pool: cannot write " << target.string() << ": " << (made ? made.message() : why)
        << '\n';
    return kTrouble;
  }
  const Element* element = elementOfPool(pool, poolName);
  const int practice = element ? element->practiceOption : 1;
  out << "Wrote " << target.string() << ": " << plural(drill.questions, "question", "questions")
      << " in " << plural(drill.groups, "group", "groups") << ".\n"
      << "To study them: cd " << outDir << " && pellora, then option " << practice
      << " to practise them all in order;\n"
      << "option " << practice + 1 << " gives an exam of one question from each of these "
      << plural(drill.groups, "group", "groups") << ".\n";
  return kDone;
}

}  // namespace pellora::pooltool
