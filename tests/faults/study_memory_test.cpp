// The study commands in bounded memory: a long log is read run by run, and what is kept is
// counts per question and group, not the runs.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "allocation_limit.h"
#include "pooltool/command_table.h"
#include "support/program_run.h"
#include "support/source_file.h"

namespace pellora {
namespace {

using testing::AllocationLimit;
using testing::TempDir;

using testing::sourceFile;

// A log of a hundred thousand copies of `record`, beside the sample pool.
void writeLongLog(const TempDir& dir, const std::string& record) {
  dir.write("tech.txt", sourceFile("examples/tech.txt"));
  std::string log;
  for (int i = 0; i < 100000; ++i) log += record;
  dir.write("PELLORA.LOG", log);
}

struct MemoryCase {
  const char* what;
  std::string record;
  std::vector<std::string> command;  // the directory is added
  std::vector<std::string> shown;
};

// Holding every line, or every run, would take single blocks far above the limit. Exams too:
// their stamps are kept only for the chart of the text report, which shows each.
TEST(StudyMemory, ALogOfAHundredThousandRunsIsReadInTheMemoryOfAFew) {
  const std::string practice =
      "12-22-2026 14:22:05   Questions= 30   Grade= 96%   Incorrect Questions:\r\nT1A02 \r\n\r\n";
  // As many questions as the pool has groups: an exam.
  const std::string exam =
      "12-22-2026 14:22:05   Questions= 10   Grade= 90%   Incorrect Questions:\r\nT1A02 \r\n\r\n";
  const MemoryCase cases[] = {
      {"practice runs",
       practice,
       {"progress"},
       {"  100000 runs, 0 exams; first 12-22-2026", "    T1A02  100000 times"}},
      {"exams, as figures", exam, {"progress", "--json"}, {"100000"}},
      {"exams, reviewed", exam, {"review"}, {"T1A02  Purpose and definitions"}},
  };
  for (const MemoryCase& c : cases) {
    TempDir dir;
    writeLongLog(dir, c.record);
    std::vector<std::string> command = c.command;
    command.push_back(dir.path().string());
    std::ostringstream out;
    std::ostringstream err;
    int status = -1;
    {
      const AllocationLimit limit(1 << 20);
      status = pooltool::runTool(command, out, err, {}, {(dir.path() / "history.tsv").string(), 0});
    }
    EXPECT_EQ(status, 0) << c.what << ": " << err.str();
    for (const std::string& text : c.shown) {
      EXPECT_NE(out.str().find(text), std::string::npos)
          << c.what << ": " << out.str().substr(0, 400);
    }
  }
}

}  // namespace
}  // namespace pellora
