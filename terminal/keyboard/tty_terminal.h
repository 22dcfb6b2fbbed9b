#pragma once
// The real terminal: raw keyboard mode and screen output on a tty, restored on every way out.

#include <memory>
#include <string>

#include "terminal/screen/terminal.h"

namespace pellora {

// Which descriptors the program talks to, decided once at start.
struct TtySetup {
  int inputFd = 0;    // keys: standard input (a tty or a pipe)
  int outputFd = -1;  // screen: standard output if a tty, else the controlling tty, else -1 (none)
  bool inputIsTerminal = false;
  bool outputIsTerminal = false;  // standard output itself is a tty
  std::string codeset = "UTF-8";  // the character set of the user's locale
  bool linuxConsole = false;      // TERM says the Linux console, whose fonts have no braille
  // Lines of text on standard output and the terminal's own line mode, in place of the screen.
  bool lineMode = false;
};

TtySetup detectTty(bool lineMode = false);

// The terminal session: the constructor starts the terminal (raw mode when input is a tty, the
// signal handlers, the modes the renderer draws in), the destructor gives it back as it was
// found (kTerminalRestore and the saved termios), the one pair for every way out. SIGINT and
// a resize only note the signal and wake the key wait; every other signal that would end the
// program (SIGTERM, SIGHUP, SIGQUIT, a crash signal...) restores the terminal with one constant
// write and ends the process by that signal at once, except that while ending signals are held
// SIGTERM and SIGHUP are only noted, as SIGINT is. SIGXFSZ is ignored: a file at the size limit
// fails its write instead.
class TtyTerminal final : public Terminal {
 public:
  explicit TtyTerminal(const TtySetup& setup);
  ~TtyTerminal() override;
  TtyTerminal(const TtyTerminal&) = delete;
  TtyTerminal& operator=(const TtyTerminal&) = delete;

  void writeScreen(std::string_view bytes) override;
  bool showsScreen() const override;
  InputStatus readInput(std::string& out,
                        std::optional<std::chrono::milliseconds> timeout) override;
  void discardInput() override;
  bool takeResize() override;
  bool takeContinued() override;
  std::optional<TerminalSize> size() const override;
  int endSignal() const override;
  bool breakTyped() override;
  void holdEndingSignals(bool held) override;
  bool lineFeedIsEnter() const override;
  bool echoesLines() const override;
  const GlyphTable& glyphs() const override;
  PictureSupport pictureSupport() const override;

  // Asks the terminal which pictures it shows and reads its answers, waiting at most `timeout`
  // for them (less on a break); keys typed meanwhile are kept for the first reads. Only for keys
  // from a terminal: otherwise nothing is asked. `kitty` false: no kitty query (under a
  // multiplexer). Answers that come later reach the key decoder, which drops them.
  void askForPictures(std::chrono::milliseconds timeout, bool kitty);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pellora
