// The key wait: the screen is brought up to date, then bytes are read until a key is complete.

#include "console/keyboard/console_io.h"

#include <string>

#include "console/screen/run_error.h"

namespace pellora {

namespace {

void sendFrame(ConsoleIo& io, bool final) {
  if (io.terminal.takeResize()) io.renderer.invalidate();
  const std::string bytes =
      final ? io.renderer.finalUpdate(io.console) : io.renderer.update(io.console);
  if (!bytes.empty()) io.terminal.writeScreen(bytes);
}

}  // namespace

void flushScreen(ConsoleIo& io) {
  sendFrame(io, false);
}

void finishScreen(ConsoleIo& io) {
  sendFrame(io, true);
}

Key readKey(ConsoleIo& io) {
  // Keys that came in one burst with an earlier one (a paste, typing ahead) are handed out in
  // order before anything is read again.
  if (io.pendingKeys.empty()) {
    io.console.cursorShown = true;
    flushScreen(io);
    if (io.onKeyWait) io.onKeyWait(io.console);
    std::string bytes;
    while (io.pendingKeys.empty()) {
      bytes.clear();
      const auto timeout = io.decoder.pending() ? std::optional(kEscapeTimeout) : std::nullopt;
      switch (io.terminal.readInput(bytes, timeout)) {
        case InputStatus::Bytes:
          for (char byte : bytes) io.decoder.feed(static_cast<std::uint8_t>(byte), io.pendingKeys);
          break;
        case InputStatus::Timeout:
          io.decoder.timeout(io.pendingKeys);
          break;
        case InputStatus::Resized:
          flushScreen(io);
          break;
        case InputStatus::Closed:
          io.console.cursorShown = false;
          throw KeyboardBreak{io.terminal.endSignal()};
      }
    }
    io.console.cursorShown = false;
  }
  const Key key = io.pendingKeys.front();
  io.pendingKeys.erase(io.pendingKeys.begin());
  return key;
}

}  // namespace pellora
