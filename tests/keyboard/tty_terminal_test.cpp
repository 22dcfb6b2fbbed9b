// The real terminal on pipes and on a pseudo-terminal: reads, signals, raw mode and its undoing.

#include "console/keyboard/tty_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <string>

namespace pellora {
namespace {

// The session starts the terminal once and gives it back once.
const std::string kStartThenRestore = std::string(kTerminalStart).append(kTerminalRestore);
constexpr std::chrono::milliseconds kNoWait{0};

struct Pipe {
  Pipe() {
    std::array<int, 2> fds{};
    EXPECT_EQ(::pipe(fds.data()), 0);
    read = fds[0];
    write = fds[1];
  }
  ~Pipe() {
    closeRead();
    closeWrite();
  }
  void closeRead() {
    if (read >= 0) ::close(read);
    read = -1;
  }
  void closeWrite() {
    if (write >= 0) ::close(write);
    write = -1;
  }
  void put(std::string_view bytes) const {
    ASSERT_EQ(::write(write, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  int read = -1, write = -1;
};

// Everything readable on `fd` now, waiting up to a second for the first byte.
std::string drain(int fd) {
  std::string bytes;
  pollfd poller{fd, POLLIN, 0};
  int wait = 1000;
  while (::poll(&poller, 1, wait) > 0 && (poller.revents & POLLIN) != 0) {
    std::array<char, 512> chunk;
    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n <= 0) break;
    bytes.append(chunk.data(), static_cast<std::size_t>(n));
    wait = 0;
  }
  return bytes;
}

TtySetup pipeSetup(const Pipe& input, const Pipe& output) {
  return TtySetup{input.read, output.write, false, false};
}

TEST(TtyTerminal, ReadsBytesTimesOutAndClosesAtTheEnd) {
  Pipe input, output;
  TtyTerminal terminal(pipeSetup(input, output));
  EXPECT_TRUE(terminal.lineFeedIsEnter());
  std::string bytes;
  EXPECT_EQ(terminal.readInput(bytes, kNoWait), InputStatus::Timeout);
  input.put("ab\x1b[A");
  EXPECT_EQ(terminal.readInput(bytes, std::nullopt), InputStatus::Bytes);
  EXPECT_EQ(bytes, "ab\x1b[A");
  input.closeWrite();
  EXPECT_EQ(terminal.readInput(bytes, std::nullopt), InputStatus::Closed);
  EXPECT_EQ(terminal.endSignal(), 0);
}

TEST(TtyTerminal, WritesTheScreenAndRestoresAtTheEnd) {
  Pipe input, output;
  {
    TtyTerminal terminal(pipeSetup(input, output));
    terminal.writeScreen("\x1b[1;1Hhello");
  }
  EXPECT_EQ(drain(output.read),
            std::string(kTerminalStart).append("\x1b[1;1Hhello").append(kTerminalRestore));
}

TEST(TtyTerminal, ADeadScreenIsDroppedSilently) {
  Pipe input, output;
  output.closeRead();
  TtyTerminal terminal(pipeSetup(input, output));
  terminal.writeScreen("lost");  // EPIPE, and SIGPIPE is ignored
  terminal.writeScreen("lost again");
  // The program goes on: no end signal is noted and keys still come.
  EXPECT_EQ(terminal.endSignal(), 0);
  input.put("k");
  std::string bytes;
  EXPECT_EQ(terminal.readInput(bytes, std::nullopt), InputStatus::Bytes);
  EXPECT_EQ(bytes, "k");
}

TEST(TtyTerminal, NoScreenAtAllIsFine) {
  Pipe input;
  TtyTerminal terminal(TtySetup{input.read, -1, false, false});
  terminal.writeScreen("nowhere");
  input.put("k");
  std::string bytes;
  EXPECT_EQ(terminal.readInput(bytes, std::nullopt), InputStatus::Bytes);
  EXPECT_EQ(bytes, "k");
}

void noteSignal(int) {}

TEST(TtyTerminal, ABreakFromOutsideClosesTheInputAndHandlersComeBack) {
  struct sigaction mine {};
  mine.sa_handler = noteSignal;
  sigemptyset(&mine.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGINT, &mine, &before), 0);
  {
    Pipe input, output;
    TtyTerminal terminal(pipeSetup(input, output));
    ASSERT_EQ(::raise(SIGINT), 0);
    std::string bytes;
    input.put("x");  // a signal wins over waiting input
    EXPECT_EQ(terminal.readInput(bytes, std::nullopt), InputStatus::Closed);
    EXPECT_EQ(terminal.endSignal(), SIGINT);
    EXPECT_EQ(terminal.readInput(bytes, kNoWait), InputStatus::Closed);  // and keeps it so
  }
  struct sigaction after {};
  ASSERT_EQ(::sigaction(SIGINT, &before, &after), 0);
  EXPECT_EQ(after.sa_handler, noteSignal);
}

TEST(TtyTerminal, AResizeWakesTheWaitOnce) {
  Pipe input, output;
  TtyTerminal terminal(pipeSetup(input, output));
  ASSERT_EQ(::raise(SIGWINCH), 0);
  std::string bytes;
  EXPECT_EQ(terminal.readInput(bytes, std::nullopt), InputStatus::Resized);
  EXPECT_TRUE(terminal.takeResize());
  EXPECT_FALSE(terminal.takeResize());
  EXPECT_EQ(terminal.readInput(bytes, kNoWait), InputStatus::Timeout);
}

// A pseudo-terminal whose slave side stands for the user's terminal.
struct PseudoTerminal {
  PseudoTerminal() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    EXPECT_EQ(::grantpt(master), 0);
    EXPECT_EQ(::unlockpt(master), 0);
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave, 0);
  }
  ~PseudoTerminal() {
    ::close(slave);
    ::close(master);
  }
  termios modes() const {
    termios t{};
    EXPECT_EQ(::tcgetattr(slave, &t), 0);
    return t;
  }
  TtySetup setup() const { return TtySetup{slave, slave, true, true}; }
  int master = -1, slave = -1;
};

bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

TEST(TtyTerminal, RawModeWhileItLastsThenTheModesAsTheyWere) {
  PseudoTerminal pty;
  const termios before = pty.modes();
  ASSERT_NE(before.c_lflag & ICANON, 0u);
  {
    TtyTerminal terminal(pty.setup());
    const termios raw = pty.modes();
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);
    EXPECT_EQ(raw.c_cc[VMIN], 1);
    EXPECT_EQ(raw.c_cc[VTIME], 0);
    EXPECT_FALSE(terminal.lineFeedIsEnter());
    // Ctrl-C arrives as a byte, Enter as a carriage return.
    ASSERT_EQ(::write(pty.master, "\x03\r", 2), 2);
    std::string bytes;
    while (bytes.size() < 2 &&
           terminal.readInput(bytes, std::chrono::seconds(5)) == InputStatus::Bytes) {
    }
    EXPECT_EQ(bytes, "\x03\r");
  }
  EXPECT_TRUE(sameModes(pty.modes(), before));
  EXPECT_EQ(drain(pty.master), kStartThenRestore);
}

// Ended from outside or by a crash, wherever the program is: the terminal back, then the
// signal's own end.
class FatalSignal : public ::testing::TestWithParam<int> {};

TEST_P(FatalSignal, RestoresTheTerminalBeforeDying) {
  PseudoTerminal pty;
  const termios before = pty.modes();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    TtyTerminal terminal(pty.setup());
    ::raise(GetParam());
    std::_Exit(0);  // not reached
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), GetParam());
  EXPECT_TRUE(sameModes(pty.modes(), before));
  EXPECT_EQ(drain(pty.master), kStartThenRestore);
}

INSTANTIATE_TEST_SUITE_P(EndAndCrash, FatalSignal, ::testing::Values(SIGTERM, SIGHUP, SIGSEGV),
                         [](const auto& signal) {
                           return std::string(sigabbrev_np(signal.param));
                         });

}  // namespace
}  // namespace pellora
