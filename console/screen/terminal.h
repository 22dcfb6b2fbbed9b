#pragma once
// The terminal seam: where screen bytes go and where key bytes come from.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace pellora {

enum class InputStatus {
  Bytes,    // at least one byte was appended
  Timeout,  // nothing arrived within the timeout
  Closed,   // the input ended or the terminal went away; no more keys will come
  Resized,  // the terminal changed size while waiting; nothing was read
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // One batch of renderer output, written whole.
  virtual void writeScreen(std::string_view bytes) = 0;
  // Appends the bytes available, waiting at most `timeout` (forever when empty) for the first.
  virtual InputStatus readInput(std::string& out,
                                std::optional<std::chrono::milliseconds> timeout) = 0;
  // Drops keys typed ahead (the error stop's wait ignores them).
  virtual void discardInput() = 0;
  // True once after the terminal changed size, so the screen is drawn again whole.
  virtual bool takeResize() = 0;
  // The signal (SIGTERM, SIGHUP, SIGINT) that asked the program to end, or 0.
  virtual int endSignal() const { return 0; }
  // Input comes from a pipe or file: a line feed ends a line as Enter does.
  virtual bool lineFeedIsEnter() const { return false; }
};

}  // namespace pellora
