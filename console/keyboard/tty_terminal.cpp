// The real terminal: raw keyboard mode, the screen descriptor, and the signals that end a run.
//
// Signal handlers do only what is safe there. A break from outside (SIGINT) and a resize note
// the signal in a flag and write one byte to a pipe that the key wait watches. SIGTERM, SIGHUP
// and a crash end the program where it is, in a long pool read or a port write as at a key wait:
// the terminal is restored with one constant write and tcsetattr, then the signal's default
// action ends the process, so nothing is written after it (no log record) and the parent sees
// the signal as the cause.

#include "console/keyboard/tty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

#include "console/system/system_calls.h"

namespace pellora {
namespace {

constexpr std::array<int, 7> kFatalSignals{SIGTERM, SIGHUP, SIGSEGV, SIGBUS,
                                           SIGFPE,  SIGILL, SIGABRT};
constexpr std::array<int, 11> kHandledSignals{SIGTERM, SIGHUP, SIGINT, SIGWINCH, SIGPIPE, SIGTSTP,
                                              SIGSEGV, SIGBUS, SIGFPE, SIGILL,   SIGABRT};

// What the signal handlers may touch.
struct SignalShared {
  int inputFd = -1;
  int outputFd = -1;
  bool raw = false;
  termios saved{};
  termios rawModes{};
  int wakeWrite = -1;
  volatile std::sig_atomic_t endSignal = 0;
  volatile std::sig_atomic_t resized = 0;
};

// The terminal the handlers act for; set while a TtyTerminal exists.
std::atomic<SignalShared*> activeShared{nullptr};

void wake(const SignalShared& shared) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t ignored = ::write(shared.wakeWrite, &byte, 1);
}

// From a signal handler: one constant write to the screen and the modes of the terminal.
void send(const SignalShared& shared, std::string_view bytes, const termios& modes) {
  if (shared.outputFd >= 0) {
    [[maybe_unused]] const ssize_t ignored = ::write(shared.outputFd, bytes.data(), bytes.size());
  }
  if (shared.raw) ::tcsetattr(shared.inputFd, TCSANOW, &modes);
}

// Ctrl-C from outside: the program ends as after the key, without the key wait.
void onBreak(int signal) {
  SignalShared* shared = activeShared.load();
  if (shared == nullptr) return;
  shared->endSignal = signal;
  wake(*shared);
}

void onResize(int) {
  SignalShared* shared = activeShared.load();
  if (shared == nullptr) return;
  shared->resized = 1;
  wake(*shared);
}

// Stopped from outside (kill -TSTP; the Ctrl-Z key is only a byte in raw mode): the shell gets
// its terminal back while we are stopped, and on continuing the modes are set again and the
// screen is drawn whole, as after a resize.
void onStop(int) {
  SignalShared* shared = activeShared.load();
  if (shared != nullptr) send(*shared, kTerminalRestore, shared->saved);
  ::raise(SIGSTOP);  // execution goes on here after SIGCONT
  if (shared != nullptr) {
    send(*shared, kTerminalStart, shared->rawModes);
    shared->resized = 1;
    wake(*shared);
  }
}

void onFatal(int signal) {
  if (SignalShared* shared = activeShared.load(); shared != nullptr) {
    send(*shared, kTerminalRestore, shared->saved);
  }
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  ::raise(signal);  // delivered with the default action as soon as this handler returns
}

void install(int signal, void (*handler)(int), struct sigaction& previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  // One fatal handler at a time: the terminal is restored once.
  sigemptyset(&action.sa_mask);
  for (int fatal : kFatalSignals) sigaddset(&action.sa_mask, fatal);
  action.sa_flags = SA_RESTART;
  ::sigaction(signal, &action, &previous);
}

void (*handlerFor(int signal))(int) {
  for (int fatal : kFatalSignals) {
    if (signal == fatal) return onFatal;
  }
  if (signal == SIGINT) return onBreak;
  if (signal == SIGWINCH) return onResize;
  if (signal == SIGTSTP) return onStop;
  return SIG_IGN;  // SIGPIPE: a closed screen descriptor shows up as EPIPE from write
}

void drain(int fd) {
  std::array<char, 64> bytes;
  while (::read(fd, bytes.data(), bytes.size()) > 0) {
  }
}

}  // namespace

struct TtyTerminal::State {
  explicit State(const TtySetup& given)
      : setup(given), glyphs(GlyphTable::forCodeset(given.codeset)) {}
  TtySetup setup;
  GlyphTable glyphs;
  SignalShared shared;
  int wakeRead = -1;
  bool outputDead = false;
  std::array<struct sigaction, kHandledSignals.size()> previous{};
};

TtySetup detectTty() {
  TtySetup setup;
  setup.inputFd = STDIN_FILENO;
  setup.inputIsTerminal = ::isatty(STDIN_FILENO) == 1;
  setup.outputIsTerminal = ::isatty(STDOUT_FILENO) == 1;
  setup.codeset = localeCodeset();
  if (setup.outputIsTerminal) {
    setup.outputFd = STDOUT_FILENO;
  } else {
    // Standard output is redirected: it must not receive screen sequences. The screen goes to
    // the controlling terminal if there is one, else it is kept in memory only. The descriptor
    // stays open until the process ends.
    setup.outputFd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  }
  return setup;
}

