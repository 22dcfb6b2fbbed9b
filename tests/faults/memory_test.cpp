// Memory that runs out: the error stop with "Out of memory", every channel closed as on any stop;
// the answer history read in the memory of a line.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "allocation_limit.h"
#include "pooltool/command_table.h"
#include "support/program_run.h"

namespace pellora {
namespace {

using testing::AllocationLimit;
using testing::poolBytes;
using testing::ProgramResult;
using testing::ProgramScript;
using testing::runScripted;
using testing::screenText;
using testing::TempDir;

TEST(Memory, APoolLineLargerThanTheMemoryLeftStopsWithOutOfMemoryAndKeepsTheExamSoFar) {
  TempDir dir;
  const std::string huge = "H2A01|A " + std::string(4 << 20, 'h');
  dir.write("tech.txt", poolBytes({"H1A [    1]", "H1A01|B First question?", "a", "b", "c", "d",
                                   "H2A [    1]", huge, "a", "b", "c", "d"}));
  ProgramScript script;
  script.keys = "3\r3\r ";
  ProgramResult result;
  {
    const AllocationLimit limit(1 << 20);
    result = runScripted(dir.path(), script);
  }
  const std::string screen = screenText(result.finalScreen);
  // The place is the pool read of the printed exam.
  EXPECT_NE(screen.find("\nOut of memory in module PELLORAB at address printed_exam.cpp:"),
            std::string::npos)
      << screen;
  EXPECT_EQ(result.status, 1);
  // The exam channel was closed by the stop: what was printed before is in the file.
  EXPECT_EQ(dir.read("PQ142205.TXT"),
            "H1A01\r\nFirst question?\r\n\r\nA) a\r\n\r\nB) b\r\n\r\nC) c\r\n\r\nD) d\r\n\r\n\r\n");
}

// One line of the answer history without an end, larger than the memory left: passed over
// without being held, and the answers around it count.
TEST(Memory, AHistoryLineLargerThanTheMemoryLeftIsPassedOver) {
  TempDir dir;
  dir.write("tech.txt", poolBytes({"T1A [    1] Rules", "T1A01|C Pick C.", "w", "x", "y", "z"}));
  // FNV-1a of "T1A01|C Pick C.\nw\nx\ny\nz\n".
  const std::string answer = "2001-03-15T14:22:05\tT1A01\tC\tC\t8a012d5d\tall\n";
  dir.write("history.tsv", answer + std::string(8 << 20, 'x') + "\n" + answer);
  dir.write("PELLORA.LOG", "");
  std::ostringstream out;
  std::ostringstream err;
  int status = -1;
  {
    const AllocationLimit limit(1 << 20);
    status = pooltool::runTool({"progress", "--json", dir.path().string()}, out, err, {},
                               {(dir.path() / "history.tsv").string(), 11397.0});
  }
  EXPECT_EQ(status, 0) << err.str();
  EXPECT_NE(out.str().find("\"answers\": 2, "), std::string::npos) << out.str();
}

}  // namespace
}  // namespace pellora
