// The real terminal on pipes and on a pseudo-terminal: reads, signals, raw mode and its undoing.

#include "terminal/keyboard/tty_terminal.h"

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
#include <ostream>
#include <string>
#include <thread>

#include "terminal/keyboard/console_io.h"
#include "terminal/picture/terminal_replies.h"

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
    EXPECT_EQ(raw.c_oflag & ONLCR, 0u);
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
    // A line move reaches the terminal as it was sent, its carriage return once.
    terminal.writeScreen("a\r\nb");
  }
  EXPECT_TRUE(sameModes(pty.modes(), before));
  EXPECT_EQ(drain(pty.master),
            std::string(kTerminalStart).append("a\r\nb").append(kTerminalRestore));
}

// Line mode: the terminal's own lines with its modes as found, but for whole lines and the
// signal keys, which a terminal left raw gets back for the session; nothing is sent but the text.
TEST(TtyTerminal, LineModeReadsWholeLinesAndSendsOnlyTheText) {
  for (const bool leftRaw : {false, true}) {
    SCOPED_TRACE(leftRaw ? "left raw" : "as usual");
    PseudoTerminal pty;
    if (leftRaw) {
      termios raw = pty.modes();
      raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG);
      ASSERT_EQ(::tcsetattr(pty.slave, TCSANOW, &raw), 0);
    }
    const termios before = pty.modes();
    {
      TtySetup setup = pty.setup();
      setup.lineMode = true;
      TtyTerminal terminal(setup);
      const termios lines = pty.modes();
      EXPECT_EQ(lines.c_lflag & (ICANON | ISIG | ECHO), ICANON | ISIG | ECHO);
      EXPECT_EQ(lines.c_iflag, before.c_iflag);
      EXPECT_TRUE(terminal.lineFeedIsEnter());
      EXPECT_TRUE(terminal.echoesLines());
      // A line comes whole once it is ended, the terminal's erase done.
      ASSERT_EQ(::write(pty.master, "ax\x7f", 3), 3);
      std::string bytes;
      EXPECT_EQ(terminal.readInput(bytes, std::chrono::milliseconds(100)), InputStatus::Timeout);
      ASSERT_EQ(::write(pty.master, "b\r", 2), 2);
      EXPECT_EQ(terminal.readInput(bytes, std::chrono::seconds(5)), InputStatus::Bytes);
      EXPECT_EQ(bytes, "ab\n");
      terminal.writeScreen("Answer? ");
    }
    EXPECT_TRUE(sameModes(pty.modes(), before));
    // The terminal's echo, then the text: no start or restore sequence.
    EXPECT_EQ(drain(pty.master), "ax\b \bb\r\nAnswer? ");
  }
}

struct PictureAnswer {
  const char* name;
  std::string answer;  // what the terminal has sent when it is asked
  PictureProtocol protocol;
};

// Cases are named by their names in the test list.
void PrintTo(const PictureAnswer& c, std::ostream* out) {
  *out << c.name;
}

class PictureQueries : public ::testing::TestWithParam<PictureAnswer> {};

