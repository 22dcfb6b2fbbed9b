// The log reader: whole records become runs; records cut short, empty runs and foreign text are
// passed over with a warning at the line where they start.

#include "pooltool/log_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellora::pooltool {
namespace {

const std::string kExam = "12-22-2026 14:22:05   Questions= 10   Grade= 80%   Incorrect Questions:";
const std::string kClean =
    "12-23-2026 09:00:00   Questions= 4   Grade= 100%   Incorrect Questions:";

TEST(LogRecords, AWholeRecordGivesItsFields) {
  const LogReading reading = readLogRecords({kExam, "T1A02 T6A01 ", ""});
  ASSERT_EQ(reading.runs.size(), 1u);
  const LogRun& run = reading.runs[0];
  EXPECT_EQ(run.line, 1);
  EXPECT_EQ(run.date, "12-22-2026");
  EXPECT_EQ(run.time, "14:22:05");
  EXPECT_EQ(run.questions, 10);
  EXPECT_EQ(run.grade, 80);
  EXPECT_EQ(run.missed, (std::vector<std::string>{"T1A02", "T6A01"}));
  EXPECT_TRUE(reading.warnings.empty());
  EXPECT_EQ(sortableTime(run), "2026-12-22 14:22:05");
}

struct Case {
  const char* what;
  std::vector<std::string> lines;
  std::vector<int> runLines;      // the first lines of the runs read
  std::vector<int> warningLines;  // the lines the warnings name
};

TEST(LogRecords, ReadsTheRunsAndWarnsOfTheRest) {
  const std::vector<Case> cases = {
      Case{"no misses: an empty second line", {kClean, "", ""}, {1}, {}},
      Case{"two records", {kExam, "T1A02 T6A01 ", "", kClean, "", ""}, {1, 4}, {}},
      Case{"an empty log", {}, {}, {}},
      Case{"the first line alone at the end", {kClean, "", "", kExam}, {1}, {4}},
      Case{"the misses cut short at the end", {kExam, "T1A02 T6"}, {}, {1}},
      Case{"the empty third line missing", {kExam, "T1A02 T6A01 "}, {}, {1}},
      Case{"cut short, the next record on the same line",
           {kExam, "T1A02 T6" + kClean, "", ""},
           {2},
           {1}},
      Case{"the first line cut short and continued",
           {"12-22-2026 14:22:05   Questi" + kClean, "", ""},
           {1},
           {1}},
      Case{"foreign text in front of a record cut short: one warning", {"Backup" + kExam}, {}, {1}},
      Case{"Questions= 0",
           {"12-21-2026 10:00:00   Questions= 0   Grade= 0%   Incorrect Questions:", "", "", kClean,
            "", ""},
           {4},
           {1}},
      Case{"foreign text between records",
           {kClean, "", "", "Backup finished", "at 10:02", kClean, "", ""},
           {1, 6},
           {4}},
      Case{"blank lines between records", {kClean, "", "", "", "", kClean, "", ""}, {1, 6}, {}},
      Case{"a grade that does not match the misses", {kExam, "T1A02 ", ""}, {}, {1}},
      Case{"more misses than questions",
           {"12-22-2026 14:22:05   Questions= 1   Grade= 0%   Incorrect Questions:", "T1A01 T1A02 ",
            ""},
           {},
           {1}},
      Case{"ids not each followed by a blank", {kExam, "T1A02T6A01 ", ""}, {}, {1}},
      Case{"a date that is not one",
           {"12-2x-2026 14:22:05   Questions= 4   Grade= 100%   "
            "Incorrect Questions:",
            "", ""},
           {},
           {1}},
  };
  for (const Case& c : cases) {
    const LogReading reading = readLogRecords(c.lines);
    std::vector<int> runLines;
    for (const LogRun& run : reading.runs) runLines.push_back(run.line);
    std::vector<int> warningLines;
    for (const Problem& warning : reading.warnings) warningLines.push_back(warning.line);
    EXPECT_EQ(runLines, c.runLines) << c.what;
    EXPECT_EQ(warningLines, c.warningLines) << c.what;
  }
}

}  // namespace
}  // namespace pellora::pooltool
