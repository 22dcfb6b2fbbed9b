// The program itself on a pseudo-terminal, printing to a spooler that does not answer: Ctrl-C,
// the key or SIGINT, ends the wait at once, and the terminal is given back as it was.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>

#include "spooler_runs/private_spooler.h"
#include "spooler_runs/suite_spooler.h"
#include "support/program_run.h"

namespace pellora {
namespace {

using testing::NewJob;
using testing::spooler;
using testing::TempDir;
using testing::UsingSpooler;
using SteadyClock = std::chrono::steady_clock;

// The terminal side of a pseudo-terminal that runs the program in `dir`, LPT1 on `queue`.
class ProgramTerminal {
 public:
  ProgramTerminal(const TempDir& dir, const std::string& queue) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    child_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (child_ == 0) {
      if (::chdir(dir.path().c_str()) != 0) std::_Exit(126);
      ::setenv("TERM", "xterm", 1);
      ::setenv("PELLORA_LPT1", queue.c_str(), 1);
      ::setenv("PELLORA_HISTORY", (dir.path() / "history.tsv").c_str(), 1);
      ::execl(PELLORA_PROGRAM, "pellora", static_cast<char*>(nullptr));
      std::_Exit(127);
    }
  }
  ~ProgramTerminal() {
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  ProgramTerminal(const ProgramTerminal&) = delete;
  ProgramTerminal& operator=(const ProgramTerminal&) = delete;

  // Reads until the output holds `text`; false after 20 seconds or at the end of the output.
  bool waitFor(const std::string& text) {
    const auto deadline = SteadyClock::now() + std::chrono::seconds(20);
    while (output.find(text) == std::string::npos) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
      if (left.count() <= 0) return false;
      pollfd poller{master_, POLLIN, 0};
      if (::poll(&poller, 1, static_cast<int>(left.count())) <= 0) return false;
      std::array<char, 4096> bytes;
      const ssize_t count = ::read(master_, bytes.data(), bytes.size());
      if (count <= 0) return false;
      output.append(bytes.data(), static_cast<std::size_t>(count));
    }
    return true;
  }
  void type(const std::string& keys) const {
    ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  void signal(int number) const { ::kill(child_, number); }
  // The exit status, or -1 when it did not end within `limit`.
  int exitStatusWithin(std::chrono::milliseconds limit) {
    const auto deadline = SteadyClock::now() + limit;
    for (;;) {
      int status = 0;
      if (::waitpid(child_, &status, WNOHANG) == child_) {
        child_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      if (SteadyClock::now() > deadline) return -1;
      // The output is read on, so that the program never waits on a full terminal.
      pollfd poller{master_, POLLIN, 0};
      if (::poll(&poller, 1, 10) > 0) {
        std::array<char, 4096> bytes;
        const ssize_t count = ::read(master_, bytes.data(), bytes.size());
        if (count > 0) output.append(bytes.data(), static_cast<std::size_t>(count));
      }
    }
  }
  // Whether the terminal reads lines and echoes them again, as the shell left it.
  bool givenBack() const {
    termios modes{};
    return ::tcgetattr(master_, &modes) == 0 && (modes.c_lflag & ICANON) != 0 &&
           (modes.c_lflag & ECHO) != 0;
  }

  std::string output;

 private:
  int master_ = -1;
  pid_t child_ = -1;
};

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
  ProgramTerminal terminal(dir, "Lpt1Queue");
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
