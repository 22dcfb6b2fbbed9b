#include "pooltool/study/study_pool.h"

#include <algorithm>
#include <filesystem>

#include "devices/io/channels.h"
#include "devices/io/file_names.h"
#include "formats/pool_file.h"
#include "ground/run_error.h"
#include "pool/channel_lines.h"
#include "pooltool/failure.h"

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

// Runs `read` over the channel of `name`, the way the program reads its files.
template <typename Read>
void readChannel(const std::string& name, Read read) {
  try {
    ChannelTable table{PrinterPaths{}};
    openChannel(table, name, kPoolChannel, ChannelMode::Read);
    read(table);
    closeChannel(table, kPoolChannel);
  } catch (const RunError& error) {
    // The system's own reason where it gave one, as check and import say it.
    throw Failure("cannot read " + name + ": " + reasonOf(error));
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

// The lines of a pool text that the tool wrote itself, every line ended by the line end, with
// no byte that the program's line read would take apart.
class WrittenPoolLines final : public PoolLineSource {
 public:
  explicit WrittenPoolLines(std::string_view text) : rest_(text) {}
  bool atEnd() override { return rest_.empty(); }
  void readInto(std::string& line) override {
    if (rest_.empty()) raise(ErrorKind::InputPastEndOfFile);
    const std::size_t end = std::min(rest_.find(kLineEnd), rest_.size());
    line.assign(rest_.substr(0, end));
    rest_.remove_prefix(std::min(end + kLineEnd.size(), rest_.size()));
  }
  void skipLines(int count) override {
    std::string line;
    for (int i = 0; i < count; ++i) readInto(line);
  }
  bool readLineThat(LineStartTest test, std::string& line) override {
    while (!atEnd()) {
      readInto(line);
      if (test.holds(line)) return true;
    }
    return false;
  }

 private:
  std::string_view rest_;
};

}  // namespace

StudyPool readStudyPool(const std::string& name) {
  StudyPool pool;
  pool.name = name;
  readChannel(name, [&](ChannelTable& table) {
    ChannelLineSource source(table, kPoolChannel);
    readPoolLines(source, pool);
  });
  return pool;
}

StudyPool studyPoolOfText(std::string_view text, const std::string& name) {
  StudyPool pool;
  pool.name = name;
  WrittenPoolLines source(text);
  try {
    readPoolLines(source, pool);
  } catch (const RunError& error) {
    throw Failure("cannot read " + name + ": " + reasonOf(error));  // a record cut short
  }
  return pool;
}

std::vector<LogWarning> scanLog(const std::string& name, const RunReader& onRun,
                                std::size_t& lines) {
  std::vector<LogWarning> warnings;
  lines = 0;
  readChannel(name, [&](ChannelTable& table) {
    const LineReader next = [&](std::string& line) {
      if (atEndOfFile(table, kPoolChannel)) return false;
      line = readLine(table, kPoolChannel);
      ++lines;
      return true;
    };
    warnings = scanLogRecords(next, onRun);
  });
  return warnings;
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
