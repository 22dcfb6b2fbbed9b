// Files under faults: each ends in the message the user is meant to see, and nothing already on
// disk is lost.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "faults.h"
#include "support/program_run.h"

namespace pellora {
namespace {

using testing::poolBytes;
using testing::ProgramScript;
using testing::runInChild;
using testing::runScripted;
using testing::screenText;
using testing::TempDir;

namespace fs = std::filesystem;

constexpr const char* kLogFile = "PELLORA.LOG";
constexpr const char* kExamFile = "PQ142205.TXT";  // the scripted clock reads 14:22:05
// A practice run of the one-question pool, answered right, to the end.
constexpr const char* kPracticeKeys = "1\rB\r\r ";
constexpr const char* kRecord =
    "03-15-2001 14:22:05   Questions= 1   Grade= 100%   Incorrect Questions:\r\n\r\n\r\n";

std::string onePool() {
  return poolBytes({"T1A [    1] Group", "T1A01|B First?", "a", "b", "c", "d"});
}

ProgramScript keys(std::string text) {
  ProgramScript script;
  script.keys = std::move(text);
  return script;
}

bool shows(const std::string& screen, const std::string& text) {
  return screen.find(text) != std::string::npos;
}

std::string messageLine(const std::string& message) {
  return "\n" + message + " in module PELLORAB at address ";
}

// Writes above `bytes` bytes fail with EFBIG instead of ending the process: a disk that is full.
std::function<void()> diskFullAfter(std::size_t bytes) {
  return [bytes] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  };
}

// Earlier records, and bytes that are no record at all: an end-of-data mark far from the end,
// bytes above 127, no line end at the end.
std::string earlierLog() {
  std::string bytes = std::string("\x1a old\r\n") + std::string(200, 'r') + "\xff\x80\r\n";
  return bytes + std::string(kRecord) + "no line end";
}

// A record cut short would take the next run's record into its line: an append that fails
// part-way leaves the log as it was, byte for byte, and the next run's record is read whole
// after whatever the file held, a line left open or an end-of-data mark with bytes after it.
TEST(LogFaults, AFailedAppendLeavesTheLogAsItWasAndTheNextRecordStartsALine) {
  struct Case {
    const char* name;
    std::string before;
    std::string data;  // what the next record follows
  };
  const std::string earlier = earlierLog();
  const std::string marked = std::string(kRecord) + "cut short and an old tail";
  const Case cases[] = {
      {"no line end at the end", earlier, earlier + "\r\n"},
      {"a line feed of its own, text", "noted by hand\n", "noted by hand\n\r\r\n"},
      {"a lone carriage return", "Grade= 33% \r", "Grade= 33% \r\n"},
      {"an end-of-data mark near the end", marked, std::string(kRecord) + "cut short\r\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("tech.txt", onePool());
    dir.write(kLogFile, c.before);
    const auto outcome =
        runInChild(dir.path(), keys(kPracticeKeys), diskFullAfter(c.before.size() + 30));
    ASSERT_TRUE(outcome.ended) << c.name;
    EXPECT_TRUE(shows(outcome.screen, "passed this test with a 100 % grade!")) << c.name;
    EXPECT_TRUE(shows(outcome.screen, messageLine("Disk full"))) << c.name;
    EXPECT_EQ(outcome.standardError, std::string("pellora: ") + kLogFile + ": File too large\n")
        << c.name;
    EXPECT_FALSE(shows(outcome.screen, "Press Enter to End")) << c.name;
    EXPECT_EQ(dir.read(kLogFile), c.before) << c.name;

    EXPECT_TRUE(shows(screenText(runScripted(dir.path(), keys(kPracticeKeys)).finalScreen),
                      "Press Enter to End"))
        << c.name;
    EXPECT_EQ(dir.read(kLogFile), c.data + kRecord) << c.name;
  }
}

TEST(LogFaults, AppendingKeepsEveryEarlierByte) {
  TempDir dir;
  dir.write("tech.txt", onePool());
  const std::string before = earlierLog();
  dir.write(kLogFile, before);
  for (int run = 1; run <= 2; ++run) {
    EXPECT_TRUE(shows(screenText(runScripted(dir.path(), keys(kPracticeKeys)).finalScreen),
                      "Press Enter to End"));
  }
  // The text left without a line end is ended before the first record.
  EXPECT_EQ(dir.read(kLogFile), before + "\r\n" + kRecord + kRecord);
}

TEST(LogFaults, AnUnwritableLogStopsAfterTheGradeAndStaysAsItWas) {
  TempDir dir;
  dir.write("tech.txt", onePool());
  const std::string before = earlierLog();
  dir.write(kLogFile, before);
  {
    testing::UnwritableFile guard(dir.path() / kLogFile);
    if (!guard.active) GTEST_SKIP() << "no way to make a file unwritable here";
    const auto result = runScripted(dir.path(), keys(kPracticeKeys));
    const std::string screen = screenText(result.finalScreen);
    EXPECT_TRUE(shows(screen, "passed this test with a 100 % grade!")) << screen;
    EXPECT_TRUE(shows(screen, messageLine("Path/File access error"))) << screen;
    EXPECT_FALSE(shows(screen, "Press Enter to End")) << screen;
    // Root is stopped by the immutable flag, another user by the permission bits.
    EXPECT_TRUE(result.standardError == "pellora: PELLORA.LOG: Operation not permitted\n" ||
                result.standardError == "pellora: PELLORA.LOG: Permission denied\n")
        << result.standardError;
  }
  EXPECT_EQ(dir.read(kLogFile), before);
}

// Four groups of one question each: the exam holds all four, and runs over several blocks.
std::string examPool() {
  std::vector<std::string> lines;
  const std::string text = "a long text to fill the block, several times over for each question";
  for (char group = '1'; group <= '4'; ++group) {
    lines.push_back(std::string("T1A [    1] Group ") + group);
    lines.push_back(std::string("T1A0") + group + "|A Question " + group + " is " + text + "?");
    for (const char* answer : {"A ", "B ", "C ", "D "}) lines.push_back(answer + text);
  }
  return poolBytes(lines);
}

TEST(ExamFileFaults, AFullDiskKeepsWhatItTook) {
  TempDir whole;
  whole.write("tech.txt", examPool());
  ASSERT_TRUE(runInChild(whole.path(), keys("3\r3\r")).ended);
  const std::string exam = whole.read(kExamFile);
  ASSERT_GT(exam.size(), 1024u);

  for (const std::size_t room : {std::size_t{0}, std::size_t{700}, exam.size() - 1}) {
    TempDir dir;
    dir.write("tech.txt", examPool());
    const auto outcome = runInChild(dir.path(), keys("3\r3\r "), diskFullAfter(room));
    ASSERT_TRUE(outcome.ended) << room;
    EXPECT_EQ(outcome.status, 1) << room;
    EXPECT_TRUE(shows(outcome.screen, messageLine("Disk full"))) << room << "\n" << outcome.screen;
    // The size limit stands in for the full disk; standard error gives the system's own reason.
    EXPECT_EQ(outcome.standardError, std::string("pellora: ") + kExamFile + ": File too large\n");
    EXPECT_EQ(dir.read(kExamFile), exam.substr(0, room)) << room;
  }
}

// A pool that is no file to read lines from, set up in the directory.
struct PoolObstacle {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* message;
  const char* reason;  // what the standard error line gives after "pellora: tech.txt: "
};

class PoolObstacles : public ::testing::TestWithParam<PoolObstacle> {};

TEST_P(PoolObstacles, StopWithTheirMessageAtOnce) {
  TempDir dir;
  GetParam().make(dir.path() / "tech.txt");
  // Each road that opens the pool: practice, exam, print menu.
  for (const char* option : {"1", "2", "3"}) {
    const auto outcome = runInChild(dir.path(), keys(std::string(option) + "\r "), {}, 10);
    ASSERT_TRUE(outcome.ended) << "the run did not end: " << option;
    EXPECT_EQ(outcome.status, 1) << option;
    EXPECT_TRUE(shows(outcome.screen, messageLine(GetParam().message))) << option << "\n"
                                                                        << outcome.screen;
    EXPECT_EQ(outcome.standardError, std::string("pellora: tech.txt: ") + GetParam().reason + "\n")
        << option;
  }
  EXPECT_FALSE(dir.exists(kLogFile));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PoolObstacles,
    ::testing::Values(
        PoolObstacle{"Missing", [](const fs::path&) {}, "File not found", "File not found"},
        PoolObstacle{"Directory", [](const fs::path& p) { fs::create_directory(p); },
                     "Path/File access error", "Path/File access error"},
        // Opening a pipe for reading would wait for a writer that never comes.
        PoolObstacle{"NamedPipe", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); },
                     "Path/File access error", "Path/File access error"},
        // An endless stream of bytes that are all dropped would never end a line.
        PoolObstacle{"EndlessDevice", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
                     "Path/File access error", "Path/File access error"},
        PoolObstacle{"DanglingLink",
                     [](const fs::path& p) { fs::create_symlink(p.string() + ".gone", p); },
                     "File not found", "No such file or directory"},
        PoolObstacle{"LinkLoop", [](const fs::path& p) { fs::create_symlink(p.filename(), p); },
                     "File not found", "Too many levels of symbolic links"}),
    [](const auto& param) { return std::string(param.param.name); });

