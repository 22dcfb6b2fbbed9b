// The in-memory terminal of the tests.

#include "support/memory_terminal.h"

#include <algorithm>
#include <utility>

namespace pellora {

void MemoryTerminal::writeScreen(std::string_view bytes) {
  screenBytes.append(bytes);
  ++writes;
}

InputStatus MemoryTerminal::readInput(std::string& out,
                                      std::optional<std::chrono::milliseconds> timeout) {
  if (nextKey >= keys.size()) return timeout ? InputStatus::Timeout : InputStatus::Closed;
  const std::size_t left = keys.size() - nextKey;
  const std::size_t count = chunk == 0 ? left : std::min(chunk, left);
  out.append(keys, nextKey, count);
  nextKey += count;
  return InputStatus::Bytes;
}

bool MemoryTerminal::takeResize() {
  return std::exchange(resized, false);
}

}  // namespace pellora
