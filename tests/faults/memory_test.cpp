// Memory that runs out: the error stop with "Out of memory", every channel closed as on any stop.

#include <gtest/gtest.h>

#include <string>

#include "allocation_limit.h"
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

}  // namespace
}  // namespace pellora
