#pragma once
// A pool file as the study commands see it: its groups with their headings, its question records
// in pool order, and the headings of its subelements. Read by the program's own line rules and
// question record.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/elements.h"
#include "formats/log_record.h"
#include "pool/question_record.h"

namespace pellora::pooltool {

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
  // Where each id and group id first stands, so that a log of many misses is looked up in time
  // that grows with the log, not with the log times the pool. Filled by readStudyPool.
  std::unordered_map<std::string, std::size_t> questionAt;
  std::unordered_map<std::string, std::size_t> groupAt;

  const PoolQuestion* find(std::string_view id) const;
  // The group that holds the question `id`; for an id the pool no longer holds, the group its
  // first three characters name. -1 for neither.
  int groupOf(std::string_view id) const;
  int findGroup(std::string_view groupId) const;
  std::string subelementHeading(std::string_view subelement) const;  // "" when not given
};

// Reads `name` (found without regard to letter case) as the program reads a pool; a file that
// cannot be read is a Failure that names it and gives the program's message.
StudyPool readStudyPool(const std::string& name);
// The same of a pool text the tool has made (an imported release); `name` names it.
StudyPool studyPoolOfText(std::string_view text, const std::string& name);

// The log's runs, each handed to `onRun` as its lines are read by the program's line rules; a
// file that cannot be read is a Failure as above. Gives the warnings; `lines` gets the count
// of lines read.
std::vector<LogWarning> scanLog(const std::string& name, const RunReader& onRun,
                                std::size_t& lines);

// The element of a pool: the first letter of its ids, else its file name; nullptr for neither.
const Element* elementOfPool(const StudyPool& pool, const std::string& name);

// `dir` joined with `file`, as a file name the user would write.
std::string inDirectory(const std::string& dir, std::string_view file);

// Whether a file of this name exists, found without regard to letter case.
bool fileExists(const std::string& name);

}  // namespace pellora::pooltool
