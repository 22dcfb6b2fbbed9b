#pragma once
// A pool file as the study commands see it: its groups with their headings, its question records
// in pool order, and the headings of its subelements. Read through the channels, by the
// program's own line read and question record.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pool/question_record.h"

namespace pellora::pooltool {

// The three elements, each with the pool file name the program looks for and the first letter
// of its question ids.
struct Element {
  int number;
  char letter;
  std::string_view poolFile;
  std::string_view name;
  int practiceOption;  // at the main menu; the exam is the next option
};

inline constexpr Element kElements[] = {
    {2, 'T', "tech.txt", "Technician", 1},
    {3, 'G', "GENERAL.txt", "General", 4},
    {4, 'E', "extra.txt", "Amateur Extra", 7},
};

const Element* elementOfLetter(char letter);

struct PoolGroup {
  std::string id;              // the header's first characters, up to the blank before "["
  std::string heading;         // the text after the size
  std::string headerLine;      // the whole header line
  std::vector<int> questions;  // indices into StudyPool::questions
};

struct PoolQuestion {
  std::string id;
  int group = -1;  // index into StudyPool::groups; -1 before the first header
  QuestionRecord record;
};

struct StudyPool {
  std::string name;  // the file name as given
  std::vector<PoolGroup> groups;
  std::vector<PoolQuestion> questions;
  std::map<std::string, std::string> subelementHeadings;  // "T1" -> its heading, where given
  std::map<std::string, std::string> subelementLines;     // "T1" -> the whole line it stands in

  const PoolQuestion* find(std::string_view id) const;
  // The group that holds the question `id`; for an id the pool no longer holds, the group its
  // first three characters name. -1 for neither.
  int groupOf(std::string_view id) const;
  int findGroup(std::string_view groupId) const;
  std::string subelementHeading(std::string_view subelement) const;  // "" when not given
};

// The subelement of a group or question id: its first two characters.
std::string subelementOf(std::string_view id);

// Reads `name` (found without regard to letter case); a failure raises the channel's RunError.
StudyPool readStudyPool(const std::string& name);

// The log's lines by the program's line read; a failure raises the channel's RunError.
std::vector<std::string> readLogLines(const std::string& name);

// `dir` joined with `file`, as a channel name.
std::string inDirectory(const std::string& dir, std::string_view file);

// Whether a file of this name exists, found without regard to letter case.
bool fileExists(const std::string& name);

}  // namespace pellora::pooltool
