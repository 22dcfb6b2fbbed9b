// The exit status of each way out of the program: a failure is reported as one, every other end
// (the user's choice, a break, the end of piped input) is a success.

#include <gtest/gtest.h>

#include <string>

#include "support/program_run.h"

namespace pellora {
namespace {

using testing::poolBytes;
using testing::ProgramScript;
using testing::runScripted;
using testing::screenText;
using testing::TempDir;

// One question, and a pool whose second question's answers are cut short.
const std::string kWhole = poolBytes({"T1A [    1] Group", "T1A01|B First?", "a", "b", "c", "d"});
const std::string kCut =
    poolBytes({"T1A [    2] Group", "T1A01|B First?", "a", "b", "c", "d", "T1A02|A Second?", "a"});

struct WayOut {
  const char* name;
  const std::string* pool;  // tech.txt, or none
  ProgramScript script;
  const char* screenHas;  // on the last screen
  int status;
};

const WayOut kWaysOut[] = {
    {"MenuExit", nullptr, {.keys = "0\r"}, "", 0},
    {"WholeRun", &kWhole, {.keys = "1\rB\r\r"}, "Press Enter to End", 0},
    {"BreakAtTheMenu", nullptr, {.keys = "\x03 "}, "*Break*", 0},
    {"BreakAtAnAnswer", &kWhole, {.keys = "1\r\x03 "}, "*Break*", 0},
    {"PipedInputRunsOut", &kWhole, {.keys = "1\r", .inputIsTerminal = false}, "Answer ?", 0},
    {"ErrorStop", nullptr, {.keys = "1\r "}, "File not found in module PELLORAB", 1},
    {"ErrorStopRedirected", nullptr, {.keys = "2\r", .outputIsTerminal = false}, "", 1},
    {"ErrorStopPipedInput",
     nullptr,
     {.keys = "3\r", .inputIsTerminal = false},
     "File not found in module PELLORAB",
     1},
    {"ErrorInTheRun", &kCut, {.keys = "1\rB\r "}, "Input past end of file", 1},
};

class ExitStatus : public ::testing::TestWithParam<WayOut> {};

TEST_P(ExitStatus, IsOneOnlyAfterAnErrorStop) {
  const WayOut& way = GetParam();
  TempDir dir;
  if (way.pool != nullptr) dir.write("tech.txt", *way.pool);
  const auto result = runScripted(dir.path(), way.script);
  EXPECT_EQ(result.status, way.status);
  EXPECT_NE(screenText(result.finalScreen).find(way.screenHas), std::string::npos)
      << screenText(result.finalScreen);
}

INSTANTIATE_TEST_SUITE_P(Each, ExitStatus, ::testing::ValuesIn(kWaysOut),
                         [](const auto& way) { return std::string(way.param.name); });

}  // namespace
}  // namespace pellora
