#include "devices/system/system_calls.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <string>

#include "support/program_run.h"
#include "support/replaced_calls.h"

namespace pellora {
namespace {

using testing::CallOutcome;
using testing::failWith;
using testing::ReplacedCalls;
using testing::scripted;
using testing::takeAtMost;
using testing::TempDir;

struct WriteCase {
  const char* what;
  std::deque<CallOutcome> outcomes;
  int result;
  std::string file;
};

TEST(SystemCalls, WriteAllThroughInterruptionsShortWritesAndFailures) {
  const std::string text = "0123456789";
  const WriteCase cases[] = {
      {"plain", {}, 0, text},
      {"interrupted twice", {failWith(EINTR), failWith(EINTR)}, 0, text},
      {"short writes", {takeAtMost(1), takeAtMost(2), takeAtMost(3)}, 0, text},
      {"full after three bytes", {takeAtMost(3), failWith(ENOSPC)}, ENOSPC, "012"},
      {"nothing taken", {takeAtMost(4), takeAtMost(0)}, kNothingTaken, "0123"},
      {"no room for now", {takeAtMost(5), failWith(EAGAIN)}, 0, text},
  };
  for (const WriteCase& c : cases) {
    TempDir dir;
    const int fd = ::open((dir.path() / "out").c_str(), O_WRONLY | O_CREAT, 0600);
    RawCalls calls = systemCalls();
    calls.write = scripted(calls.write, c.outcomes);
    {
      ReplacedCalls replaced(calls);
      EXPECT_EQ(writeAll(fd, text), c.result) << c.what;
    }
    ::close(fd);
    EXPECT_EQ(dir.read("out"), c.file) << c.what;
  }
}

TEST(SystemCalls, ReadsAndOpensAreRetriedWhenInterrupted) {
  TempDir dir;
  dir.write("in", "abcdef");
  RawCalls calls = systemCalls();
  calls.open = [real = calls.open, first = std::make_shared<bool>(true)](const char* path,
                                                                         int flags, mode_t mode) {
    if (std::exchange(*first, false)) {
      errno = EINTR;
      return -1;
    }
    return real(path, flags, mode);
  };
  calls.read = scripted(calls.read, {failWith(EINTR), takeAtMost(2)});
  calls.pread = scripted(calls.pread, {takeAtMost(1), failWith(EINTR), takeAtMost(2)});
  calls.ftruncate = [real = calls.ftruncate, first = std::make_shared<bool>(true)](int fd,
                                                                                   off_t length) {
    if (std::exchange(*first, false)) {
      errno = EINTR;
      return -1;
    }
    return real(fd, length);
  };
  ReplacedCalls replaced(calls);

  const int fd = openRetrying((dir.path() / "in").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  std::array<char, 8> bytes{};
  EXPECT_EQ(readRetrying(fd, bytes.data(), bytes.size()), 2);
  EXPECT_EQ(std::string(bytes.data(), 2), "ab");
  EXPECT_EQ(readAllAt(fd, bytes.data(), 5, 1), 5);  // through short reads to the count asked
  EXPECT_EQ(std::string(bytes.data(), 5), "bcdef");
  EXPECT_EQ(readAllAt(fd, bytes.data(), 8, 4), 2);  // the end of the file comes first
  EXPECT_EQ(truncateRetrying(fd, 3), 0);
  ::close(fd);
  EXPECT_EQ(dir.read("in"), "abc");
}

// A pipe whose buffer is full: nobody takes another byte.
struct FullPipe {
  FullPipe() {
    ::pipe2(ends.data(), O_NONBLOCK);
    const std::string block(4096, 'f');
    while (::write(ends[1], block.data(), block.size()) > 0) {
    }
    while (::write(ends[1], "f", 1) > 0) {
    }
  }
  ~FullPipe() {
    ::close(ends[0]);
    ::close(ends[1]);
  }
  std::array<int, 2> ends{-1, -1};
};

TEST(SystemCalls, WriteWithinGivesUpWhenNoByteIsTakenInTime) {
  FullPipe pipe;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(writeAllWithin(pipe.ends[1], "x", std::chrono::milliseconds(100)), ETIMEDOUT);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));

  // Room made while it waits: the byte goes.
  std::array<char, 4096> drained{};
  ASSERT_GT(::read(pipe.ends[0], drained.data(), drained.size()), 0);
  EXPECT_EQ(writeAllWithin(pipe.ends[1], "y", std::chrono::milliseconds(100)), 0);
}

TEST(SystemCalls, LockWaitsForAnotherOpenAndGivesUpInTime) {
  TempDir dir;
  dir.write("log", "");
  const std::string path = (dir.path() / "log").string();
  FileDescriptor first(::open(path.c_str(), O_RDWR));
  FileDescriptor second(::open(path.c_str(), O_RDWR));
  EXPECT_EQ(lockWithin(first.get(), std::chrono::milliseconds(0), {}), 0);

  int waits = 0;
  EXPECT_EQ(lockWithin(second.get(), std::chrono::milliseconds(50), [&] { ++waits; }), EAGAIN);
  EXPECT_EQ(waits, 1);

  first.close();
  EXPECT_EQ(lockWithin(second.get(), std::chrono::milliseconds(50), [&] { ++waits; }), 0);
  EXPECT_EQ(waits, 1);  // it did not have to wait
}

// Asked to end while it waits (SIGINT from outside): each wait gives up with ECANCELED instead of
// waiting out its time.
TEST(SystemCalls, WaitsEndWhenTheProgramIsAskedToEnd) {
  int asked = 0;
  const EndSignal endSignal = [&asked] { return ++asked > 1 ? SIGINT : 0; };
  FullPipe pipe;
  EXPECT_EQ(writeAllWithin(pipe.ends[1], "x", std::chrono::seconds(60), endSignal), ECANCELED);

  TempDir dir;
  dir.write("log", "");
  const std::string path = (dir.path() / "log").string();
  FileDescriptor first(::open(path.c_str(), O_RDWR));
  FileDescriptor second(::open(path.c_str(), O_RDWR));
  ASSERT_EQ(lockWithin(first.get(), std::chrono::milliseconds(0), {}), 0);
  asked = 0;
  EXPECT_EQ(lockWithin(second.get(), std::chrono::seconds(60), {}, endSignal), ECANCELED);
}

TEST(SystemCalls, NoLocksHereWritesUnlocked) {
  RawCalls calls = systemCalls();
  calls.lock = [](int, int, struct flock*) {
    errno = ENOLCK;
    return -1;
  };
  ReplacedCalls replaced(calls);
  EXPECT_EQ(lockWithin(-1, std::chrono::milliseconds(0), {}), 0);
}

}  // namespace
}  // namespace pellora
