#pragma once
// A terminal in memory: scripted key bytes in, screen bytes collected. For tests.

#include <string>
#include <utility>
#include <vector>

#include "terminal/keyboard/keys.h"
#include "terminal/screen/screen.h"
#include "terminal/screen/terminal.h"

namespace pellora {

class MemoryTerminal final : public Terminal {
 public:
  explicit MemoryTerminal(std::string script = {}) : keys(std::move(script)) {}
  void writeScreen(std::string_view bytes) override;
  // Hands out the scripted keys one read at a time (`chunk` bytes per read, 0 = all at once).
  // Once they are used up: Timeout when a timeout is given, Closed otherwise.
  InputStatus readInput(std::string& out,
                        std::optional<std::chrono::milliseconds> timeout) override;
  void discardInput() override;
  bool takeResize() override;
  std::optional<TerminalSize> size() const override { return terminalSize; }
  int endSignal() const override { return pendingSignal; }
  // A signal that comes as soon as a print job holds the ending signals, when `signalOnHold` is
  // set: the job is cut short at its first write.
  void holdEndingSignals(bool held) override {
    endingHeld = held;
    if (held && signalOnHold != 0) pendingSignal = signalOnHold;
  }
  PictureSupport pictureSupport() const override { return pictures; }
  bool echoesLines() const override { return echoes; }
  bool takeContinued() override { return std::exchange(continued, false); }

  std::string keys;
  std::size_t nextKey = 0;
  std::size_t chunk = 0;
  std::string screenBytes;  // every byte sent to the screen
  long writes = 0;          // number of writeScreen calls
  bool resized = false;
  std::optional<TerminalSize> terminalSize;  // unknown unless a test sets it
  int signalOnHold = 0;
  int pendingSignal = 0;
  bool endingHeld = false;
  PictureSupport pictures;  // none unless a test sets it
  bool echoes = false;      // line mode on a terminal that shows what is typed
  // The program is stopped and continued as it waits for the key at this index, once.
  std::size_t continueAtKey = std::string::npos;
  bool continued = false;
  // The console drawn on this terminal, when the test gives it: `keyWaits` then holds the console
  // as it was each time the program began to wait for a key.
  const Console* console = nullptr;
  std::vector<Console> keyWaits;
  std::vector<std::size_t> keyWaitBytes;  // how many screen bytes had been sent at each wait

 private:
  // The keys handed out, decoded as the program decodes them: a wait lasts until a key is
  // complete or the input is closed. (While a terminal too small hides the screen the program
  // holds keys and reads on; each read after a key counts here as a new wait.)
  void noteKeys(std::string_view bytes, InputStatus status);
  KeyDecoder decoder_;
  bool waiting_ = false;
};

}  // namespace pellora