// Every descriptor taken: the open that fails says so on the standard error line.
TEST(PoolFaults, NoFreeDescriptorIsFileNotFoundWithTheSystemsReason) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers test memory through a pipe of their own, which no free descriptor allows.
  GTEST_SKIP() << "the sanitizers' checks need free descriptors";
#endif
  TempDir dir;
  dir.write("tech.txt", onePool());
  const auto outcome = runInChild(dir.path(), keys("1\r "), [] {
    const rlimit few{32, 32};
    ::setrlimit(RLIMIT_NOFILE, &few);
    while (::open("/dev/null", O_RDONLY) >= 0) {
    }
  });
  ASSERT_TRUE(outcome.ended);
  EXPECT_TRUE(shows(outcome.screen, messageLine("File not found"))) << outcome.screen;
  EXPECT_EQ(outcome.standardError, "pellora: tech.txt: Too many open files\n");
}

TEST(PoolFaults, AnUnreadablePoolIsRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  TempDir dir;
  dir.write("tech.txt", onePool());
  fs::permissions(dir.path() / "tech.txt", fs::perms::none);
  const auto result = runScripted(dir.path(), keys("1\r "));
  const std::string screen = screenText(result.finalScreen);
  EXPECT_TRUE(shows(screen, messageLine("Path/File access error"))) << screen;
  EXPECT_EQ(result.standardError, "pellora: tech.txt: Permission denied\n");
}

}  // namespace
}  // namespace pellora
