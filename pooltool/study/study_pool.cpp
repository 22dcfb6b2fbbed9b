#include "pooltool/study/study_pool.h"

#include <algorithm>
#include <filesystem>

#include "devices/system/file_names.h"
#include "formats/line_rules.h"
#include "formats/pool_file.h"
#include "ground/run_error.h"
#include "pool/text_lines.h"
#include "pooltool/failure.h"
#include "pooltool/input_file.h"

namespace pellora::pooltool {

namespace {

PoolGroup groupOfHeader(const std::string& line) {
  PoolGroup group;
  group.headerLine = line;
  group.id = groupId(line);
  group.heading = groupHeading(line);
  return group;
}

// The first heading of each subelement that has a title, and the whole line it stands in.
void noteSubelementHeading(const std::string& line, StudyPool& pool) {
  const std::optional<SubelementHeading> heading = readSubelementHeading(line);
  if (!heading || heading->title.empty()) return;
  if (pool.subelementHeadings.emplace(heading->id, heading->title).second) {
    pool.subelementLines.emplace(heading->id, line);
  }
}

}  // namespace

const PoolQuestion* StudyPool::find(std::string_view id) const {
  const auto found = questionAt.find(std::string(id));
  return found == questionAt.end() ? nullptr : &questions[found->second];
}

int StudyPool::groupOf(std::string_view id) const {
  if (const PoolQuestion* question = find(id)) return question->group;
  return findGroup(groupIdOf(id));
}

int StudyPool::findGroup(std::string_view groupId) const {
  const auto found = groupAt.find(std::string(groupId));
  return found == groupAt.end() ? -1 : static_cast<int>(found->second);
}

std::string StudyPool::subelementHeading(std::string_view subelement) const {
  const auto found = subelementHeadings.find(std::string(subelement));
  return found == subelementHeadings.end() ? "" : found->second;
}

namespace {

// The groups, records and subelement headings of the lines of `source`.
void readPoolLines(PoolLineSource& source, StudyPool& pool) {
  std::string line;
  while (!source.atEnd()) {
    source.readInto(line);
    if (isGroupHeader(line)) {
      pool.groups.push_back(groupOfHeader(line));
      pool.groupAt.emplace(pool.groups.back().id, pool.groups.size() - 1);
    } else if (isQuestionLine(line)) {
      PoolQuestion question;
      question.id = questionId(line);
      question.group = static_cast<int>(pool.groups.size()) - 1;
      question.record.questionLine = line;
      readAnswers(source, question.record);
      if (question.group >= 0) {
        pool.groups.back().questions.push_back(static_cast<int>(pool.questions.size()));
      }
      pool.questionAt.emplace(question.id, pool.questions.size());
      pool.questions.push_back(std::move(question));
    } else {
      noteSubelementHeading(line, pool);
    }
  }
}

// Reads the pool lines of `bytes`; a record cut short is a Failure that names `name`.
void readPoolText(std::string_view bytes, const std::string& name, StudyPool& pool) {
  pool.name = name;
  TextLineSource source(bytes);
  try {
    readPoolLines(source, pool);
  } catch (const RunError& error) {
    throw Failure("cannot read " + name + ": " + reasonOf(error));  // a record cut short
  }
}

}  // namespace

StudyPool readStudyPool(const std::string& name) {
  StudyPool pool;
  readPoolText(readInputFile(name, Lookup::CaseAside), name, pool);
  return pool;
}

StudyPool studyPoolOfText(std::string_view text, const std::string& name) {
  StudyPool pool;
  readPoolText(text, name, pool);
  return pool;
}

std::vector<LogWarning> scanLog(const std::string& name, const RunReader& onRun,
                                std::size_t& lines) {
  InputBlocks input(name, Lookup::CaseAside);
  TextLines text([&input] { return input.next(); });
  lines = 0;
  const LineReader next = [&](std::string& line) {
    if (!text.readInto(line)) return false;
    ++lines;
    return true;
  };
  return scanLogRecords(next, onRun);
}

const Element* elementOfPool(const StudyPool& pool, const std::string& name) {
  if (!pool.questions.empty()) {
    if (const Element* element = elementOfLetter(pool.questions.front().id.front())) {
      return element;
    }
  }
  const std::string file = foldName(std::filesystem::path(name).filename().string());
  for (const Element& element : kElements) {
    if (foldName(element.poolFile) == file) return &element;
  }
  return nullptr;
}

std::string inDirectory(const std::string& dir, std::string_view file) {
  if (dir.empty() || dir == ".") return std::string(file);
  return dir.ends_with('/') ? dir + std::string(file) : dir + '/' + std::string(file);
}

bool fileExists(const std::string& name) {
  const ResolvedName resolved = resolveName(name);
  return resolved.exists && !std::filesystem::is_directory(resolved.path);
}

}  // namespace pellora::pooltool
