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
  // A read after a complete key begins a new wait; a read after part of a key goes on with it.
  if (!waiting_ && console != nullptr) {
    keyWaits.push_back(*console);
    keyWaitBytes.push_back(screenBytes.size());
  }
  waiting_ = true;
  if (nextKey == continueAtKey) {
    continueAtKey = std::string::npos;
    continued = true;
    return InputStatus::Resized;
  }
  if (nextKey >= keys.size()) {
    const InputStatus status = timeout ? InputStatus::Timeout : InputStatus::Closed;
    noteKeys({}, status);
    return status;
  }
  const std::size_t left = keys.size() - nextKey;
  const std::size_t count = chunk == 0 ? left : std::min(chunk, left);
  out.append(keys, nextKey, count);
  noteKeys(std::string_view(keys).substr(nextKey, count), InputStatus::Bytes);
  nextKey += count;
  return InputStatus::Bytes;
}

void MemoryTerminal::noteKeys(std::string_view bytes, InputStatus status) {
  std::vector<Key> complete;
  for (const char byte : bytes) decoder_.feed(static_cast<std::uint8_t>(byte), complete);
  if (status == InputStatus::Timeout) decoder_.timeout(complete);
  if (!complete.empty() || status == InputStatus::Closed) waiting_ = false;
}

// Scripted keys are typed only as they are read, so none are ahead to drop; a key begun before
// the discard is dropped, as the program drops it.
void MemoryTerminal::discardInput() {
  decoder_ = KeyDecoder{};
}

bool MemoryTerminal::takeResize() {
  return std::exchange(resized, false);
}

}  // namespace pellora
