// Key decoding over arbitrary byte streams, handed over in arbitrary reads.
//
// Input: the first byte gives how many of the next bytes are read sizes; the rest is the stream.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "ground/run_error.h"
#include "terminal/keyboard/console_io.h"
#include "terminal/keyboard/keys.h"
#include "terminal/screen/terminal.h"

namespace {

using pellora::Key;
using pellora::KeyName;
using pellora::fuzz::require;

constexpr std::uint8_t kEsc = 27;

// Hands the stream out in reads of the given sizes; then, like a line gone quiet, times out when a
// timeout is asked for and ends otherwise.
class SplitTerminal final : public pellora::Terminal {
 public:
  SplitTerminal(std::string_view stream, std::vector<std::size_t> sizes)
      : stream_(stream), sizes_(std::move(sizes)) {}
  void writeScreen(std::string_view) override {}
  pellora::InputStatus readInput(std::string& out,
                                 std::optional<std::chrono::milliseconds> timeout) override {
    if (at_ == stream_.size()) {
      return timeout ? pellora::InputStatus::Timeout : pellora::InputStatus::Closed;
    }
    const std::size_t size = reads_ < sizes_.size() ? sizes_[reads_] : stream_.size();
    ++reads_;
    const std::string_view piece = stream_.substr(at_, size);
    out.append(piece);
    at_ += piece.size();
    return pellora::InputStatus::Bytes;
  }
  void discardInput() override {}
  bool takeResize() override { return false; }

 private:
  std::string_view stream_;
  std::vector<std::size_t> sizes_;
  std::size_t at_ = 0;
  std::size_t reads_ = 0;
};

std::vector<Key> decodeWhole(std::string_view stream) {
  pellora::KeyDecoder decoder;
  std::vector<Key> keys;
  for (const char byte : stream) decoder.feed(static_cast<std::uint8_t>(byte), keys);
  decoder.timeout(keys);
  require(!decoder.pending(), "nothing is left after the silence");
  return keys;
}

// Fed read by read; at every read boundary with nothing pending a timeout must change nothing.
std::vector<Key> decodeInReads(std::string_view stream, const std::vector<std::size_t>& sizes) {
  pellora::KeyDecoder decoder;
  std::vector<Key> keys;
  std::size_t at = 0;
  for (std::size_t read = 0; at < stream.size(); ++read) {
    const std::size_t size = read < sizes.size() ? sizes[read] : stream.size();
    for (const char byte : stream.substr(at, size)) {
      decoder.feed(static_cast<std::uint8_t>(byte), keys);
    }
    at += std::min(size, stream.size() - at);
    if (!decoder.pending()) {
      const std::size_t before = keys.size();
      decoder.timeout(keys);
      require(keys.size() == before, "silence with nothing pending makes no key");
    }
  }
  decoder.timeout(keys);
  return keys;
}

// The keys through the key wait of the console, with its own reads and timeouts.
std::vector<Key> decodeThroughConsole(std::string_view stream, std::vector<std::size_t> sizes) {
  SplitTerminal terminal(stream, std::move(sizes));
  pellora::ConsoleIo io(terminal);
  std::vector<Key> keys;
  try {
    for (;;) keys.push_back(pellora::readKey(io));
  } catch (const pellora::KeyboardBreak&) {
  }
  return keys;
}

void checkContract(std::string_view stream, const std::vector<Key>& keys) {
  require(keys.size() <= stream.size(), "every key takes at least one byte");
  std::array<std::size_t, 256> bytes{};
  for (const char byte : stream) ++bytes[static_cast<std::uint8_t>(byte)];
  std::array<std::size_t, 256> controls{};
  for (const Key& key : keys) {
    if (key.name == KeyName::Character) {
      // Control codes reach the line editor only as the single byte that was typed; Enter,
      // Backspace and Esc have keys of their own, and no typed character stands for a control.
      require(key.code != '\r' && key.code != 8 && key.code != kEsc && key.code != 127,
              "Enter, Backspace, Esc and Del are never characters");
      if (key.code < ' ') {
        ++controls[key.code];
        require(controls[key.code] <= bytes[key.code], "a control code comes from its own byte");
      }
    } else if (key.name == KeyName::Function) {
      require(key.code >= 1 && key.code <= 12, "function keys are F1 to F12");
    } else {
      require(key.code == 0, "named keys carry no code");
    }
  }
  // Without Esc and without bytes above 127 every byte is a key of its own.
  const bool plain = std::none_of(stream.begin(), stream.end(), [](char byte) {
    return static_cast<std::uint8_t>(byte) == kEsc || static_cast<std::uint8_t>(byte) >= 0x80;
  });
  if (!plain) return;
  require(keys.size() == stream.size(), "plain bytes are one key each");
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(stream[i]);
    const Key expected = byte == '\r'               ? Key{KeyName::Enter, 0}
                         : byte == 8 || byte == 127 ? Key{KeyName::Backspace, 0}
                                                    : Key{KeyName::Character, byte};
    require(keys[i] == expected, "a plain byte is its character");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::size_t> sizes;
  if (!input.empty()) {
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::uint8_t>(input[0]) % 16, input.size() - 1);
    for (std::size_t i = 1; i <= count; ++i) {
      sizes.push_back(static_cast<std::uint8_t>(input[i]) % 64 + 1);
    }
    input.remove_prefix(count + 1);
  }

  const std::vector<Key> whole = decodeWhole(input);
  checkContract(input, whole);
  require(decodeInReads(input, sizes) == whole, "the keys do not depend on how reads split");
  require(decodeThroughConsole(input, sizes) == whole,
          "the key wait gives the keys of the whole stream");
  return 0;
}
