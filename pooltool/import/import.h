#pragma once
// Turns an official question pool release, saved or converted to plain text, into a pool file.

#include <string>
#include <string_view>
#include <vector>

#include "pooltool/import/text_encoding.h"
#include "pooltool/problem.h"

namespace pellora::pooltool {

struct ImportReport {
  SourceEncoding encoding = SourceEncoding::Utf8;
  int firstPoolLine = 0;  // the line where the pool was found to start
  int groups = 0;
  int questions = 0;
  int withdrawn = 0;                     // withdrawn questions left out
  std::vector<std::string> figureIds;    // questions whose text cites a figure, once per figure
  std::vector<std::string> figureNames;  // for each of figureIds, the figure it cites
  std::vector<std::string> emptyGroups;  // groups left out because every question was withdrawn
};

struct ImportResult {
  bool converted() const { return errors.empty(); }
  std::string pool;  // the pool file's bytes; empty unless converted
  ImportReport report;
  std::vector<Problem> errors;    // any of these: nothing may be written
  std::vector<Problem> warnings;  // converted all the same
};

ImportResult importOfficial(std::string_view officialText);

}  // namespace pellora::pooltool
