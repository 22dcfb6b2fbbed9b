#include "console/system/standard_descriptors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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

TEST(StandardDescriptors, OpenOnesAreLeftAsTheyAre) {
  const int before = ::fcntl(STDOUT_FILENO, F_GETFL);
  keepStandardDescriptorsTaken();
  EXPECT_EQ(::fcntl(STDOUT_FILENO, F_GETFL), before);
  const int next = ::open("/dev/null", O_RDONLY);
  EXPECT_GT(next, STDERR_FILENO);
  ::close(next);
}

}  // namespace
}  // namespace pellora
