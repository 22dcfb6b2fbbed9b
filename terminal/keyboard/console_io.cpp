// The key wait: the screen is brought up to date, then bytes are read until a key is complete.

#include "terminal/keyboard/console_io.h"

#include <algorithm>
#include <string>

#include "ground/run_error.h"
#include "terminal/keyboard/plain_text.h"

namespace pellora {

namespace {

constexpr Key kCtrlC{KeyName::Character, 3};

bool tooSmall(const std::optional<TerminalSize>& size) {
  return size && (size->rows < kScreenRows || size->columns < kScreenColumns);
}

// One line in place of the screen, cut to the width: a screen drawn on a smaller terminal would
// put its rows, and the keys typed into them, in the wrong places.
std::string sizeNotice(TerminalSize size) {
  std::string text = "Terminal too small: " + std::to_string(kScreenColumns) + " x " +
                     std::to_string(kScreenRows) + " needed, now " + std::to_string(size.columns) +
                     " x " + std::to_string(size.rows);
  text.resize(std::min(text.size(), static_cast<std::size_t>(std::max(size.columns, 0))));
  return "\x1b[0m\x1b[H\x1b[2J" + text;
}

// A terminal that is sent the full block as U+2588 takes UTF-8: text art may use its symbols.
bool showsUnicode(const GlyphTable& glyphs) {
  return glyphs[0xDB] == "\u2588";
}

void sendFrame(ConsoleIo& io, bool final) {
  if (!io.terminal.showsScreen()) return;
  if (io.plain) {
    if (!io.plainOut.empty()) io.terminal.writeScreen(io.plainOut);
    io.plainOut.clear();
    return;
  }
  const bool resized = io.terminal.takeResize();
  if (resized) io.renderer.invalidate();
  const auto size = io.terminal.size();
  if (tooSmall(size)) {
    std::string bytes;
    if (resized || !io.screenHidden) bytes = io.pictures.hide() + sizeNotice(*size);
    // The program ends with the notice standing: what the shell writes next goes on a line of its
    // own, not after the notice.
    if (final) bytes += "\r\n";
    if (!bytes.empty()) io.terminal.writeScreen(bytes);
    io.screenHidden = true;
    // The notice has replaced what the terminal showed: the screen comes back whole.
    io.renderer.invalidate();
    return;
  }
  const bool redrawn = resized || io.screenHidden;
  io.screenHidden = false;
  const Renderer::Beyond beyond = io.pictures.staysFor(io.console, io.picture, size, redrawn)
                                      ? Renderer::Beyond::Kept
                                      : Renderer::Beyond::Cleared;
  std::string bytes =
      final ? io.renderer.finalUpdate(io.console, beyond) : io.renderer.update(io.console, beyond);
  bytes += io.pictures.update(io.console, io.picture, io.terminal.pictureSupport(), size,
                              showsUnicode(io.terminal.glyphs()), redrawn);
  if (!bytes.empty()) io.terminal.writeScreen(bytes);
}

// While the notice stands, keys typed at the terminal wait unseen; Ctrl-C still ends the program
// at once, and what was typed before it, never seen, goes with it. Keys from a pipe or a file
// were not typed at the screen: they are never held.
bool holdingKeys(const ConsoleIo& io) {
  return io.screenHidden && !io.terminal.lineFeedIsEnter();
}

bool breakWhileHidden(ConsoleIo& io) {
  if (!holdingKeys(io)) return false;
  if (std::find(io.pendingKeys.begin(), io.pendingKeys.end(), kCtrlC) == io.pendingKeys.end()) {
    return false;
  }
  io.pendingKeys.assign(1, kCtrlC);
  return true;
}

}  // namespace

void flushScreen(ConsoleIo& io) {
  sendFrame(io, false);
}

void finishScreen(ConsoleIo& io) {
  sendFrame(io, true);
}

bool breakKeyTyped(ConsoleIo& io) {
  return std::find(io.pendingKeys.begin(), io.pendingKeys.end(), kCtrlC) != io.pendingKeys.end() ||
         io.terminal.breakTyped();
}

Key readKey(ConsoleIo& io) {
  // Keys that came in one burst with an earlier one (a paste, typing ahead) are handed out in
  // order before anything is read again.
  if (io.pendingKeys.empty()) {
    io.console.cursorShown = true;
    flushScreen(io);
    std::string bytes;
    while ((io.pendingKeys.empty() || holdingKeys(io)) && !breakWhileHidden(io)) {
      bytes.clear();
      const auto timeout = io.decoder.holdsReply() ? std::optional(kReplyTimeout)
                           : io.decoder.pending()  ? std::optional(kEscapeTimeout)
                                                   : std::nullopt;
      switch (io.terminal.readInput(bytes, timeout)) {
        case InputStatus::Bytes:
          for (char byte : bytes) io.decoder.feed(static_cast<std::uint8_t>(byte), io.pendingKeys);
          break;
        case InputStatus::Timeout:
          io.decoder.timeout(io.pendingKeys);
          break;
        case InputStatus::Resized:
          // Plain text has no screen to draw again; the prompt the shell's lines came after is
          // said again.
          if (io.plain && io.terminal.takeContinued()) sayPromptAgain(io);
          flushScreen(io);
          break;
        case InputStatus::Closed:
          io.console.cursorShown = false;
          throw KeyboardBreak{io.terminal.endSignal()};
      }
    }
    io.console.cursorShown = false;
    io.keyWaitEnd = std::chrono::steady_clock::now();
  }
  const Key key = io.pendingKeys.front();
  io.pendingKeys.erase(io.pendingKeys.begin());
  return key;
}

}  // namespace pellora
