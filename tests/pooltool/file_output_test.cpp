// An output file written whole or not at all, and a failed write told by its own reason.

#include "pooltool/file_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "pooltool/failure.h"
#include "support/program_run.h"
#include "support/replaced_calls.h"

namespace pellora::pooltool {
namespace {

using pellora::testing::CallOutcome;
using pellora::testing::failWith;
using pellora::testing::ReplacedCalls;
using pellora::testing::scripted;
using pellora::testing::takeAtMost;
using pellora::testing::TempDir;

TEST(ReplaceFile, WritesTheWholeFileInPlaceOfTheOld) {
  TempDir dir;
  dir.write("pool.txt", "old");
  replaceFile((dir.path() / "pool.txt").string(), "new bytes");
  EXPECT_EQ(dir.read("pool.txt"), "new bytes");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// The rename would put the file in place of whatever has the name: a link leads to the file it
// replaces, and a name that is no plain file is left as it is.
TEST(ReplaceFile, FollowsALinkAndRefusesWhatIsNoPlainFile) {
  TempDir dir;
  dir.write("pool.txt", "old");
  const std::filesystem::path link = dir.path() / "link.txt";
  std::filesystem::create_symlink("pool.txt", link);
  replaceFile(link.string(), "new bytes");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(dir.read("pool.txt"), "new bytes");

  const std::filesystem::path pipe = dir.path() / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::filesystem::path folder = dir.path() / "folder";
  std::filesystem::create_directory(folder);
  const struct {
    std::filesystem::path name;
    std::string why;
  } refused[] = {{pipe, "not a plain file"}, {folder, std::strerror(EISDIR)}};
  for (const auto& c : refused) {
    try {
      replaceFile(c.name.string(), "new bytes");
      ADD_FAILURE() << "written: " << c.name;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.what(), "cannot write " + c.name.string() + ": " + c.why);
    }
  }
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 4);
}

struct FailedWrite {
  const char* name;
  CallOutcome outcome;
  int reason;  // the errno whose text the failure gives
};

const FailedWrite kFailedWrites[] = {
    // The system takes nothing and sets no errno: what errno held before is no reason.
    {"NothingTaken", takeAtMost(0), ENOSPC},
    {"DiskFull", failWith(ENOSPC), ENOSPC},
    {"DeviceError", failWith(EIO), EIO},
};

// Shown by its name in the test list.
void PrintTo(const FailedWrite& c, std::ostream* out) {
  *out << c.name;
}

class ReplaceFileFails : public ::testing::TestWithParam<FailedWrite> {};

TEST_P(ReplaceFileFails, SaysWhyAndLeavesTheOldFile) {
  TempDir dir;
  dir.write("pool.txt", "old");
  const std::string name = (dir.path() / "pool.txt").string();
  RawCalls calls = systemCalls();
  calls.write = scripted(calls.write, {GetParam().outcome});
  const ReplacedCalls replaced(calls);
  errno = EBADF;  // stale
  try {
    replaceFile(name, "new bytes");
    FAIL() << "written";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.what(), "cannot write " + name + ": " + std::strerror(GetParam().reason));
    EXPECT_EQ(failure.status, kTrouble);
  }
  EXPECT_EQ(dir.read("pool.txt"), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, ReplaceFileFails, ::testing::ValuesIn(kFailedWrites),
                         [](const auto& test) { return std::string(test.param.name); });

// SIGTERM while the file beside the target is being written, whether the write then goes well
// or fails: the tool still ends by the signal, and no file is left beside the target.
struct SignalInTheWrite {
  const char* name;
  int error;             // what the write then gives: 0 when it takes the bytes
  const char* endsWith;  // the target's content afterwards
};

const SignalInTheWrite kSignalsInTheWrite[] = {
    {"WriteGoesWell", 0, "new bytes"},
    {"WriteFails", ENOSPC, "old"},
};

void PrintTo(const SignalInTheWrite& c, std::ostream* out) {
  *out << c.name;
}

class ReplaceFileSignalled : public ::testing::TestWithParam<SignalInTheWrite> {};

TEST_P(ReplaceFileSignalled, EndsByTheSignalWithNoFileLeftBeside) {
  TempDir dir;
  dir.write("pool.txt", "old");
  const std::string name = (dir.path() / "pool.txt").string();
  const int error = GetParam().error;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RawCalls calls = systemCalls();
    const auto realWrite = calls.write;
    calls.write = [realWrite, error](int fd, const void* from, std::size_t size) -> ssize_t {
      ::raise(SIGTERM);
      if (error == 0) return realWrite(fd, from, size);
      errno = error;
      return -1;
    };
    const ReplacedCalls replaced(calls);
    try {
      replaceFile(name, "new bytes");
    } catch (const Failure&) {
    }
    std::_Exit(0);  // not reached: the signal ends the child first
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
  EXPECT_EQ(dir.read("pool.txt"), GetParam().endsWith);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, ReplaceFileSignalled, ::testing::ValuesIn(kSignalsInTheWrite),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace pellora::pooltool
