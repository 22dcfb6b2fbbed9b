#pragma once
// What the study commands read of the user beyond the files named on the command line: the
// answer history, and the time it is now.

#include <string>

namespace pellora::pooltool {

struct UserState {
  std::string historyPath;  // empty when there is nowhere it could be, or it is refused
  double now = 0;           // local time in days since 1970-01-01, the time of day the fraction
  // Why the history named is not read: it names a file of the pool directory (a pool, the log).
  std::string historyRefused = {};
};

// From PELLORA_HISTORY, XDG_STATE_HOME or HOME, and the system clock; refused, as the program
// refuses it, where it names a file that the program reads in the current directory.
UserState thisUsersState();

}  // namespace pellora::pooltool
