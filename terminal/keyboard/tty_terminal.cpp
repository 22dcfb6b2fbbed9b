// The real terminal: raw keyboard mode, the screen descriptor, and the signals that end a run.
//
// Signal handlers do only what is safe there. A break from outside (SIGINT) and a resize note
// the signal in a flag and write one byte to a pipe that the waits watch. Every other signal that
// would end the program (SIGTERM, SIGHUP, SIGQUIT, SIGALRM, a crash...) ends it where it is, in a
// long pool read or a port write as at a key wait: the terminal is restored with one constant
// write and tcsetattr, then the signal's default action ends the process, so nothing is written
// after it (no log record) and the parent sees the signal as the cause.

#include "terminal/keyboard/tty_terminal.h"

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
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "devices/system/system_calls.h"
#include "terminal/picture/terminal_replies.h"

namespace pellora {
namespace {

// The byte of the Ctrl-C key in raw mode.
constexpr char kCtrlCByte = 3;

// What a signal does to the program while the terminal session lasts.
enum class SignalAction {
  End,     // the terminal is restored with one constant write, and the signal ends the process
  Break,   // the program ends as after Ctrl-C, at the wait it is in
  Resize,  // the screen is drawn again whole
  Stop,    // the shell gets its terminal back while the program is stopped
  Ignore,
};

struct SignalRule {
  int signal;
  SignalAction action;
};

// The signals with an action of their own, always taken over. A crash is one even when the
// parent ignored its signal, which cannot keep a faulting instruction from ending the process.
constexpr SignalRule kSignalRules[] = {
    {SIGINT, SignalAction::Break},
    {SIGWINCH, SignalAction::Resize},
    {SIGTSTP, SignalAction::Stop},
    // A closed screen descriptor shows up as EPIPE from write.
    {SIGPIPE, SignalAction::Ignore},
    // A file that reaches the size limit (ulimit -f) fails its write with EFBIG, which the error
    // stop reports, instead of ending the program with nothing said.
    {SIGXFSZ, SignalAction::Ignore},
    {SIGSEGV, SignalAction::End},
    {SIGBUS, SignalAction::End},
    {SIGFPE, SignalAction::End},
    {SIGILL, SignalAction::End},
    {SIGABRT, SignalAction::End},
    {SIGTRAP, SignalAction::End},
    {SIGSYS, SignalAction::End},
};

// The signals whose default action does not end the process; they are left as they are.
constexpr int kSignalsThatDoNotEnd[] = {SIGCHLD, SIGCONT, SIGURG, SIGTTIN,
                                        SIGTTOU, SIGKILL, SIGSTOP};

// What `signal` does: every signal that would end the program and has no rule of its own ends
// it with the terminal restored (SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, the real-time
// signals and the rest); nullopt for one left alone.
std::optional<SignalAction> actionFor(int signal) {
  for (const SignalRule& rule : kSignalRules) {
    if (rule.signal == signal) return rule.action;
  }
  for (int left : kSignalsThatDoNotEnd) {
    if (left == signal) return std::nullopt;
  }
  return SignalAction::End;
}

bool isRuled(int signal) {
  return std::any_of(std::begin(kSignalRules), std::end(kSignalRules),
                     [signal](const SignalRule& rule) { return rule.signal == signal; });
}

// What the signal handlers may touch.
struct SignalShared {
  int inputFd = -1;
  int outputFd = -1;
  bool raw = false;  // the modes were changed: `saved` is to be set again
  // What the screen is sent at the start and at every end: none in line mode, which draws no
  // screen.
  std::string_view startBytes = kTerminalStart;
  std::string_view restoreBytes = kTerminalRestore;
  termios saved{};
  termios rawModes{};
  int wakeWrite = -1;
  volatile std::sig_atomic_t endSignal = 0;
  volatile std::sig_atomic_t resized = 0;
  volatile std::sig_atomic_t continued = 0;
  volatile std::sig_atomic_t endingHeld = 0;  // SIGTERM and SIGHUP are noted, as SIGINT is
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
  if (shared != nullptr) send(*shared, shared->restoreBytes, shared->saved);
  ::raise(SIGSTOP);  // execution goes on here after SIGCONT
  if (shared != nullptr) {
    send(*shared, shared->startBytes, shared->rawModes);
    shared->continued = 1;
    shared->resized = 1;
    wake(*shared);
  }
}

void onFatal(int signal) {
  SignalShared* shared = activeShared.load();
  // A print job is open: the program ends at its next write, through the stop that cancels it.
  if (shared != nullptr && shared->endingHeld != 0 && (signal == SIGTERM || signal == SIGHUP)) {
    shared->endSignal = signal;
    wake(*shared);
    return;
  }
  if (shared != nullptr) send(*shared, shared->restoreBytes, shared->saved);
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  ::raise(signal);  // delivered with the default action as soon as this handler returns
}

void (*handlerFor(SignalAction action))(int) {
  switch (action) {
    case SignalAction::End:
      return onFatal;
    case SignalAction::Break:
      return onBreak;
    case SignalAction::Resize:
      return onResize;
    case SignalAction::Stop:
      return onStop;
    case SignalAction::Ignore:
      break;
  }
  return SIG_IGN;
}

// Whether `signal` must be taken over when there is no terminal to give back (no screen, keys not
// from a terminal): then a signal that ends the program ends it by its own default, as the
// handler would, except SIGTERM and SIGHUP, which a print job holds off. A break still ends the
// program through its stop, and the write failures stay failures.
bool neededWithoutTerminal(int signal, SignalAction action) {
  return action == SignalAction::Break || action == SignalAction::Ignore || signal == SIGTERM ||
         signal == SIGHUP;
}

// Takes `signal` over for the session; false when it is left as it was. One call sets the
// handler and hands back the one before; the rare signal that is not to be taken has its own
// put back at once. The caller holds every signal meanwhile, so none can reach the handler in
// between: an ignored one that comes then is dropped as the ignored disposition returns.
bool install(int signal, bool terminalToGiveBack, struct sigaction& previous) {
  const std::optional<SignalAction> action = actionFor(signal);
  if (!action) return false;
  if (!terminalToGiveBack && !neededWithoutTerminal(signal, *action)) return false;
  struct sigaction taken {};
  taken.sa_handler = handlerFor(*action);
  // Every signal waits while a handler runs: the terminal is restored once.
  sigfillset(&taken.sa_mask);
  taken.sa_flags = SA_RESTART;
  if (::sigaction(signal, &taken, &previous) != 0) return false;  // the C library's own
  // A signal ignored when the program starts (nohup, a background job) was meant not to end
  // it, and still does not; one that has a handler already (a profiler's SIGPROF) is that
  // handler's.
  const bool isDefault = (previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_DFL;
  if (isDefault || isRuled(signal)) return true;
  ::sigaction(signal, &previous, nullptr);
  return false;
}

constexpr char kCtrlC = '\x03';

// Line mode: the terminal's own line editing, so that what is typed is shown (and read aloud) by
// the terminal. Its modes stay as the user has them (the echo too: a front end such as Emacs
// echoes itself and turns the terminal's echo off), except that lines are read whole and Ctrl-C
// and Ctrl-Z act, which a program left in raw mode may have switched off.
void startLineMode(SignalShared& shared, const TtySetup& setup) {
  if (!setup.inputIsTerminal || ::tcgetattr(setup.inputFd, &shared.saved) != 0) return;
  termios lines = shared.saved;
  lines.c_lflag |= ICANON | ISIG;
  shared.rawModes = lines;
  if (lines.c_lflag == shared.saved.c_lflag) return;
  shared.raw = ::tcsetattr(setup.inputFd, TCSANOW, &lines) == 0;
}

void drain(int fd) {
  std::array<char, 64> bytes;
  while (::read(fd, bytes.data(), bytes.size()) > 0) {
  }
}

}  // namespace

struct TtyTerminal::State {
  explicit State(const TtySetup& given) : setup(given) {
    // UTF-8, the usual case, takes the program's one table; another character set has its own.
    if (!isUtf8Codeset(given.codeset)) otherGlyphs = GlyphTable::forCodeset(given.codeset);
  }
  TtySetup setup;
  std::optional<GlyphTable> otherGlyphs;
  SignalShared shared;
  int wakeRead = -1;
  bool outputDead = false;
  bool startPending = false;  // kTerminalStart, not yet sent
  // Indexed by signal number: what each signal did before the session, for those taken over.
  std::array<struct sigaction, NSIG> previous{};
  std::array<bool, NSIG> taken{};
  // The queries about pictures: what their answers said, and the keys typed while they were
  // awaited.
  bool asked = false;
  PictureSupport pictures;
  std::string typedAhead;
};

TtySetup detectTty(bool lineMode) {
  TtySetup setup;
  setup.lineMode = lineMode;
  setup.inputFd = STDIN_FILENO;
  setup.inputIsTerminal = ::isatty(STDIN_FILENO) == 1;
  setup.outputIsTerminal = ::isatty(STDOUT_FILENO) == 1;
  setup.codeset = localeCodeset();
  const char* term = std::getenv("TERM");
  setup.linuxConsole = term != nullptr && std::string_view(term).starts_with("linux");
  if (setup.outputIsTerminal || lineMode) {
    // Lines of text go where a program's output goes, a file or a pipe included.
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

  if (setup.lineMode) {
    state.shared.startBytes = {};
    state.shared.restoreBytes = {};
    startLineMode(state.shared, setup);
  } else if (setup.inputIsTerminal && ::tcgetattr(setup.inputFd, &state.shared.saved) == 0) {
    termios raw = state.shared.saved;
    // Every key as a byte, at once, unechoed: Ctrl-C, Ctrl-Z, Ctrl-S, Ctrl-Q, Ctrl-V and Ctrl-O
    // included, and Enter as the carriage return it is. The screen is drawn with explicit
    // sequences, its line moves with their own carriage return: a line feed that the terminal
    // turned into CR LF would send each carriage return twice. The rest of the output
    // processing is left as it was.
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
    raw.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // Keys typed ahead before the start are kept.
    state.shared.rawModes = raw;
    state.shared.raw = ::tcsetattr(setup.inputFd, TCSANOW, &raw) == 0;
  }

  activeShared.store(&state.shared);
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  const bool held = ::sigprocmask(SIG_BLOCK, &all, &before) == 0;
  const bool terminalToGiveBack = state.shared.raw || setup.outputFd >= 0;
  for (int signal = 1; signal < NSIG; ++signal) {
    state.taken[signal] = install(signal, terminalToGiveBack, state.previous[signal]);
  }
  if (held) ::sigprocmask(SIG_SETMASK, &before, nullptr);
  // Sent with the first screen, in the same write.
  state.startPending = true;
}

TtyTerminal::~TtyTerminal() {
  State& state = *state_;
  writeScreen(state.shared.restoreBytes);
  // Keys not read by the program are dropped, not handed to the shell.
  if (state.shared.raw) ::tcsetattr(state.setup.inputFd, TCSAFLUSH, &state.shared.saved);
  for (int signal = 1; signal < NSIG; ++signal) {
    if (state.taken[signal]) ::sigaction(signal, &state.previous[signal], nullptr);
  }
  SignalShared* expected = &state.shared;
  activeShared.compare_exchange_strong(expected, nullptr);
  if (state.wakeRead >= 0) ::close(state.wakeRead);
  if (state.shared.wakeWrite >= 0) ::close(state.shared.wakeWrite);
}

bool TtyTerminal::showsScreen() const {
  return state_->setup.outputFd >= 0 && !state_->outputDead;
}

void TtyTerminal::writeScreen(std::string_view bytes) {
  State& state = *state_;
  if (state.setup.outputFd < 0 || state.outputDead) return;
  std::string withStart;
  if (state.startPending && !state.shared.startBytes.empty()) {
    state.startPending = false;
    withStart.reserve(state.shared.startBytes.size() + bytes.size());
    withStart.append(state.shared.startBytes).append(bytes);
    bytes = withStart;
  }
  if (writeAll(state.setup.outputFd, bytes) != 0) {
    // A terminal that went away (EIO, EPIPE; ssh -t leaves such ones behind) must not end the
    // run: the screen is kept in memory and the output dropped from now on.
    state.outputDead = true;
  }
}

InputStatus TtyTerminal::readInput(std::string& out,
                                   std::optional<std::chrono::milliseconds> timeout) {
  State& state = *state_;
  if (!state.typedAhead.empty()) {
    out += state.typedAhead;
    state.typedAhead.clear();
    return InputStatus::Bytes;
  }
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
        // Answers to the picture queries that come after their wait are known to the key
        // decoder, whole or in parts.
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
  state_->typedAhead.clear();
  if (state_->setup.inputIsTerminal) ::tcflush(state_->setup.inputFd, TCIFLUSH);
}

bool TtyTerminal::breakTyped() {
  State& state = *state_;
  // One read of what is there now, through the same filter as the key wait's reads.
  std::string typed = std::exchange(state.typedAhead, {});
  readInput(typed, std::chrono::milliseconds(0));
  state.typedAhead = std::move(typed);
  return state.typedAhead.find(kCtrlCByte) != std::string::npos;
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

bool TtyTerminal::takeContinued() {
  if (state_->shared.continued == 0) return false;
  state_->shared.continued = 0;
  return true;
}

int TtyTerminal::endSignal() const {
  return state_->shared.endSignal;
}

void TtyTerminal::holdEndingSignals(bool held) {
  state_->shared.endingHeld = held ? 1 : 0;
}

const GlyphTable& TtyTerminal::glyphs() const {
  return state_->otherGlyphs ? *state_->otherGlyphs : GlyphTable::utf8();
}

PictureSupport TtyTerminal::pictureSupport() const {
  PictureSupport support = state_->pictures;
  support.braille = !state_->setup.linuxConsole;
  return support;
}

void TtyTerminal::askForPictures(std::chrono::milliseconds timeout, bool kitty) {
  State& state = *state_;
  if (!state.setup.inputIsTerminal || state.setup.outputFd < 0 || state.asked) return;
  state.asked = true;
  writeScreen(pictureQueries(kitty));
  TerminalReplies replies;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + timeout;
  // Ctrl-C, typed or from outside, ends the wait at once: the program is to end.
  while (!replies.answered() && state.shared.endSignal == 0 &&
         state.typedAhead.find(kCtrlC) == std::string::npos) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    std::array<pollfd, 2> fds{{{state.setup.inputFd, POLLIN, 0}, {state.wakeRead, POLLIN, 0}}};
    const int ready =
        ::poll(fds.data(), state.wakeRead >= 0 ? 2 : 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    if (fds[1].revents != 0) {
      // A resize is left noted for the first frame; only a break ends the wait.
      drain(state.wakeRead);
      continue;
    }
    if ((fds[0].revents & POLLIN) == 0) break;
    std::array<char, 512> bytes;
    const ssize_t count = ::read(state.setup.inputFd, bytes.data(), bytes.size());
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (count <= 0) break;
    replies.feed(std::string_view(bytes.data(), static_cast<std::size_t>(count)), state.typedAhead);
  }
  replies.finish(state.typedAhead);
  state.pictures = replies.support(size());
}

bool TtyTerminal::lineFeedIsEnter() const {
  // The terminal's line mode ends a line with a line feed, whatever key ended it.
  return !state_->setup.inputIsTerminal || state_->setup.lineMode;
}

bool TtyTerminal::echoesLines() const {
  const TtySetup& setup = state_->setup;
  return setup.lineMode && setup.inputIsTerminal && setup.outputIsTerminal;
}

}  // namespace pellora
