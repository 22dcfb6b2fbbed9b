#pragma once
// All of a log's runs from lines held in memory, for tests that check the log reader's findings
// as a whole.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "formats/log_record.h"

namespace pellora::testing {

struct LogReading {
  std::vector<LogRun> runs;          // in the order of the file
  std::vector<LogWarning> warnings;  // each record or text passed over, at the line it starts
};

inline LogReading readLogRecords(const std::vector<std::string>& lines) {
  LogReading reading;
  std::size_t at = 0;
  const LineReader next = [&](std::string& line) {
    if (at == lines.size()) return false;
    line = lines[at++];
    return true;
  };
  const RunReader keep = [&](LogRun&& run) { reading.runs.push_back(std::move(run)); };
  reading.warnings = scanLogRecords(next, keep);
  return reading;
}

}  // namespace pellora::testing
