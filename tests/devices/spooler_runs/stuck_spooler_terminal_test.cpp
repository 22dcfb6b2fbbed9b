// The program itself on a pseudo-terminal, printing to a spooler that does not answer: Ctrl-C,
// the key or SIGINT, ends the wait at once, and the terminal is given back as it was.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>

#include "devices/spooler_runs/private_spooler.h"
#include "devices/spooler_runs/suite_spooler.h"
#include "support/program_run.h"
#include "support/pty_program.h"

namespace pellora {
namespace {

using testing::NewJob;
using testing::PtyProgram;
using testing::PtyStart;
using testing::spooler;
using testing::TempDir;
using testing::UsingSpooler;
using SteadyClock = std::chrono::steady_clock;

// The program on a pseudo-terminal in `dir`, LPT1 on `queue`.
PtyStart programIn(const TempDir& dir, const std::string& queue) {
  return {dir.path(), PELLORA_PROGRAM, "pellora", 25, 80, [&dir, &queue] {
            ::setenv("TERM", "xterm", 1);
            ::setenv("PELLORA_LPT1", queue.c_str(), 1);
            ::setenv("PELLORA_HISTORY", (dir.path() / "history.tsv").c_str(), 1);
          }};
}

struct EndCase {
  std::string name;
  bool key;  // the Ctrl-C key; else SIGINT
};

void PrintTo(const EndCase& c, std::ostream* out) {
  *out << c.name;
}

class StuckSpoolerTerminal : public ::testing::TestWithParam<EndCase> {};

TEST_P(StuckSpoolerTerminal, CtrlCEndsTheWaitAtOnceAndGivesTheTerminalBack) {
  TempDir dir;
  dir.write("tech.txt", testing::sixGroupPool());
  UsingSpooler using_(spooler().socket());
  const NewJob job("Lpt1Queue");
  PtyProgram terminal(programIn(dir, "Lpt1Queue"));
  ASSERT_TRUE(terminal.waitFor("Enter your option")) << terminal.output;
  spooler().pause();
  terminal.type("3\r");
  ASSERT_TRUE(terminal.waitFor("Enter your option ?")) << terminal.output;
  terminal.type("1\r");
  ASSERT_TRUE(terminal.waitFor("Printing Exam. Please wait....")) << terminal.output;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const SteadyClock::time_point asked = SteadyClock::now();
  if (GetParam().key) {
    terminal.type("\x03");
    EXPECT_TRUE(terminal.waitFor("Hit any key to return to system")) << terminal.output;
    EXPECT_LT(SteadyClock::now() - asked, std::chrono::seconds(1));
    EXPECT_NE(terminal.output.find("*Break*"), std::string::npos);
    terminal.type("q");
  } else {
    terminal.signal(SIGINT);
  }
  EXPECT_EQ(terminal.exitStatusWithin(std::chrono::seconds(2)), 0) << terminal.output;
  EXPECT_LT(SteadyClock::now() - asked, std::chrono::seconds(2));
  EXPECT_TRUE(terminal.givenBack());
  EXPECT_EQ(terminal.output.find("Device"), std::string::npos) << terminal.output;
  spooler().resume();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(job.neverPrinted());
}

INSTANTIATE_TEST_SUITE_P(Ways, StuckSpoolerTerminal,
                         ::testing::Values(EndCase{"TheKey", true}, EndCase{"Sigint", false}),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace pellora
