#pragma once
// The built program on a pseudo-terminal, and the terminal side of it: what the program sent,
// and the answers it gets to its picture queries.

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/pty_program.h"

namespace pellora::testing {

// How the terminal is played: its size, what it answers the queries (all at once, after the
// device attributes query), its TERM and any more of the environment.
struct PlayedTerminal {
  std::string answer;
  const char* term = "xterm-256color";
  unsigned short rows = 40, columns = 130;
  std::vector<std::pair<std::string, std::string>> environment = {};
  rlim_t memoryLimit = 0;  // when not 0: the program's address space is held to that many bytes
};

// The program on a terminal played as `played` says, its state in `dir`.
class FakeTerminal : public PtyProgram {
 public:
  FakeTerminal(const std::filesystem::path& dir, std::string answer, const char* term,
               rlim_t memoryLimit = 0)
      : FakeTerminal(dir, PlayedTerminal{std::move(answer), term, 40, 130, {}, memoryLimit}) {}
  FakeTerminal(const std::filesystem::path& dir, const PlayedTerminal& played)
      : PtyProgram(PtyStart{dir, PELLORA_BIN, PELLORA_BIN, played.rows, played.columns,
                            [&dir, &played] { setUp(dir, played); }, played.answer}) {}

 private:
  static void setUp(const std::filesystem::path& dir, const PlayedTerminal& played) {
    ::setenv("TERM", played.term, 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::unsetenv("TMUX");
    ::unsetenv("STY");
    for (const auto& [name, value] : played.environment) ::setenv(name.c_str(), value.c_str(), 1);
    // The program's own state goes to the test's directory, never the user's.
    ::setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
    ::setenv("PELLORA_HISTORY", (dir / "state" / "history").c_str(), 1);
    if (played.memoryLimit != 0) {
      const rlimit limit{played.memoryLimit, played.memoryLimit};
      ::setrlimit(RLIMIT_AS, &limit);
    }
  }
};

}  // namespace pellora::testing
