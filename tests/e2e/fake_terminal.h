#pragma once
// The built program on a pseudo-terminal, and the terminal side of it: what the program sent,
// and the answers it gets to its picture queries.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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

class FakeTerminal {
 public:
  FakeTerminal(const std::filesystem::path& dir, std::string answer, const char* term,
               rlim_t memoryLimit = 0)
      : FakeTerminal(dir, PlayedTerminal{std::move(answer), term, 40, 130, {}, memoryLimit}) {}
  FakeTerminal(const std::filesystem::path& dir, const PlayedTerminal& played)
      : answer_(played.answer) {
    winsize size{};
    size.ws_row = played.rows;
    size.ws_col = played.columns;
    child_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (child_ == 0) {
      ::chdir(dir.c_str());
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
      ::execl(PELLORA_BIN, PELLORA_BIN, static_cast<char*>(nullptr));
      std::_Exit(127);
    }
  }
  ~FakeTerminal() {
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  FakeTerminal(const FakeTerminal&) = delete;
  FakeTerminal& operator=(const FakeTerminal&) = delete;

  // Reads until the output holds `text` after `from`; answers the queries on the way.
  bool waitFor(const std::string& text, std::size_t from = 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (output.find(text, from) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !readSome(static_cast<int>(left.count()))) return false;
    }
    return true;
  }
  // Reads until `text` after `from`, then on until the program has gone quiet: a frame is one
  // write, its picture after its text.
  bool waitForFrame(const std::string& text, std::size_t from = 0) {
    if (!waitFor(text, from)) return false;
    while (readSome(100)) {
    }
    return true;
  }
  void type(const std::string& keys) const {
    ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  int exitStatus() {
    int status = -1;
    ::waitpid(child_, &status, 0);
    child_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string output;

 private:
  // False when nothing came within `milliseconds` or the program went away.
  bool readSome(int milliseconds) {
    pollfd poller{master_, POLLIN, 0};
    if (::poll(&poller, 1, milliseconds) <= 0) return false;
    std::array<char, 65536> bytes;
    const ssize_t count = ::read(master_, bytes.data(), bytes.size());
    if (count <= 0) return false;
    output.append(bytes.data(), static_cast<std::size_t>(count));
    if (!answered_ && output.find("\x1b[c") != std::string::npos) {
      answered_ = true;
      type(answer_);
    }
    return true;
  }

  std::string answer_;
  int master_ = -1;
  pid_t child_ = -1;
  bool answered_ = false;
};

}  // namespace pellora::testing
