// What one program writes the other reads: the log record that the program's summary appends
// is read back by the study commands, and a pool that the import writes (an answer with "|" in
// position 6 and a heading in another letter case among it) is clean by the check, asked by the
// program as it was published, and named by progress.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "formats/log_record.h"
#include "pooltool/check/check.h"
#include "pooltool/command_table.h"
#include "pooltool/fixture.h"
#include "pooltool/import/import.h"
#include "pooltool/study/study_pool.h"
#include "support/grid_text.h"
#include "support/program_run.h"

namespace pellora::pooltool {
namespace {

using pellora::testing::ProgramResult;
using pellora::testing::ProgramScript;
using pellora::testing::runScripted;
using pellora::testing::screenText;
using pellora::testing::TempDir;
using testing::contains;
using testing::runToolOn;
using testing::sourceFile;
using testing::ToolOutput;

// A command of the tool on the files of `dir`, with a history of its own there.
std::string toolOutput(const TempDir& dir, std::vector<std::string> args) {
  const ToolOutput result =
      runToolOn(args, {}, UserState{(dir.path() / "history.tsv").string(), 11396.5});
  EXPECT_EQ(result.status, 0) << result.err;
  return result.out;
}

ProgramResult practise(const TempDir& dir, const std::string& keys) {
  ProgramScript script;
  script.keys = keys;
  script.keyChunk = 1;  // each key a wait of its own, so that every screen is seen
  script.historyPath = (dir.path() / "history.tsv").string();
  return runScripted(dir.path(), script);
}

TEST(FormatContract, TheSummarysLogRecordIsReadByTheStudyCommands) {
  TempDir dir;
  dir.write("tech.txt", sourceFile("examples/tech.txt"));
  // T1A01 right (B), T1A02 missed (A, the key is D), then X.
  ASSERT_EQ(practise(dir, "1\rB\rA\r\rX\r\r").status, 0);

  std::vector<LogRun> runs;
  std::size_t lines = 0;
  const std::vector<LogWarning> warnings =
      scanLog((dir.path() / kLogFile).string(),
              [&](LogRun&& read) { runs.push_back(std::move(read)); }, lines);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(lines, 3u);
  ASSERT_EQ(runs.size(), 1u);
  const LogRun& run = runs[0];
  EXPECT_EQ(run.date, "03-15-2001");
  EXPECT_EQ(run.time, "14:22:05");
  EXPECT_EQ(run.questions, 2);
  EXPECT_EQ(run.grade, 50);
  EXPECT_EQ(run.missed, std::vector<std::string>{"T1A02"});

  const std::string review = toolOutput(dir, {"review", dir.path().string()});
  EXPECT_TRUE(contains(review, "T1A02")) << review;
  EXPECT_TRUE(contains(review, "What is an amateur station?")) << review;
}

TEST(FormatContract, AnImportedPoolIsCleanAskedAsPublishedAndNamedByProgress) {
  const ImportResult imported = importOfficial(
      "Subelement T1 - RULES [1 Exam Question - 1 Group]\n"
      "T1A Terms\n"
      "T1A01 (C)\nHow long is the feeder?\nA. 12 ft| 3 ft\nB. b\nC. c\nD. d\n~~\n");
  ASSERT_TRUE(imported.converted());
  const CheckResult checked = checkPool(imported.pool);
  ASSERT_TRUE(checked.clean()) << checked.problems.front().what;
  EXPECT_EQ(checked.questions, 1);

  TempDir dir;
  dir.write("tech.txt", imported.pool);
  // One question, answered wrong with A: the run asks nothing else, the answer reads as published.
  const ProgramResult result = practise(dir, "1\rA\r\r\r");
  ASSERT_EQ(result.status, 0);
  bool shown = false;
  for (const Console& screen : result.keyWaits) {
    shown = shown || contains(screenText(screen), "A) 12 ft\xb3 3 ft");
  }
  EXPECT_TRUE(shown);
  EXPECT_TRUE(contains(screenText(result.finalScreen), "Total Questions : 1"))
      << [&] { return screenText(result.finalScreen); }();

  const std::string progress = toolOutput(dir, {"progress", dir.path().string()});
  EXPECT_TRUE(contains(progress, "T1     1 miss      RULES [1 Exam Question - 1 Group]"))
      << progress;
}

}  // namespace
}  // namespace pellora::pooltool
