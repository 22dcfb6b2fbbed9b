#include "pooltool/study_pool.h"

#include <algorithm>

#include "console/io/channels.h"
#include "console/io/file_names.h"
#include "pool/channel_lines.h"
#include "pool/pool_line.h"
#include "pooltool/text_scan.h"

namespace pellora::pooltool {

namespace {

constexpr std::size_t kSizeEnd = 10;  // the group size is in positions 9-10

PoolGroup groupOfHeader(const std::string& line) {
  PoolGroup group;
  group.headerLine = line;
  group.id = trimmed(std::string_view(line).substr(0, 4));
  // The heading follows the "]" that closes the size, where there is one.
  const std::size_t close = line.find(']', 5);
  const std::size_t start = close != std::string::npos ? close + 1 : kSizeEnd;
  const std::string_view rest = start < line.size() ? std::string_view(line).substr(start) : "";
  group.heading = trimmed(rest);
  return group;
}

// A subelement heading line as the published pools write it, "SUBELEMENT T1 - heading", or
// one that starts with the subelement's id, "T1 - heading".
void noteSubelementHeading(std::string_view line, StudyPool& pool) {
  std::string_view text = line;
  if (text.starts_with("SUBELEMENT ")) text.remove_prefix(11);
  if (text.size() < 3 || !elementOfLetter(text[0]) || text[1] < '0' || text[1] > '9' ||
      text[2] != ' ') {
    return;
  }
  std::string_view heading = text.substr(3);
  const std::size_t start = heading.find_first_not_of(" -");
  if (start == std::string_view::npos) return;
  const std::string subelement(text.substr(0, 2));
  if (pool.subelementHeadings.emplace(subelement, trimmed(heading.substr(start))).second) {
    pool.subelementLines.emplace(subelement, line);
  }
}

}  // namespace

const Element* elementOfLetter(char letter) {
  for (const Element& element : kElements) {
    if (element.letter == letter) return &element;
  }
  return nullptr;
}

const PoolQuestion* StudyPool::find(std::string_view id) const {
  for (const PoolQuestion& question : questions) {
    if (question.id == id) return &question;
  }
  return nullptr;
}

int StudyPool::groupOf(std::string_view id) const {
  if (const PoolQuestion* question = find(id)) return question->group;
  return findGroup(id.substr(0, 3));
}

int StudyPool::findGroup(std::string_view groupId) const {
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].id == groupId) return static_cast<int>(i);
  }
  return -1;
}

std::string StudyPool::subelementHeading(std::string_view subelement) const {
  const auto found = subelementHeadings.find(std::string(subelement));
  return found == subelementHeadings.end() ? "" : found->second;
}

std::string subelementOf(std::string_view id) {
  return std::string(id.substr(0, 2));
}

StudyPool readStudyPool(const std::string& name) {
  StudyPool pool;
  pool.name = name;
  ChannelTable table{PrinterPaths{}};
  openChannel(table, name, kPoolChannel, ChannelMode::Read);
  ChannelLineSource source(table, kPoolChannel);
  std::string line;
  while (!source.atEnd()) {
    source.readInto(line);
    if (isGroupHeader(line)) {
      pool.groups.push_back(groupOfHeader(line));
    } else if (isQuestionLine(line)) {
      PoolQuestion question;
      question.id = questionId(line);
      question.group = static_cast<int>(pool.groups.size()) - 1;
      question.record.questionLine = line;
      readAnswers(source, question.record);
      if (question.group >= 0) {
        pool.groups.back().questions.push_back(static_cast<int>(pool.questions.size()));
      }
      pool.questions.push_back(std::move(question));
    } else {
      noteSubelementHeading(line, pool);
    }
  }
  closeChannel(table, kPoolChannel);
  return pool;
}

std::vector<std::string> readLogLines(const std::string& name) {
  ChannelTable table{PrinterPaths{}};
  openChannel(table, name, kPoolChannel, ChannelMode::Read);
  std::vector<std::string> lines;
  while (!atEndOfFile(table, kPoolChannel)) lines.push_back(readLine(table, kPoolChannel));
  closeChannel(table, kPoolChannel);
  return lines;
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
