#pragma once
// A terminal in memory: scripted key bytes in, screen bytes collected. For tests.

#include <string>
#include <utility>

#include "console/screen/terminal.h"

namespace pellora {

class MemoryTerminal final : public Terminal {
 public:
  explicit MemoryTerminal(std::string script = {}) : keys(std::move(script)) {}
  void writeScreen(std::string_view bytes) override;
  // Hands out the scripted keys one read at a time (`chunk` bytes per read, 0 = all at once).
  // Once they are used up: Timeout when a timeout is given, Closed otherwise.
  InputStatus readInput(std::string& out,
                        std::optional<std::chrono::milliseconds> timeout) override;
  void discardInput() override {}
  bool takeResize() override;
  std::optional<TerminalSize> size() const override { return terminalSize; }

  std::string keys;
  std::size_t nextKey = 0;
  std::size_t chunk = 0;
  std::string screenBytes;  // every byte sent to the screen
  long writes = 0;          // number of writeScreen calls
  bool resized = false;
  std::optional<TerminalSize> terminalSize;  // unknown unless a test sets it
};

}  // namespace pellora
