#pragma once
// Small helpers of the channel and error stop tests.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "support/raised_by.h"

namespace pellora::testing {

// Runs `scenario` in a child process whose files cannot grow beyond `limit` bytes, as on a full
// disk, and gives its exit status: 0 when every check there held.
inline int withFileSizeLimit(rlim_t limit, int (*scenario)()) {
  const pid_t child = ::fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of ending the child
    const rlimit small{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::_Exit(scenario());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

}  // namespace pellora::testing
