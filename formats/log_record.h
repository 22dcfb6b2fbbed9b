#pragma once
// The practice log: one record of three lines per run that asked a question, appended by the
// summary and read by the study commands. Line 1 is the date, the time, the questions asked and
// the grade, «12-22-2026 14:22:05   Questions= 10   Grade= 80%   Incorrect Questions:», the
// numbers in number text; line 2 each missed id followed by one blank; line 3 is empty. The
// file may also hold records cut short and text of other programs.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pellora {

inline constexpr std::string_view kLogFile = "pellora.log";
inline constexpr int kLogRecordLines = 3;

// --- Writing ---

// The three lines of the record of a run, without their line ends.
std::array<std::string, kLogRecordLines> logRecordLines(std::string_view date,
                                                        std::string_view time, float asked,
                                                        float grade,
                                                        const std::vector<std::string>& missed);
// Line 1 up to its grade, «12-22-2026 14:22:05   Questions= 10   Grade= 80%»: how a run is
// named where its misses are not listed.
std::string logRunStamp(std::string_view date, std::string_view time, float asked, float grade);

// --- Reading ---

struct LogRun {
  int line = 0;      // the record's first line, from 1
  std::string date;  // mm-dd-yyyy
  std::string time;  // hh:mm:ss
  int questions = 0;
  int grade = 0;
  std::vector<std::string> missed;  // ids, in the order they were missed
};

struct LogWarning {
  int line = 0;  // from 1
  std::string what;
};

// Gives the next line of the log without its line end, as the program's line read gives them;
// false at the end.
using LineReader = std::function<bool(std::string& line)>;
using RunReader = std::function<void(LogRun&& run)>;

// Reads the log line by line, handing each run to `onRun` as it is read: only a record's few
// lines are held at a time. Gives the warnings.
std::vector<LogWarning> scanLogRecords(const LineReader& nextLine, const RunReader& onRun);

// The date as yyyy-mm-dd and the time, for ordering runs by when they were taken.
std::string sortableTime(const LogRun& run);

}  // namespace pellora