TtyTerminal::TtyTerminal(const TtySetup& setup) : state_(std::make_unique<State>(setup)) {
  State& state = *state_;
  state.shared.inputFd = setup.inputFd;
  state.shared.outputFd = setup.outputFd;

  std::array<int, 2> wakePipe{-1, -1};
  if (::pipe2(wakePipe.data(), O_NONBLOCK | O_CLOEXEC) == 0) {
    state.wakeRead = wakePipe[0];
    state.shared.wakeWrite = wakePipe[1];
  }

  if (setup.inputIsTerminal && ::tcgetattr(setup.inputFd, &state.shared.saved) == 0) {
    termios raw = state.shared.saved;
    // Every key as a byte, at once, unechoed: Ctrl-C, Ctrl-Z, Ctrl-S, Ctrl-Q, Ctrl-V and Ctrl-O
    // included, and Enter as the carriage return it is. Output processing is left as it was:
    // the screen is drawn with explicit sequences.
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // Keys typed ahead before the start are kept.
    state.shared.rawModes = raw;
    state.shared.raw = ::tcsetattr(setup.inputFd, TCSANOW, &raw) == 0;
  }

  activeShared.store(&state.shared);
  for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
    install(kHandledSignals[i], handlerFor(kHandledSignals[i]), state.previous[i]);
  }
  writeScreen(kTerminalStart);
}

TtyTerminal::~TtyTerminal() {
  State& state = *state_;
  writeScreen(kTerminalRestore);
  // Keys not read by the program are dropped, not handed to the shell.
  if (state.shared.raw) ::tcsetattr(state.setup.inputFd, TCSAFLUSH, &state.shared.saved);
  for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
    ::sigaction(kHandledSignals[i], &state.previous[i], nullptr);
  }
  SignalShared* expected = &state.shared;
  activeShared.compare_exchange_strong(expected, nullptr);
  if (state.wakeRead >= 0) ::close(state.wakeRead);
  if (state.shared.wakeWrite >= 0) ::close(state.shared.wakeWrite);
}

void TtyTerminal::writeScreen(std::string_view bytes) {
  State& state = *state_;
  if (state.setup.outputFd < 0 || state.outputDead) return;
  if (writeAll(state.setup.outputFd, bytes) != 0) {
    // A terminal that went away (EIO, EPIPE; ssh -t leaves such ones behind) must not end the
    // run: the screen is kept in memory and the output dropped from now on.
    state.outputDead = true;
  }
}

InputStatus TtyTerminal::readInput(std::string& out,
                                   std::optional<std::chrono::milliseconds> timeout) {
  State& state = *state_;
  using Clock = std::chrono::steady_clock;
  const std::optional<Clock::time_point> deadline =
      timeout ? std::optional(Clock::now() + *timeout) : std::nullopt;
  for (;;) {
    if (state.shared.endSignal != 0) return InputStatus::Closed;
    int waitMs = -1;
    if (deadline) {
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      waitMs = static_cast<int>(std::max<decltype(left)>(left, 0));
    }
    std::array<pollfd, 2> fds{{{state.setup.inputFd, POLLIN, 0}, {state.wakeRead, POLLIN, 0}}};
    const int ready = ::poll(fds.data(), state.wakeRead >= 0 ? 2 : 1, waitMs);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return InputStatus::Closed;
    }
    if (ready == 0) return InputStatus::Timeout;
    if (fds[1].revents != 0) {
      drain(state.wakeRead);
      if (state.shared.endSignal != 0) return InputStatus::Closed;
      if (state.shared.resized != 0) return InputStatus::Resized;
    }
    if ((fds[0].revents & POLLNVAL) != 0) return InputStatus::Closed;
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      std::array<char, 4096> bytes;
      const ssize_t count = ::read(state.setup.inputFd, bytes.data(), bytes.size());
      if (count > 0) {
        out.append(bytes.data(), static_cast<std::size_t>(count));
        return InputStatus::Bytes;
      }
      if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      // End of input, or the terminal went away (EIO after a hang-up): end at once, never spin.
      return InputStatus::Closed;
    }
  }
}

void TtyTerminal::discardInput() {
  if (state_->setup.inputIsTerminal) ::tcflush(state_->setup.inputFd, TCIFLUSH);
}

bool TtyTerminal::takeResize() {
  if (state_->shared.resized == 0) return false;
  state_->shared.resized = 0;
  return true;
}

std::optional<TerminalSize> TtyTerminal::size() const {
  winsize window{};
  if (state_->setup.outputFd < 0 || ::ioctl(state_->setup.outputFd, TIOCGWINSZ, &window) != 0 ||
      window.ws_row == 0 || window.ws_col == 0) {
    return std::nullopt;  // not a terminal, or one that does not say
  }
  return TerminalSize{window.ws_row, window.ws_col};
}

int TtyTerminal::endSignal() const {
  return state_->shared.endSignal;
}

const GlyphTable& TtyTerminal::glyphs() const {
  return state_->glyphs;
}

bool TtyTerminal::lineFeedIsEnter() const {
  return !state_->setup.inputIsTerminal;
}

}  // namespace pellora
