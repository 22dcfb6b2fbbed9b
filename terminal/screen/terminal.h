#pragma once
// The terminal seam: where screen bytes go and where key bytes come from.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "charset/glyphs.h"

namespace pellora {

// The modes the renderer draws in, set when the terminal session starts (and again after a stop
// and continue): autowrap off, the cursor hidden, no scroll region left behind, so that line
// feeds above row 25 cannot scroll.
inline constexpr std::string_view kTerminalStart = "\x1b[?7l\x1b[?25l\x1b[r";
// The terminal given back at every end: colours, scroll region, autowrap, cursor shape and
// visibility as the terminal's defaults. Resetting the scroll region homes the cursor on most
// terminals, so the cursor is saved around it: the last screen stays, the shell goes on below.
// From the cursor on the cells are erased in the terminal's own colours: a clear had filled them
// with the screen's blue (the whole terminal, where it is larger than the screen), and what the
// shell writes there next must not stand in it.
inline constexpr std::string_view kTerminalRestore =
    "\x1b[0m\x1b"
    "7\x1b[r\x1b"
    "8\x1b[J\x1b[?7h\x1b[0 q\x1b[?25h";

enum class InputStatus {
  Bytes,    // at least one byte was appended
  Timeout,  // nothing arrived within the timeout
  Closed,   // the input ended or the terminal went away; no more keys will come
  Resized,  // the terminal changed size while waiting; nothing was read
};

struct TerminalSize {
  int rows = 0;
  int columns = 0;
};

enum class PictureProtocol { None, Kitty, Sixel };

struct PixelSize {
  int width = 0, height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// What the terminal said it can draw besides text, when it was asked at the start.
struct PictureSupport {
  PictureProtocol protocol = PictureProtocol::None;
  int cellWidth = 0, cellHeight = 0;  // the pixels of one cell; 0 when the terminal did not say
  PixelSize largestSixel;             // the sixel geometry it reported; 0 x 0 when it did not
  // Its font has the braille patterns that text art is drawn in (the Linux console's have not:
  // it gets ASCII).
  bool braille = true;
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // One batch of renderer output, written whole.
  virtual void writeScreen(std::string_view bytes) = 0;
  // False when what is written goes nowhere (no terminal to draw on, or one that went away):
  // the screen is then kept in memory only, and nothing is rendered for it.
  virtual bool showsScreen() const { return true; }
  // Appends the bytes available, waiting at most `timeout` (forever when empty) for the first.
  virtual InputStatus readInput(std::string& out,
                                std::optional<std::chrono::milliseconds> timeout) = 0;
  // Drops keys typed ahead (the error stop's wait ignores them).
  virtual void discardInput() = 0;
  // True once after the terminal changed size, so the screen is drawn again whole.
  virtual bool takeResize() = 0;
  // The size of the terminal now; nullopt when it cannot be known (then it is taken as large
  // enough).
  virtual std::optional<TerminalSize> size() const { return std::nullopt; }
  // The signal (SIGINT from outside) that asked the program to end at its key wait, or 0.
  virtual int endSignal() const { return 0; }
  // Asked by a wait that is not a key wait (a lock, a printer): reads what was typed meanwhile
  // without waiting, keeping it for the next key wait; true when Ctrl-C is among it.
  virtual bool breakTyped() { return false; }
  // While held, SIGTERM and SIGHUP do not end the program where it is: they are noted as
  // endSignal, so that the program ends through its stop (a print job must be cancelled first).
  virtual void holdEndingSignals(bool /*held*/) {}
  // The glyph bytes in the terminal's character set.
  virtual const GlyphTable& glyphs() const { return GlyphTable::utf8(); }
  // Input comes from a pipe or file, or in the terminal's line mode: a line feed ends a line as
  // Enter does.
  virtual bool lineFeedIsEnter() const { return false; }
  // In line mode, the terminal shows what is typed and the end of its line itself.
  virtual bool echoesLines() const { return false; }
  // True once after the program was stopped (Ctrl-Z) and continued: the shell had the terminal
  // meanwhile. The wait then returns Resized, as after a change of size.
  virtual bool takeContinued() { return false; }
  // The pictures the terminal can show; none unless it answered the queries for them.
  virtual PictureSupport pictureSupport() const { return {}; }
};

}  // namespace pellora
