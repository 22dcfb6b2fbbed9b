#pragma once
// A program run on a pseudo-terminal, and the terminal side of it: what the program sent, the
// keys typed to it, its end, and the terminal modes it left.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace pellora::testing {

struct PtyStart {
  std::filesystem::path dir;  // where the program starts
  const char* program;
  const char* name;  // its argv[0]
  unsigned short rows = 25, columns = 80;
  std::function<void()> setUp;  // in the child before the program: its environment, its limits
  std::string answer = {};      // typed once the program asks for the device attributes (ESC [ c)
};

class PtyProgram {
 public:
  explicit PtyProgram(const PtyStart& start) : answer_(start.answer) {
    winsize size{};
    size.ws_row = start.rows;
    size.ws_col = start.columns;
    child_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (child_ == 0) {
      if (::chdir(start.dir.c_str()) != 0) std::_Exit(126);
      if (start.setUp) start.setUp();
      ::execl(start.program, start.name, static_cast<char*>(nullptr));
      std::_Exit(127);
    }
  }
  ~PtyProgram() {
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Reads until the output holds `text` after `from`; false after 30 seconds or at the end of the
  // output.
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
  void signal(int number) const { ::kill(child_, number); }
  // The exit status, or -1 when it did not end within `limit` or ended by a signal.
  int exitStatusWithin(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      int status = 0;
      if (::waitpid(child_, &status, WNOHANG) == child_) {
        child_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      if (std::chrono::steady_clock::now() > deadline) return -1;
      // The output is read on, so that the program never waits on a full terminal.
      readSome(10);
    }
  }
  int exitStatus() { return exitStatusWithin(std::chrono::seconds(30)); }
  // Whether the terminal reads lines and echoes them again, as the shell left it.
  bool givenBack() const {
    termios modes{};
    return ::tcgetattr(master_, &modes) == 0 && (modes.c_lflag & ICANON) != 0 &&
           (modes.c_lflag & ECHO) != 0;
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
