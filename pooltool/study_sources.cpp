#include "pooltool/study_sources.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "console/io/file_names.h"
#include "console/screen/run_error.h"
#include "pooltool/exit_status.h"
#include "pooltool/plural.h"

namespace pellora::pooltool {

namespace {

constexpr char kCtrlZ = 26;

// The bytes after the first Ctrl-Z, other than further Ctrl-Z bytes: 0 for a log that ends in one.
std::size_t bytesAfterEndOfData(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t mark = bytes.find(kCtrlZ);
  if (mark == std::string::npos) return 0;
  return static_cast<std::size_t>(std::count_if(bytes.begin() + static_cast<std::ptrdiff_t>(mark),
                                                bytes.end(), [](char c) { return c != kCtrlZ; }));
}

}  // namespace

std::size_t StudySources::slot(const Element& element) {
  return static_cast<std::size_t>(&element - kElements);
}

const StudyPool* StudySources::poolOf(const Element& element) const {
  const auto& pool = pools[slot(element)];
  return pool ? &*pool : nullptr;
}

std::vector<int> StudySources::runsOf(const Element& element) const {
  std::vector<int> runs;
  for (std::size_t i = 0; i < runElement.size(); ++i) {
    if (runElement[i] == &element) runs.push_back(static_cast<int>(i));
  }
  return runs;
}

std::optional<StudySources> readStudySources(const std::string& logName,
                                             const std::vector<PoolToRead>& pools,
                                             std::ostream& err) {
  StudySources sources;
  sources.logName = logName;
  std::vector<PoolShape> shapes;
  for (const PoolToRead& wanted : pools) {
    try {
      StudyPool pool = readStudyPool(wanted.name);
      shapes.push_back({wanted.element, static_cast<int>(pool.groups.size()),
                        static_cast<int>(pool.questions.size())});
      sources.pools[StudySources::slot(*wanted.element)] = std::move(pool);
    } catch (const RunError& error) {
      err << "pellora-pool: warning: cannot read " << wanted.name << ": "
          << errorInfo(error.kind).message << "; its runs are shown without it\n";
    }
  }
  std::size_t lineCount = 0;
  try {
    const std::vector<std::string> lines = readLogLines(logName);
    lineCount = lines.size();
    sources.log = readLogRecords(lines);
  } catch (const RunError& error) {
    err << "pellora-pool: cannot read " << logName << ": " << errorInfo(error.kind).message << '\n';
    return std::nullopt;
  }
  // Warnings name the log as it is found, in whatever letter case.
  if (const ResolvedName found = resolveName(logName); found.exists) {
    sources.logName = found.path.string();
  }
  for (const Problem& warning : sources.log.warnings) {
    err << "pellora-pool: warning: " << sources.logName << ':' << warning.line << ": "
        << warning.what << '\n';
  }
  if (const std::size_t unread = bytesAfterEndOfData(sources.logName)) {
    err << "pellora-pool: warning: " << sources.logName << ':' << lineCount + 1
        << ": a Ctrl-Z ends the log's data here, as it ends the program's reading; the "
        << plural(static_cast<int>(unread), "byte", "bytes") << " after it are not read\n";
  }
  for (const LogRun& run : sources.log.runs) {
    const Element* element = elementOfRun(run, shapes);
    bool exam = false;
    for (const PoolShape& shape : shapes) {
      if (shape.element == element) exam = isExam(run, shape);
    }
    sources.runElement.push_back(element);
    sources.runIsExam.push_back(exam);
  }
  return sources;
}

std::vector<PoolToRead> poolsInDirectory(const std::string& dir) {
  std::vector<PoolToRead> pools;
  for (const Element& element : kElements) {
    const std::string name = inDirectory(dir, element.poolFile);
    if (fileExists(name)) pools.push_back({&element, name});
  }
  return pools;
}

std::optional<StudySources> readDirectorySources(const std::vector<std::string>& names,
                                                 const std::string* logOption, std::ostream& out,
                                                 std::ostream& err, int& status) {
  const std::string dir = names.empty() ? "." : names.front();
  const std::string logName = logOption ? *logOption : inDirectory(dir, kLogFile);
  std::optional<StudySources> sources = readStudySources(logName, poolsInDirectory(dir), err);
  status = sources ? kDone : kTrouble;
  if (sources && sources->log.runs.empty()) {
    out << sources->logName << " holds no usable record of a run yet.\n";
    sources.reset();
  }
  return sources;
}

std::vector<int> lastOf(const std::vector<int>& runs, int count) {
  const std::size_t keep = std::min(runs.size(), static_cast<std::size_t>(std::max(count, 0)));
  return std::vector<int>(runs.end() - static_cast<std::ptrdiff_t>(keep), runs.end());
}

}  // namespace pellora::pooltool
