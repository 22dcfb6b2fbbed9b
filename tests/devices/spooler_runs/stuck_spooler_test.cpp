// A spooler that takes the connection and never answers (stopped with SIGSTOP, as a hung or
// overloaded one behaves): every wait on it ends after the printer timeout, or at once on a
// signal that asks the program to end, and nothing prints once it goes on.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "devices/spooler/system_spooler.h"
#include "devices/spooler_runs/private_spooler.h"
#include "devices/spooler_runs/suite_spooler.h"
#include "support/grid_text.h"
#include "support/program_run.h"

namespace pellora {
namespace {

using testing::NewJob;
using testing::ProgramResult;
using testing::ProgramScript;
using testing::spooler;
using testing::TempDir;
using testing::UsingSpooler;
using SteadyClock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kTimeout{500};
// What a wait may take beyond the printer timeout.
constexpr std::chrono::seconds kLeeway{1};

// The spooler goes on at the end of the scope, whatever the test found.
class Paused {
 public:
  Paused() { spooler().pause(); }
  ~Paused() { spooler().resume(); }
  Paused(const Paused&) = delete;
  Paused& operator=(const Paused&) = delete;
};

struct Timed {
  ProgramResult result;
  SteadyClock::duration took;
};

// An exam printed to LPT1 on `queue` with the short printer timeout, while the spooler does not
// answer; `signalOnHold` comes as the print begins.
Timed printWhilePaused(const std::string& queue, int signalOnHold = 0,
                       std::chrono::milliseconds timeout = kTimeout,
                       const std::string& keys = "3\r1\rx") {
  TempDir dir;
  dir.write("tech.txt", testing::sixGroupPool());
  const std::unique_ptr<Spooler> system = systemSpooler();
  ProgramScript script;
  script.keys = keys;  // "x" answers the error stop's key wait
  script.printers = {PortRoute("", queue), "", timeout, system.get()};
  script.signalOnHold = signalOnHold;
  const Paused paused;
  const SteadyClock::time_point start = SteadyClock::now();
  ProgramResult result = runScripted(dir.path(), script);
  return {std::move(result), SteadyClock::now() - start};
}

TEST(StuckSpooler, BeforeThePrintIsADeviceTimeoutAfterThePrinterTimeout) {
  UsingSpooler using_(spooler().socket());
  const NewJob job("Lpt1Queue");
  const Timed print = printWhilePaused("Lpt1Queue");
  EXPECT_LT(print.took, kTimeout + kLeeway);
  EXPECT_EQ(print.result.status, 1);
  // The screen keeps the port's message; standard error says which queue, and why.
  EXPECT_EQ(testing::rowTextTrimmed(print.result.finalScreen, 21)
                .rfind("Device timeout in module PELLORAB at ", 0),
            0u)
      << testing::screenText(print.result.finalScreen);
  EXPECT_EQ(print.result.standardError,
            "pellora: LPT1 (queue Lpt1Queue): Device timeout: the print spooler did not answer "
            "within 500 ms\n");
  // Once the spooler goes on, the look-up it was asked for comes to nothing.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(job.neverPrinted());
}

// A wait of more than a second says on the bottom row what it waits for, and the row is as it
// was after it.
TEST(StuckSpooler, AWaitPastASecondSaysWhatItWaitsFor) {
  UsingSpooler using_(spooler().socket());
  const Timed print = printWhilePaused("Lpt1Queue", 0, std::chrono::milliseconds(1300));
  EXPECT_NE(print.result.screenBytes.find(
                "Waiting for LPT1 (queue Lpt1Queue): the print spooler does not answer."),
            std::string::npos);
  EXPECT_EQ(testing::rowTextTrimmed(print.result.finalScreen, 25), "");
  EXPECT_EQ(print.result.status, 1);
}

// SIGINT while the program waits on the spooler: the end at once, as a break (status 0, no
// key wait), and no job.
TEST(StuckSpooler, ASignalToEndEndsTheWaitAtOnceAsABreak) {
  UsingSpooler using_(spooler().socket());
  const NewJob job("Lpt1Queue");
  const Timed print = printWhilePaused("Lpt1Queue", SIGINT);
  EXPECT_LT(print.took, kTimeout);
  EXPECT_EQ(print.result.status, 0);
  EXPECT_EQ(print.result.standardError, "");
  const std::string screen = testing::screenText(print.result.finalScreen);
  EXPECT_EQ(screen.find("Hit any key"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Device"), std::string::npos) << screen;
  EXPECT_TRUE(job.neverPrinted());
}

// The Ctrl-C key typed while the program waits on the spooler ends the run there, as at a
// prompt: «*Break*» where the cursor stands, then the stop's key wait; no job.
TEST(StuckSpooler, TheBreakKeyEndsTheWaitAtOnce) {
  UsingSpooler using_(spooler().socket());
  const NewJob job("Lpt1Queue");
  const Timed print = printWhilePaused("Lpt1Queue", 0, std::chrono::seconds(10), "3\r1\r\x03x");
  EXPECT_LT(print.took, kTimeout);
  EXPECT_EQ(print.result.status, 0);
  EXPECT_EQ(print.result.standardError, "");
  const Console& screen = print.result.finalScreen;
  EXPECT_EQ(testing::rowTextTrimmed(screen, 19),
            std::string(26, ' ') + "Printing Exam. Please wait....")
      << testing::screenText(screen);
  EXPECT_EQ(testing::rowTextTrimmed(screen, 20), "*Break*") << testing::screenText(screen);
  EXPECT_EQ(testing::rowTextTrimmed(screen, 21), "Hit any key to return to system");
  EXPECT_TRUE(job.neverPrinted());
}

// A job whose spooler stops answering part-way, given up because the program is ending: the
// write ends at once, the cancel that cannot get through does not hold the end up, and the job,
// held, never prints.
TEST(StuckSpooler, DuringTheJobAnEndAskedForEndsTheWaitAtOnce) {
  UsingSpooler using_(spooler().socket());
  const NewJob job("CutShort");
  const std::unique_ptr<Spooler> system = systemSpooler();
  std::atomic<bool> ending = false;
  std::vector<std::string> notes;
  JobStart started =
      system->startJob({.queue = "CutShort",
                        .title = "Pellora element 2 exam",
                        .timeout = std::chrono::seconds(30),
                        .stopWaiting = [&ending] { return ending.load(); },
                        .port = "LPT2",
                        .note = [&notes](std::string line) { notes.push_back(line); }});
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SpoolerJob>>(started));
  std::unique_ptr<SpoolerJob>& printing = std::get<std::unique_ptr<SpoolerJob>>(started);
  const Paused paused;
  std::atomic<SteadyClock::rep> askedAt = 0;
  std::thread asker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    askedAt = SteadyClock::now().time_since_epoch().count();
    ending = true;
  });
  const std::string block(64 * 1024, 'x');
  std::optional<SpoolerFailure> failure;
  const auto giveUp = SteadyClock::now() + std::chrono::seconds(5);
  while (!failure && SteadyClock::now() < giveUp) failure = printing->write(block);
  const SteadyClock::time_point failedAt = SteadyClock::now();
  asker.join();
  ASSERT_TRUE(failure);
  EXPECT_LT(failedAt - SteadyClock::time_point(SteadyClock::duration(askedAt.load())),
            std::chrono::milliseconds(300));
  printing.reset();
  EXPECT_LT(SteadyClock::now() - failedAt, kLeeway);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("pellora: LPT2 (queue CutShort): job CutShort-"), std::string::npos)
      << notes[0];
  spooler().resume();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(job.neverPrinted());
}

