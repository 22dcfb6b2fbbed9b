// The log record: written as the summary appends it and read back. In a log, whole records become
// runs; records cut short, empty runs and foreign text are passed over with a warning at the line
// where they start.

#include "formats/log_record.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "support/bounded_run.h"
#include "support/log_lines.h"

namespace pellora {
namespace {

using testing::LogReading;
using testing::readLogRecords;

const std::string kExam = "12-22-2026 14:22:05   Questions= 10   Grade= 80%   Incorrect Questions:";
const std::string kClean =
    "12-23-2026 09:00:00   Questions= 4   Grade= 100%   Incorrect Questions:";

TEST(LogRecords, WrittenAsThreeLines) {
  const std::array<std::string, kLogRecordLines> expected{
      "03-15-2001 14:22:05   Questions= 35   Grade= 94%   Incorrect Questions:", "T1A01 T5A03 ",
      ""};
  EXPECT_EQ(logRecordLines("03-15-2001", "14:22:05", 35, 94, {"T1A01", "T5A03"}), expected);
  EXPECT_EQ(logRecordLines("03-15-2001", "14:22:05", 4, 100, {})[1], "");
  EXPECT_EQ(logRunStamp("12-22-2026", "14:22:05", 10, 80),
            "12-22-2026 14:22:05   Questions= 10   Grade= 80%");
}

TEST(LogRecords, AWrittenRecordIsReadBack) {
  const std::vector<std::string> missed = {"T1A02", "T6A01", "T5A03"};
  const auto lines = logRecordLines("12-22-2026", "14:22:05", 12, 75, missed);
  const LogReading reading = readLogRecords({lines.begin(), lines.end()});
  EXPECT_TRUE(reading.warnings.empty());
  ASSERT_EQ(reading.runs.size(), 1u);
  EXPECT_EQ(reading.runs[0].date, "12-22-2026");
  EXPECT_EQ(reading.runs[0].time, "14:22:05");
  EXPECT_EQ(reading.runs[0].questions, 12);
  EXPECT_EQ(reading.runs[0].grade, 75);
  EXPECT_EQ(reading.runs[0].missed, missed);
}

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
    for (const LogWarning& warning : reading.warnings) warningLines.push_back(warning.line);
    EXPECT_EQ(runLines, c.runLines) << c.what;
    EXPECT_EQ(warningLines, c.warningLines) << c.what;
  }
}

// A whole record whose count or grade cannot be: the warning says what is wrong with it, as
// written, instead of calling the record cut short.
TEST(LogRecords, SaysWhatIsWrongWithARecordsNumbers) {
  struct Numbers {
    const char* numbers;  // what stands between the time and the misses' title
    const char* warning;
  };
  const Numbers cases[] = {
      {"   Questions= 99999999999   Grade= 0%",
       "a record whose Questions= 99999999999 is larger than any run has; passed over"},
      {"   Questions=-35   Grade= 0%", "a record whose Questions=-35 is negative; passed over"},
      {"   Questions= 4   Grade=-97%", "a record whose Grade=-97 is negative; passed over"},
      {"   Questions= 4x   Grade= 100%",
       "a record whose Questions= 4x is not a number; passed over"},
      {"   Questions= 4   Grade= 1234567890123456%",
       "a record whose Grade= 12345678901... is larger than any run has; passed over"},
  };
  for (const Numbers& c : cases) {
    const std::string first =
        std::string("12-22-2026 14:22:05") + c.numbers + "   Incorrect Questions:";
    const LogReading reading = readLogRecords({first, "", "", kClean, "", ""});
    ASSERT_EQ(reading.warnings.size(), 1u) << c.numbers;
    EXPECT_EQ(reading.warnings[0].line, 1);
    EXPECT_EQ(reading.warnings[0].what, c.warning);
    ASSERT_EQ(reading.runs.size(), 1u) << c.numbers;  // the record after it is read
    EXPECT_EQ(reading.runs[0].line, 4);
  }
}

// A crafted line of a few megabytes, a record's start again and again with no grade after it:
// read in time that grows with its length, as every line of a log is.
TEST(LogRecords, ALongLineOfRecordStartsIsReadInLinearTime) {
  std::string line;
  for (int n = 0; n < 160000; ++n) line += "12-22-2026 14:22:05   Questions=";
  line += " 4%   Incorrect Questions:";
  EXPECT_TRUE(testing::endsWithin(std::chrono::seconds(60), [&] {
    const LogReading reading = readLogRecords({line, "", ""});
    return reading.runs.empty() && reading.warnings.size() == 1 ? 0 : 1;
  }));
}

}  // namespace
}  // namespace pellora
