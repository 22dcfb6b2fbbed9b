// The program itself, started as a user starts it: PELLORA_LPT1 and PELLORA_LPT2 choose where the
// ports go, and the default printer needs nothing set. Keys come from a pipe, the screen has no
// terminal, and standard error is kept.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "devices/spooler_runs/private_spooler.h"
#include "devices/spooler_runs/suite_spooler.h"
#include "support/program_run.h"

namespace pellora {
namespace {

using testing::NewJob;
using testing::spooler;
using testing::TempDir;
using testing::UsingSpooler;

struct Started {
  int status = -1;
  std::string standardError;
};

// Runs the program in `dir` with `keys` on its standard input and the port variables given
// (nullopt: unset), in a session of its own, so that it finds no terminal to draw on.
// `whileRunning` is given the program's process once its keys are sent.
Started runProgram(const TempDir& dir, const std::string& keys,
                   const std::optional<std::string>& lpt1, const std::optional<std::string>& lpt2,
                   const std::function<void(pid_t)>& whileRunning = {}) {
  int input[2];
  int error[2];
  if (::pipe(input) != 0 || ::pipe(error) != 0) return {};
  const pid_t child = ::fork();
  if (child < 0) return {};
  if (child == 0) {
    ::setsid();
    ::dup2(input[0], STDIN_FILENO);
    ::dup2(::open("/dev/null", O_WRONLY), STDOUT_FILENO);
    ::dup2(error[1], STDERR_FILENO);
    ::close(input[1]);
    ::close(error[0]);
    for (const auto& [name, value] : {std::pair{"PELLORA_LPT1", lpt1}, {"PELLORA_LPT2", lpt2}}) {
      if (value) {
        ::setenv(name, value->c_str(), 1);
      } else {
        ::unsetenv(name);
      }
    }
    ::setenv("PELLORA_HISTORY", (dir.path() / "history.tsv").c_str(), 1);
    if (::chdir(dir.path().c_str()) != 0) std::_Exit(126);
    ::execl(PELLORA_PROGRAM, "pellora", static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  ::close(input[0]);
  ::close(error[1]);
  [[maybe_unused]] const ssize_t written = ::write(input[1], keys.data(), keys.size());
  ::close(input[1]);
  if (whileRunning) whileRunning(child);
  Started started;
  char block[512];
  for (ssize_t got; (got = ::read(error[0], block, sizeof block)) > 0;) {
    started.standardError.append(block, static_cast<std::size_t>(got));
  }
  ::close(error[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    started.status = WEXITSTATUS(status);
  }
  return started;
}

std::size_t formFeedLines(const std::string& bytes) {
  std::size_t count = 0;
  for (std::size_t at = bytes.find("\f\r\n"); at != std::string::npos;
       at = bytes.find("\f\r\n", at + 1)) {
    ++count;
  }
  return count;
}

struct VariableCase {
  std::string name;
  std::string choice;
  std::optional<std::string> lpt1;
  std::optional<std::string> lpt2;
  std::string queue;      // where the job goes
  std::size_t formFeeds;  // LPT1's page breaks: before the fifth question, the key, and after
};

void PrintTo(const VariableCase& c, std::ostream* out) {
  *out << c.name;
}

class PortVariables : public ::testing::TestWithParam<VariableCase> {};

TEST_P(PortVariables, SendTheExamToTheirQueue) {
  if (!GetParam().lpt1 && std::filesystem::exists(PELLORA_LPT1_DEVICE)) {
    GTEST_SKIP() << "this machine has " << PELLORA_LPT1_DEVICE << ", which unset LPT1 goes to";
  }
  TempDir dir;
  dir.write("tech.txt", testing::sixGroupPool());
  UsingSpooler using_(spooler().socket());
  const NewJob job(GetParam().queue);
  const Started run =
      runProgram(dir, "3\n" + GetParam().choice + "\n", GetParam().lpt1, GetParam().lpt2);
  EXPECT_EQ(run.status, 0) << run.standardError;
  const std::string printed = job.printed();
  EXPECT_NE(printed.find("Answer key\r\n"), std::string::npos) << printed;
  EXPECT_EQ(formFeedLines(printed), GetParam().formFeeds);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, PortVariables,
    ::testing::Values(VariableCase{"Lpt1Named", "1", "Lpt1Queue", std::nullopt, "Lpt1Queue", 3},
                      VariableCase{"Lpt2Named", "2", std::nullopt, "Lpt2Queue", "Lpt2Queue", 0},
                      VariableCase{"Lpt1Unset", "1", std::nullopt, std::nullopt, "Home", 3},
                      VariableCase{"Lpt1Empty", "1", "", std::nullopt, "Home", 3}),
    [](const auto& test) { return test.param.name; });

struct MissingCase {
  std::string name;
  std::optional<std::string> lpt1;
  std::string errorLine;
};

void PrintTo(const MissingCase& c, std::ostream* out) {
  *out << c.name;
}

class MissingPort : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingPort, IsNamedOnStandardError) {
  TempDir dir;
  dir.write("tech.txt", testing::sixGroupPool());
  UsingSpooler using_(spooler().socket());
  const Started run = runProgram(dir, "3\n1\n", GetParam().lpt1, std::nullopt);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.standardError, GetParam().errorLine);
}

INSTANTIATE_TEST_SUITE_P(
    Ports, MissingPort,
    ::testing::Values(
        // The device, and why the system refused it.
        MissingCase{"NoSuchDevice", "/nonexistent/lp9",
                    "pellora: /nonexistent/lp9: Device unavailable: No such file or directory\n"},
        MissingCase{"ADirectory", "/", "pellora: /: Device unavailable: Is a directory\n"},
        // The port, its queue, and why, in the spooler's own words where it gave them.
        MissingCase{"NoSuchQueue", "NoSuchQueue",
                    "pellora: LPT1 (queue NoSuchQueue): Device unavailable: The "
                    "printer or class does not exist.\n"},
        MissingCase{"StoppedQueue", "Stopped",
                    "pellora: LPT1 (queue Stopped): Device timeout: the queue is "
                    "paused\n"},
        MissingCase{"RejectingQueue", "Rejecting",
                    "pellora: LPT1 (queue Rejecting): Device timeout: the queue is "
                    "not accepting jobs\n"},
        MissingCase{"NoPaper", "NoPaper",
                    "pellora: LPT1 (queue NoPaper): Out of paper: the printer is out "
                    "of paper (media-empty-error)\n"}),
    [](const auto& test) { return test.param.name; });

// SIGINT while the program waits on a spooler that does not answer: the program ends at once, as
// after Ctrl-C (status 0, nothing on standard error), and once the spooler goes on nothing prints.
TEST(StuckSpoolerProgram, EndsAtOnceOnSigint) {
  TempDir dir;
  dir.write("tech.txt", testing::sixGroupPool());
  UsingSpooler using_(spooler().socket());
  const NewJob job("Lpt1Queue");
  spooler().pause();
  std::chrono::steady_clock::time_point asked;
  const Started run = runProgram(dir, "3\n1\n", "Lpt1Queue", std::nullopt, [&asked](pid_t program) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    asked = std::chrono::steady_clock::now();
    ::kill(program, SIGINT);
  });
  const auto took = std::chrono::steady_clock::now() - asked;
  spooler().resume();
  EXPECT_LT(took, std::chrono::seconds(1));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.standardError, "");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(job.neverPrinted());
}

}  // namespace
}  // namespace pellora
