#include "pooltool/study/study_sources.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "devices/system/file_names.h"
#include "formats/text_file.h"
#include "pooltool/failure.h"
#include "pooltool/input_file.h"
#include "pooltool/plural.h"

namespace pellora::pooltool {

namespace {

// The bytes after the first Ctrl-Z, other than further Ctrl-Z bytes: 0 for a log that ends in one.
// Counted a block at a time, so that a long log is not held twice.
std::size_t bytesAfterEndOfData(const std::string& name) {
  bool pastMark = false;
  std::size_t after = 0;
  readInputBlocks(name, [&](std::string_view block) {
    if (!pastMark) {
      const std::size_t mark = block.find(kEndOfData);
      if (mark == std::string_view::npos) return;
      pastMark = true;
      block.remove_prefix(mark);
    }
    after += static_cast<std::size_t>(
        std::count_if(block.begin(), block.end(), [](char c) { return c != kEndOfData; }));
  });
  return after;
}

}  // namespace

std::size_t StudySources::slot(const Element& element) {
  return static_cast<std::size_t>(&element - kElements);
}

const StudyPool* StudySources::poolOf(const Element& element) const {
  const auto& pool = pools[slot(element)];
  return pool ? &*pool : nullptr;
}

const ElementRuns& StudySources::runsOf(const Element& element) const {
  return log.elements[slot(element)];
}

StudySources readStudySources(const std::string& logName, LogNamed named,
                              const std::vector<PoolToRead>& pools, const UserState& user,
                              std::ostream& err, const WhatToKeep& keep) {
  StudySources sources;
  sources.log.keepExamStamps = keep.examStamps;
  sources.logName = logName;
  sources.now = user.now;
  std::vector<PoolShape> shapes;
  for (const PoolToRead& wanted : pools) {
    try {
      StudyPool pool = readStudyPool(wanted.name);
      shapes.push_back({wanted.element, static_cast<int>(pool.groups.size()),
                        static_cast<int>(pool.questions.size())});
      sources.pools[StudySources::slot(*wanted.element)] = std::move(pool);
    } catch (const Failure& failure) {
      err << "pellora-pool: warning: " << failure.what() << "; its runs are shown without it\n";
    }
  }
  sources.history = readQuestionHistory(user.historyPath, sources.pools, err, keep.fit);
  // A directory where nothing was practised yet has no log, and runs on drill pools keep their
  // logs elsewhere: no log there is no run there. A log named on the command line must be there.
  if (named == LogNamed::InDirectory && !fileExists(logName)) {
    // Named as the program will write it: a new file takes the upper-case name.
    sources.logName = resolveName(logName).path.string();
    return sources;
  }
  // Each run is placed and folded in as it is read, and let go of.
  const RunReader fold = [&](LogRun&& run) {
    const Element* element = elementOfRun(run, shapes);
    bool exam = false;
    for (const PoolShape& shape : shapes) {
      if (shape.element == element) exam = isExam(run, shape);
    }
    noteRun(sources.log, run, element, exam, keep.runs);
  };
  std::size_t lineCount = 0;
  const std::vector<LogWarning> warnings = scanLog(logName, fold, lineCount);
  // Warnings name the log as it is found, in whatever letter case.
  if (const ResolvedName found = resolveName(logName); found.exists) {
    sources.logName = found.path.string();
  }
  for (const LogWarning& warning : warnings) {
    err << "pellora-pool: warning: " << sources.logName << ':' << warning.line << ": "
        << warning.what << '\n';
  }
  if (const std::size_t unread = bytesAfterEndOfData(sources.logName)) {
    err << "pellora-pool: warning: " << sources.logName << ':' << lineCount + 1
        << ": a Ctrl-Z ends the log's data here, as it ends the program's reading; the "
        << plural(static_cast<int>(unread), "byte", "bytes") << " after it are not read\n";
  }
  return sources;
}

std::vector<PoolToRead> poolsInDirectory(const std::string& dir) {
  // Where nothing is there, that is no run there; but a directory that is not one is a mistake.
  struct stat info {};
  if (::stat(dir.empty() ? "." : dir.c_str(), &info) != 0) {
    throw Failure("cannot read " + dir + ": " + std::strerror(errno));
  }
  if (!S_ISDIR(info.st_mode)) throw Failure("cannot read " + dir + ": " + std::strerror(ENOTDIR));
  std::vector<PoolToRead> pools;
  for (const Element& element : kElements) {
    const std::string name = inDirectory(dir, element.poolFile);
    if (fileExists(name)) pools.push_back({&element, name});
  }
  return pools;
}

StudySources readDirectory(const std::vector<std::string>& names, const std::string* logOption,
                           const UserState& user, std::ostream& err, const WhatToKeep& keep) {
  const std::string dir = names.empty() ? "." : names.front();
  const std::string logName = logOption ? *logOption : inDirectory(dir, kLogFile);
  return readStudySources(logName, logOption ? LogNamed::ByOption : LogNamed::InDirectory,
                          poolsInDirectory(dir), user, err, keep);
}

std::optional<StudySources> readDirectorySources(const std::vector<std::string>& names,
                                                 const std::string* logOption,
                                                 const UserState& user, std::ostream& out,
                                                 std::ostream& err, const WhatToKeep& keep) {
  StudySources sources = readDirectory(names, logOption, user, err, keep);
  if (sources.log.runs == 0 && sources.history.answers == 0 &&
      sources.history.changedAnswers == 0) {
    if (fileExists(sources.logName)) {
      out << sources.logName << " holds no usable record of a run yet.\n";
    } else {
      out << sources.logName
          << " is not there yet: no run in this directory,\n"
             "and no answer to its pools in the answer history.\n";
    }
    return std::nullopt;
  }
  return sources;
}

}  // namespace pellora::pooltool
