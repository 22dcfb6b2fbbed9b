#pragma once
// One open channel, and what the table, the disk buffer and the printer port do with it.

#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>

#include "console/io/channels.h"
#include "console/screen/run_error.h"
#include "console/system/system_calls.h"

namespace pellora {

inline constexpr std::size_t kBlockSize = 512;

struct Channel {
  Channel(ChannelMode mode_, bool isPort_, FileDescriptor fd_)
      : mode(mode_), isPort(isPort_), fd(std::move(fd_)) {}

  ChannelMode mode;
  bool isPort;
  FileDescriptor fd;
  // Disk files: how another channel on the same file is recognised.
  std::string foldedName;
  dev_t device = 0;
  ino_t inode = 0;

  std::uint8_t column = 0;  // an 8-bit count: 255 is followed by 0
  std::array<std::uint8_t, kBlockSize> buffer{};
  std::size_t filled = 0;  // Read: bytes read ahead; Write and Append: bytes collected
  std::size_t next = 0;    // Read: the next byte to deliver
  bool endOfData = false;
  bool emptyingPending = false;  // Write: cut the file to length 0 before the first write-out
  bool cutAfterData = false;     // Append that started on an end-of-data mark
  bool wroteData = false;
  bool sentToPort = false;  // a printer port has been sent its first byte
};

// The column after `bytes` on a disk file: the printable bytes after the last carriage return.
// Inline, as every item written to a file passes here.
inline void countColumn(Channel& channel, std::string_view bytes) {
  std::string_view counted = bytes;
  if (std::memchr(bytes.data(), '\r', bytes.size()) != nullptr) {
    counted = bytes.substr(bytes.rfind('\r') + 1);
    channel.column = 0;
  }
  std::uint8_t count = channel.column;  // an 8-bit count, like the column
  for (const char byte : counted) {
    count = static_cast<std::uint8_t>(count + (static_cast<std::uint8_t>(byte) >= 32 ? 1 : 0));
  }
  channel.column = count;
}

// The disk buffer (disk_buffer.cpp).

// The reads of a line; `screen` hears of every block read.
bool atDataEnd(Channel& channel, ScreenUpdate& screen, const std::source_location& where);
void readLineOf(Channel& channel, ScreenUpdate& screen, std::string& out,
                const std::source_location& where);
void skipLineOf(Channel& channel, ScreenUpdate& screen, const std::source_location& where);
// Collects `bytes`, writing out each block that fills; the reason a write-out failed, or nothing.
// What the file system took stays in the file.
std::optional<ErrorKind> collectAcrossBlocks(Channel& channel, std::string_view bytes);
// The same; inline for the common case of bytes that fit in the buffer.
inline std::optional<ErrorKind> collect(Channel& channel, std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;  // an empty item may have no bytes at all to copy
  if (bytes.size() > kBlockSize - channel.filled) return collectAcrossBlocks(channel, bytes);
  std::memcpy(channel.buffer.data() + channel.filled, bytes.data(), bytes.size());
  channel.filled += bytes.size();
  countColumn(channel, bytes);
  return std::nullopt;
}
// The last steps of a disk channel that writes: the emptying, the rest of the buffer, the cut
// after appended data, the close.
std::optional<ErrorKind> finishWriting(Channel& channel);
// Append continues at the logical end of a file of `size` bytes.
std::optional<ErrorKind> seekLogicalEnd(Channel& channel, off_t size);

// The printer port (printer_port.cpp).

// An open port; raises "Device unavailable" where it cannot be opened.
Channel openPort(const std::string& path, const std::source_location& where);
// Sends `bytes` one at a time, each within `timeout`; the screen is shown before the first.
void sendToPort(Channel& channel, std::string_view bytes, std::chrono::milliseconds timeout,
                ScreenUpdate& screen, const std::source_location& where);

}  // namespace pellora