// A program that ends part-way without a word (SIGKILL) leaves its job open; the scheduler closes
// such a job on its own after a while, and it would print what it holds. Held, it prints
// nothing.
TEST(StuckSpooler, AJobLeftOpenPrintsNothingWhenTheSchedulerClosesIt) {
  testing::PrivateSpooler own({{.name = "Closing", .driver = testing::Driver::Pages}},
                              std::chrono::seconds(1));
  UsingSpooler using_(own.socket());
  TempDir dir;
  // A picture that never comes: its open waits for a writer, after the text's document is whole.
  const std::filesystem::path never = dir.path() / "never.png";
  ASSERT_EQ(::mkfifo(never.c_str(), 0600), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::unique_ptr<Spooler> system = systemSpooler();
    JobStart started = system->startJob({.queue = "Closing",
                                         .title = "Pellora element 2 exam",
                                         .timeout = std::chrono::seconds(5)});
    if (!std::holds_alternative<std::unique_ptr<SpoolerJob>>(started)) std::_Exit(2);
    SpoolerJob& job = *std::get<std::unique_ptr<SpoolerJob>>(started);
    if (job.write("T1A01\r\nThe exam's text\r\n")) std::_Exit(3);
    job.finish({never});
    std::_Exit(4);
  }
  // The job is there, its text whole, waiting for the picture.
  const auto limit = SteadyClock::now() + std::chrono::seconds(10);
  while (own.jobsNow("Closing").empty() && SteadyClock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  // Past the scheduler's own close of the open job, which it looks for every few seconds.
  std::this_thread::sleep_for(std::chrono::seconds(12));
  const std::vector<testing::JobSeen> jobs = own.jobsNow("Closing");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].state, testing::kHeld);
  EXPECT_EQ(own.printedBytes("Closing", jobs[0].id), "");
}

}  // namespace
}  // namespace pellora
