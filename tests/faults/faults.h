#pragma once
// Helpers of the fault tests: whole runs in a child process (for limits that must not reach the
// test process, and as a guard against a run that never ends), and an immutable file.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace pellora::testing {

struct ChildOutcome {
  bool ended = false;         // the child came back by itself before its alarm
  int status = -1;            // the program's exit status, when it ended
  std::string screen;         // screenText of the final screen
  std::string standardError;  // the line the program writes there at its end
};

// Runs the program in a child process, with `prepare` applied there first. A child still running
// after `limitSeconds` is ended by its alarm and reported as not ended.
ChildOutcome runInChild(const std::filesystem::path& dir, const ProgramScript& script,
                        const std::function<void()>& prepare = {}, unsigned limitSeconds = 20);

// Runs the program once per script, each in a child process of its own, all in `dir` and all
// released at the same moment (they wait on one pipe until it is closed). Tells for each whether
// it ended by itself with status 0 before `limitSeconds`.
std::vector<bool> runTogether(const std::filesystem::path& dir,
                              const std::vector<ProgramScript>& scripts,
                              unsigned limitSeconds = 30);

// Keeps a file unwritable for the scope, even for root (the immutable flag); or, for another
// user, by its permission bits. `active` is false when neither works here.
class UnwritableFile {
 public:
  explicit UnwritableFile(const std::filesystem::path& file);
  ~UnwritableFile();
  UnwritableFile(const UnwritableFile&) = delete;
  UnwritableFile& operator=(const UnwritableFile&) = delete;
  bool active = false;

 private:
  std::filesystem::path file_;
  bool immutable_ = false;
};

}  // namespace pellora::testing
