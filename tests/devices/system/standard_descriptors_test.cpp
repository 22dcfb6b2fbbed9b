#include "devices/system/standard_descriptors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace pellora {
namespace {

// In a child started with descriptors 0 to 2 closed: each is held again, the next open gets a
// descriptor above them, and reading the input or writing the output fails instead of passing.
int checkInAChildWithClosedStreams() {
  ::close(STDIN_FILENO);
  ::close(STDOUT_FILENO);
  ::close(STDERR_FILENO);
  keepStandardDescriptorsTaken();
  const int next = ::open("/dev/null", O_RDONLY);
  if (next <= STDERR_FILENO) return 1;
  char byte = 'x';
  if (::read(STDIN_FILENO, &byte, 1) != -1 || errno != EBADF) return 2;
  if (::write(STDOUT_FILENO, &byte, 1) != -1 || errno != EBADF) return 3;
  if (::write(STDERR_FILENO, &byte, 1) != -1 || errno != EBADF) return 4;
  return 0;
}

TEST(StandardDescriptors, ClosedOnesAreHeldBeforeAnythingElseIsOpened) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) std::_Exit(checkInAChildWithClosedStreams());
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the check that failed";
}

// Open ones stay the very files they were, and nothing is left open beside them.
TEST(StandardDescriptors, OpenOnesAreLeftAsTheyAre) {
  struct Identity {
    dev_t device;
    ino_t inode;
    int flags;
    bool operator==(const Identity&) const = default;
  };
  auto identities = [] {
    std::vector<Identity> all;
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
      struct stat info {};
      ::fstat(fd, &info);
      all.push_back({info.st_dev, info.st_ino, ::fcntl(fd, F_GETFL)});
    }
    return all;
  };
  const std::vector<Identity> before = identities();
  const int firstFree = ::open("/dev/null", O_RDONLY);
  ::close(firstFree);
  keepStandardDescriptorsTaken();
  EXPECT_TRUE(identities() == before);
  const int next = ::open("/dev/null", O_RDONLY);
  EXPECT_EQ(next, firstFree);
  ::close(next);
}

}  // namespace
}  // namespace pellora
