#pragma once
// The runs of the practice log, read from its lines. The program appends three lines per run and
// never reads them back; the file may also hold records cut short and text of other programs.

#include <string>
#include <vector>

#include "pooltool/problem.h"

namespace pellora::pooltool {

struct LogRun {
  int line = 0;      // the record's first line, from 1
  std::string date;  // mm-dd-yyyy
  std::string time;  // hh:mm:ss
  int questions = 0;
  int grade = 0;
  std::vector<std::string> missed;  // ids, in the order they were missed
};

struct LogReading {
  std::vector<LogRun> runs;       // in the order of the file
  std::vector<Problem> warnings;  // each record or text passed over, at the line it starts
};

// `lines` are the log's lines without their line ends, as the program's line read gives them.
LogReading readLogRecords(const std::vector<std::string>& lines);

// The date as yyyy-mm-dd and the time, for ordering runs by when they were taken.
std::string sortableTime(const LogRun& run);

}  // namespace pellora::pooltool