// The queries go out once; the answers are read before the first key and are no keys.
TEST_P(PictureQueries, AreAnsweredBeforeTheFirstKey) {
  PseudoTerminal pty;
  TtyTerminal terminal(pty.setup());
  const std::string typed = "x" + GetParam().answer + "y";
  ASSERT_EQ(::write(pty.master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  terminal.askForPictures(std::chrono::seconds(5), true);
  terminal.askForPictures(std::chrono::seconds(5), true);
  EXPECT_EQ(terminal.pictureSupport().protocol, GetParam().protocol);
  std::string keys;
  EXPECT_EQ(terminal.readInput(keys, kNoWait), InputStatus::Bytes);
  EXPECT_EQ(keys, "xy");
  EXPECT_EQ(drain(pty.master), std::string(kTerminalStart).append(pictureQueries(true)));
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, PictureQueries,
    ::testing::Values(PictureAnswer{"Kitty", "\x1b_Gi=31;OK\x1b\\\x1b[?62;22c",
                                    PictureProtocol::Kitty},
                      PictureAnswer{"Sixel", "\x1b[6;20;10t\x1b[?63;4;22c", PictureProtocol::Sixel},
                      PictureAnswer{"TextOnly", "\x1b[?1;2c", PictureProtocol::None}),
    [](const auto& test) { return std::string(test.param.name); });

// An answer after the wait, in two parts far apart, is no key, nor is a kitty answer after the
// device attributes; the keys after them are taken.
TEST(PictureQueries, ATerminalThatAnswersNothingIsATextTerminalAndALateAnswerIsNoKey) {
  PseudoTerminal pty;
  TtyTerminal terminal(pty.setup());
  terminal.askForPictures(std::chrono::milliseconds(20), true);
  EXPECT_EQ(terminal.pictureSupport().protocol, PictureProtocol::None);
  ConsoleIo io(terminal);
  ASSERT_EQ(::write(pty.master, "\x1b[?62", 5), 5);
  std::thread later([&] {
    std::this_thread::sleep_for(4 * kEscapeTimeout);
    const std::string rest = ";4;22c\x1b_Gi=31;OK\x1b\\1\r";
    ASSERT_EQ(::write(pty.master, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
  });
  const Key first = readKey(io);
  const Key second = readKey(io);
  later.join();
  EXPECT_EQ(first, (Key{KeyName::Character, '1'}));
  EXPECT_EQ(second, (Key{KeyName::Enter, 0}));
}

// The Linux console's fonts have no braille: its text art is ASCII.
TEST(PictureQueries, TheLinuxConsoleHasNoBraille) {
  for (const bool linuxConsole : {false, true}) {
    PseudoTerminal pty;
    TtySetup setup = pty.setup();
    setup.linuxConsole = linuxConsole;
    const TtyTerminal terminal(setup);
    EXPECT_EQ(terminal.pictureSupport().braille, !linuxConsole);
  }
}

// The wait for the answers ends at once on Ctrl-C, typed or from outside.
TEST(PictureQueries, TheWaitEndsAtABreak) {
  for (const bool fromOutside : {false, true}) {
    PseudoTerminal pty;
    TtyTerminal terminal(pty.setup());
    if (fromOutside) {
      ::raise(SIGINT);
    } else {
      ASSERT_EQ(::write(pty.master, "\x03", 1), 1);
    }
    const auto start = std::chrono::steady_clock::now();
    terminal.askForPictures(std::chrono::seconds(20), true);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(terminal.endSignal(), fromOutside ? SIGINT : 0);
  }
}

TEST(PictureQueries, AreNotAskedWhenKeysComeFromAPipe) {
  Pipe input, output;
  {
    TtyTerminal terminal(pipeSetup(input, output));
    terminal.askForPictures(std::chrono::seconds(5), true);
    EXPECT_EQ(terminal.pictureSupport().protocol, PictureProtocol::None);
  }
  output.closeWrite();
  EXPECT_EQ(drain(output.read), kStartThenRestore);
}

// Runs `session` with a terminal session of `setup` in a child process that leaves no core
// file; the child's wait status, or -1 when it could not be run.
template <typename Session>
int statusOfSession(const TtySetup& setup, Session session) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    TtyTerminal terminal(setup);
    std::_Exit(session(terminal));
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child ? status : -1;
}

// Raises `signal`: true when the session notes it as the program's end at its next wait.
bool notedAsTheEnd(TtyTerminal& terminal, int signal) {
  ::raise(signal);
  std::string bytes;
  return terminal.readInput(bytes, kNoWait) == InputStatus::Closed &&
         terminal.endSignal() == signal;
}

// Ended from outside or by a crash, wherever the program is: the terminal back, then the
// signal's own end.
class FatalSignal : public ::testing::TestWithParam<int> {};

TEST_P(FatalSignal, RestoresTheTerminalBeforeDying) {
  PseudoTerminal pty;
  const termios before = pty.modes();
  const int status = statusOfSession(pty.setup(), [](TtyTerminal& terminal) {
    terminal.writeScreen("x");
    ::raise(GetParam());
    return 0;  // not reached
  });
  ASSERT_NE(status, -1);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), GetParam());
  EXPECT_TRUE(sameModes(pty.modes(), before));
  EXPECT_EQ(drain(pty.master), std::string(kTerminalStart).append("x").append(kTerminalRestore));
}

// While a print job holds them, SIGTERM and SIGHUP are noted as a break is, so that the program
// ends through its stop, which cancels the job; a crash still ends it at once, and once the hold
// is let go the signal ends the process again.
struct HeldSignalCase {
  int signal;
  bool heldAtTheSignal;
  bool noted;  // otherwise the process ends by the signal
};

void PrintTo(const HeldSignalCase& c, std::ostream* out) {
  *out << sigabbrev_np(c.signal) << (c.heldAtTheSignal ? " held" : " let go");
}

class HeldSignal : public ::testing::TestWithParam<HeldSignalCase> {};

TEST_P(HeldSignal, IsNotedOnlyWhileHeldAndNoCrash) {
  PseudoTerminal pty;
  const int status = statusOfSession(pty.setup(), [](TtyTerminal& terminal) {
    terminal.holdEndingSignals(true);
    if (!GetParam().heldAtTheSignal) terminal.holdEndingSignals(false);
    return notedAsTheEnd(terminal, GetParam().signal) ? 0 : 1;
  });
  ASSERT_NE(status, -1);
  if (GetParam().noted) {
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  } else {
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), GetParam().signal);
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, HeldSignal,
                         ::testing::Values(HeldSignalCase{SIGTERM, true, true},
                                           HeldSignalCase{SIGHUP, true, true},
                                           HeldSignalCase{SIGSEGV, true, false},
                                           HeldSignalCase{SIGTERM, false, false}),
                         [](const auto& test) {
                           return std::string(sigabbrev_np(test.param.signal)) +
                                  (test.param.heldAtTheSignal ? "Held" : "LetGo");
                         });

// With no terminal at all (keys from a pipe, no screen) there is nothing to give back: a signal
// that ends the program ends it by its own default. A print job still holds SIGTERM, a break
// still ends the program through its stop, and a broken pipe is still a write failure.
TEST(TtyTerminal, WithNoTerminalTheHoldTheBreakAndTheIgnoredStay) {
  const Pipe input;
  const TtySetup noTerminal{input.read, -1, false, false};
  int status = statusOfSession(noTerminal, [](TtyTerminal& terminal) {
    terminal.holdEndingSignals(true);
    return notedAsTheEnd(terminal, SIGTERM) ? 0 : 1;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  status = statusOfSession(
      noTerminal, [](TtyTerminal& terminal) { return notedAsTheEnd(terminal, SIGINT) ? 0 : 1; });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  status = statusOfSession(noTerminal, [](TtyTerminal&) {
    ::raise(SIGPIPE);
    ::raise(SIGXFSZ);
    return 0;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  status = statusOfSession(noTerminal, [](TtyTerminal&) {
    ::raise(SIGQUIT);
    return 0;
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGQUIT);
}

INSTANTIATE_TEST_SUITE_P(EndAndCrash, FatalSignal, ::testing::Values(SIGTERM, SIGHUP, SIGSEGV),
                         [](const auto& signal) {
                           return std::string(sigabbrev_np(signal.param));
                         });

}  // namespace
}  // namespace pellora
