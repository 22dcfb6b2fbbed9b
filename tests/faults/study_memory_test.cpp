// The study commands in bounded memory: a long log is read run by run, and what is kept is
// counts per question and group, not the runs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "allocation_limit.h"
#include "pooltool/command_table.h"
#include "support/program_run.h"

namespace pellora {
namespace {

using testing::AllocationLimit;
using testing::TempDir;

std::string sourceFile(const std::string& name) {
  const char* source = std::getenv("PELLORA_SOURCE_DIR");
  std::ifstream in(std::string(source ? source : ".") + "/" + name, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

TEST(StudyMemory, ALogOfAHundredThousandRunsIsReadInTheMemoryOfAFew) {
  TempDir dir;
  dir.write("tech.txt", sourceFile("examples/tech.txt"));
  constexpr int kRuns = 100000;
  std::string log;
  for (int i = 0; i < kRuns; ++i) {
    log +=
        "12-22-2026 14:22:05   Questions= 30   Grade= 96%   Incorrect Questions:\r\n"
        "T1A02 \r\n\r\n";
  }
  dir.write("PELLORA.LOG", log);
  std::ostringstream out;
  std::ostringstream err;
  int status = -1;
  {
    // Holding every line, or every run, would take single blocks far above this.
    const AllocationLimit limit(1 << 20);
    status = pooltool::runTool({"progress", dir.path().string()}, out, err, {},
                               {(dir.path() / "history.tsv").string(), 0});
  }
  EXPECT_EQ(status, 0) << err.str();
  EXPECT_NE(out.str().find("  100000 runs, 0 exams; first 12-22-2026"), std::string::npos)
      << out.str().substr(0, 400);
  EXPECT_NE(out.str().find("    T1A02  100000 times"), std::string::npos);
}

// Exams too: their stamps are kept only for the chart of the text report, which shows each.
TEST(StudyMemory, ALogOfAHundredThousandExamsIsReadInTheMemoryOfAFewWhereTheyAreNotShown) {
  TempDir dir;
  dir.write("tech.txt", sourceFile("examples/tech.txt"));
  constexpr int kRuns = 100000;
  std::string log;
  for (int i = 0; i < kRuns; ++i) {
    // As many questions as the pool has groups: an exam.
    log +=
        "12-22-2026 14:22:05   Questions= 10   Grade= 90%   Incorrect Questions:\r\n"
        "T1A02 \r\n\r\n";
  }
  dir.write("PELLORA.LOG", log);
  struct Case {
    std::vector<std::string> command;
    std::string shown;
  };
  for (const auto& [command, shown] :
       {Case{{"progress", "--json", dir.path().string()}, "100000"},
        Case{{"review", dir.path().string()}, "T1A02  Purpose and definitions"}}) {
    std::ostringstream out;
    std::ostringstream err;
    int status = -1;
    {
      const AllocationLimit limit(1 << 20);
      status = pooltool::runTool(command, out, err, {}, {(dir.path() / "history.tsv").string(), 0});
    }
    EXPECT_EQ(status, 0) << command.front() << ": " << err.str();
    EXPECT_NE(out.str().find(shown), std::string::npos) << out.str().substr(0, 400);
  }
}

}  // namespace
}  // namespace pellora
