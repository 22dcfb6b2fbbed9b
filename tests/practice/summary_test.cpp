// The testing summary: its log record, the pass mark at its edge, and the run with nothing
// answered.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "practice/run_state.h"
#include "support/program_run.h"

namespace pellora {
namespace {

using testing::poolBytes;
using testing::ProgramResult;
using testing::ProgramScript;
using testing::rowTextTrimmed;
using testing::runScripted;
using testing::screenText;
using testing::TempDir;

constexpr const char* kLogFile = "PELLORA.LOG";

// `count` questions, each with key A, ids Q01, Q02, ...
std::string keyAPool(int count) {
  std::vector<std::string> lines;
  for (int n = 1; n <= count; ++n) {
    lines.push_back("Q" + std::string(n < 10 ? "000" : "00") + std::to_string(n) + "|A Q?");
    for (const char* answer : {"a", "b", "c", "d"}) lines.push_back(answer);
  }
  return poolBytes(lines);
}

ProgramResult practise(const TempDir& dir, const std::string& keys) {
  ProgramScript script;
  script.keys = keys;
  return runScripted(dir.path(), script);
}

TEST(Summary, SeventyFourIsThePassMark) {
  const struct {
    int answered;
    int wrong;
    const char* message;
  } cases[] = {
      {27, 7, "Congradulations you have passed this test with a 74 % grade!"},
      {15, 4, "Sorry you did not get a passing grade on this test. Your grade was 73 % ."},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("tech.txt", keyAPool(30));
    std::string keys = "1\r";
    for (int n = 1; n <= c.answered; ++n) keys += n <= c.wrong ? "B\r\r" : "A\r";
    const ProgramResult result = practise(dir, keys + "X\r\r");
    EXPECT_EQ(rowTextTrimmed(result.finalScreen, 9), c.message) << screenText(result.finalScreen);
    const std::string grade = c.answered == 27 ? "74" : "73";
    EXPECT_NE(dir.read(kLogFile).find("Questions= " + std::to_string(c.answered) +
                                      "   Grade= " + grade + "%"),
              std::string::npos)
        << dir.read(kLogFile);
  }
}

// Nothing answered: the totals, no grade and no message, the rest of the summary in its rows, and
// the log as it was.
TEST(Summary, NothingAnsweredShowsNoGradeAndLogsNothing) {
  const struct {
    const char* name;
    std::string pool;
    const char* keys;
  } cases[] = {
      {"X at the first question", keyAPool(2), "1\rX\r\r"},
      {"x at the first drawn question", poolBytes({"G1A [    1]"}) + keyAPool(1), "2\rx\r\r"},
      {"a pool without questions", poolBytes({"Only a title", "", "and a note"}), "1\r\r"},
      {"a pool without groups", keyAPool(3), "2\r\r"},
  };
  const std::string earlier = "an earlier record\r\n\r\n\r\n";
  for (const auto& c : cases) {
    for (const bool logExists : {false, true}) {
      TempDir dir;
      dir.write("tech.txt", c.pool);
      if (logExists) dir.write(kLogFile, earlier);
      const ProgramResult result = practise(dir, c.keys);
      EXPECT_EQ(result.status, 0) << c.name;
      EXPECT_EQ(screenText(result.finalScreen),
                std::string(29, ' ') + "Testing Summary\n\n" + "Total Questions : 0" +
                    std::string(9, ' ') + "Total Wrong Answers 0\n\n" +
                    "Review the following questions:\n\n\n\n\n\n\n" + "Press Enter to End" +
                    std::string(13, '\n'))
          << c.name;
      EXPECT_EQ(result.finalScreen.cursorRow, 14) << c.name;  // below the prompt after Enter
      if (logExists) {
        EXPECT_EQ(dir.read(kLogFile), earlier) << c.name;
      } else {
        EXPECT_FALSE(dir.exists(kLogFile)) << c.name;
      }
    }
  }
}

}  // namespace
}  // namespace pellora
