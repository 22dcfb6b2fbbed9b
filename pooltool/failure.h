#pragma once
// How a command of pellora-pool fails: it throws, and the command table catches the throw once,
// writes "pellora-pool: " and the message on standard error and ends with the status. Findings
// (a pool that is not clean, a release that is not converted) are results, not failures; a part
// that carries on without what failed (a figure not written, a pool left out of the study
// sources) catches the failure and reports it as a warning.

#include <stdexcept>
#include <string>

#include "pooltool/exit_status.h"

namespace pellora::pooltool {

struct Failure : std::runtime_error {
  explicit Failure(const std::string& message, int exitStatus = kTrouble)
      : std::runtime_error(message), status(exitStatus) {}
  int status;
};

// A command line the command cannot take: said, then the command's usage, with the trouble status.
struct UsageFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace pellora::pooltool
