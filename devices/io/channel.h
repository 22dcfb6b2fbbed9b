#pragma once
// One open channel, and what the table, the disk buffer and the printer port do with it.

#include <sys/types.h>

#include <array>
#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devices/io/channels.h"
#include "devices/io/file_errors.h"
#include "devices/spooler/spooler.h"
#include "devices/system/system_calls.h"
#include "ground/run_error.h"

namespace pellora {

inline constexpr std::size_t kBlockSize = 512;
inline constexpr std::size_t kScanRoom = 16;

// Holds off the signals that would end the program at once, from its making to its end.
class EndingHold {
 public:
  EndingHold() = default;
  explicit EndingHold(std::function<void(bool)> hold) : hold_(std::move(hold)) {
    if (hold_) hold_(true);
  }
  ~EndingHold() {
    if (hold_) hold_(false);
  }
  EndingHold(EndingHold&& other) noexcept : hold_(std::exchange(other.hold_, nullptr)) {}
  EndingHold& operator=(EndingHold&& other) noexcept {
    if (this != &other) {
      if (hold_) hold_(false);
      hold_ = std::exchange(other.hold_, nullptr);
    }
    return *this;
  }
  EndingHold(const EndingHold&) = delete;
  EndingHold& operator=(const EndingHold&) = delete;

 private:
  std::function<void(bool)> hold_;
};

class ChannelTable;

// The waits on a printer port: whether the program is to end, and what the screen says of why
// it waits meanwhile.
class PortWait {
 public:
  PortWait(ChannelTable& table, std::string what) : table_(table), what_(std::move(what)) {}
  // Asked while a wait lasts: the signal that asked the program to end, or 0.
  int endSignal();
  bool endAsked() { return endSignal() != 0; }
  // The wait is over: what the screen said of it goes.
  void end();

 private:
  ChannelTable& table_;
  std::string what_;
  bool waiting_ = false;
};

// One wait on the port, for the scope.
class PortWaitScope {
 public:
  explicit PortWaitScope(PortWait& wait) : wait_(wait) {}
  ~PortWaitScope() { wait_.end(); }
  PortWaitScope(const PortWaitScope&) = delete;
  PortWaitScope& operator=(const PortWaitScope&) = delete;

 private:
  PortWait& wait_;
};

struct Channel {
  Channel(ChannelMode mode_, bool isPort_, FileDescriptor fd_)
      : mode(mode_), isPort(isPort_), fd(std::move(fd_)) {}

  ChannelMode mode;
  bool isPort;
  FileDescriptor fd;
  // What the errors on this channel name: the disk file as the program named it, or the device
  // file of the printer port.
  std::string name;
  // Disk files: how another channel on the same file is recognised.
  std::string foldedName;
  dev_t device = 0;
  ino_t inode = 0;

  std::uint8_t column = 0;  // an 8-bit count: 255 is followed by 0
  // A block, and room for the sixteen bytes that a scan of a short run at its end looks at. On a
  // cache line's start, so that a block read or written spans eight lines, not nine.
  alignas(64) std::array<std::uint8_t, kBlockSize + kScanRoom> buffer{};
  // Read: the control bytes of the block read, bit i of word i / 64 for the byte at i, found in
  // one scan of the block as it comes in; the line read looks for line ends here.
  std::array<std::uint64_t, kBlockSize / 64> controls{};
  // Read: the lines of the block that end at a CR LF pair, found in the same scan, up to the
  // first control byte that is not of such a pair: the place of each CR, in order, and a few
  // places of room for the list to be written some places at a time. Those lines are passed over
  // by their places alone (block_scan.cpp).
  std::array<std::uint16_t, kBlockSize / 2 + 4> pairedLineEnds{};
  // Read: the block is full and its only control bytes are the listed pairs: past the last of
  // them it is plain text, and a line there goes on into the next block.
  bool plainAfterList = false;
  std::size_t pairedLines = 0;
  std::size_t pairedCursor = 0;  // where the last look into the list stopped, `next` moves on
  std::size_t filled = 0;        // Read: bytes read ahead; Write and Append: bytes collected
  std::size_t next = 0;          // Read: the next byte to deliver
  bool endOfData = false;
  bool emptyingPending = false;  // Write: cut the file to length 0 before the first write-out
  bool cutAfterData = false;     // Append that started on an end-of-data mark
  bool wroteData = false;
  // Append: where the new bytes begin, the file's size before them and the bytes between (an
  // end-of-data mark and what followed it), so that an append that fails part-way can leave the
  // file as it was; once it has, nothing more is written.
  off_t appendFrom = 0;
  off_t sizeBefore = 0;
  std::string overwritten;
  bool appendUndone = false;
  // Append: written before the first new byte, so that the new bytes start a line of their own.
  std::string_view lineEndFirst;
  bool sentToPort = false;  // a printer port has been sent its first byte
  // A port on the print spooler: the signals that would end the program at once are held while
  // its job lasts; the job goes first (members end in reverse order), cancelled unless finished.
  EndingHold endingHeld;
  std::string port;  // "LPT1": what the spooler's messages call it
  // A port's waits; its place stays when the channel moves, as the port's job asks it.
  std::unique_ptr<PortWait> wait;
  std::unique_ptr<SpoolerJob> job;
  std::vector<std::filesystem::path> pictures;  // printed after the job's text
};

// Sixteen bytes in one of the compiler's vectors (SSE2 on x86-64).
using ByteVector = std::uint8_t __attribute__((vector_size(16)));

inline ByteVector sixteenBytesAt(const char* at) {
  ByteVector bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  return bytes;
}

// The bytes where a comparison of such vectors holds (every bit set in them), as bits: bit i for
// the byte at i.
inline unsigned truthBits(auto truths) {
#if defined(__SSE2__)
  using CharVector = char __attribute__((vector_size(16)));
  return static_cast<unsigned>(__builtin_ia32_pmovmskb128(std::bit_cast<CharVector>(truths)));
#else
  unsigned bits = 0;
  for (unsigned place = 0; place < 16; ++place) bits |= (truths[place] != 0 ? 1u : 0u) << place;
  return bits;
#endif
}

// The control bytes (below 32) among the sixteen at `at`, as bits: bit i for the byte at i.
inline unsigned controlBits(const char* at) {
  return truthBits(sixteenBytesAt(at) < 32);
}

// The place of the first control byte among the sixteen at `at`; 16 when there is none.
inline unsigned firstControlByte(const char* at) {
  return static_cast<unsigned>(std::countr_zero(controlBits(at) | 0x10000u));
}

// How many bytes from `begin` on are plain (32 and above), up to the first control byte or `size`.
// Every byte of a pool read and of an exam written passes here, sixteen at a time; the last ones
// of a run of sixteen or more are looked at again with the sixteen before its end.
inline std::size_t plainLength(const char* begin, std::size_t size) {
  std::size_t plain = 0;
  for (; size - plain >= 16; plain += 16) {
    if (const unsigned first = firstControlByte(begin + plain); first < 16) return plain + first;
  }
  if (plain == size) return size;
  if (size >= 16) return size - 16 + firstControlByte(begin + size - 16);
  while (plain < size && static_cast<std::uint8_t>(begin[plain]) >= 32) ++plain;
  return plain;
}

// The column after `bytes` on a disk file: the printable bytes after the last carriage return.
// Inline, as every item written to a file passes here; most are plain text. `bytes` lie in the
// channel's buffer, which has room for a scan of sixteen bytes from any place in its block.
inline void countColumn(Channel& channel, std::string_view bytes) {
  // A run that ends a line, as most do, ends at its last carriage return: nothing after it counts.
  if (bytes.ends_with(kLineEnd)) {
    channel.column = 0;
    return;
  }
  // A short run (a few blanks, an id) in one look at the sixteen bytes from its start.
  const bool plain = bytes.size() < 16
                         ? (controlBits(bytes.data()) & ((1u << bytes.size()) - 1)) == 0
                         : plainLength(bytes.data(), bytes.size()) == bytes.size();
  if (plain) {
    channel.column = static_cast<std::uint8_t>(channel.column + bytes.size());
    return;
  }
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

// Runs `work` on the file or device `name`: an error raised there names it, unless it names one
// already.
template <typename Work>
decltype(auto) naming(std::string_view name, Work&& work) {
  try {
    return work();
  } catch (RunError& error) {
    if (error.subject.empty()) error.subject = name;
    throw;
  }
}

// The open channel `number`, which reads a disk file; raises the error of any other.
Channel& readChannel(ChannelTable& table, int number, const std::source_location& where);

// The disk buffer (disk_buffer.cpp): the reads of lines by channel number (channels.h) are made
// there, and so are the writes out of a full buffer below.

// Collects `bytes`, writing out each block that fills; the reason a write-out failed, or nothing.
// What the file system took stays in the file.
std::optional<FileFailure> collectAcrossBlocks(Channel& channel, std::string_view bytes);
// `bytes`, when they fit in what is left of the buffer; false, and nothing collected, when they
// do not.
inline bool collectInBuffer(Channel& channel, std::string_view bytes) {
  if (bytes.size() > kBlockSize - channel.filled) return false;
  if (bytes.empty()) return true;  // an empty item may have no bytes at all to copy
  char* const start = reinterpret_cast<char*>(channel.buffer.data() + channel.filled);
  std::memcpy(start, bytes.data(), bytes.size());
  channel.filled += bytes.size();
  countColumn(channel, {start, bytes.size()});
  return true;
}
// `text` and then the line end in one copy, when both fit in what is left of the buffer; false,
// and nothing collected, when they do not.
inline bool collectLineInBuffer(Channel& channel, std::string_view text) {
  if (text.size() + kLineEnd.size() > kBlockSize - channel.filled) return false;
  char* const start = reinterpret_cast<char*>(channel.buffer.data() + channel.filled);
  if (!text.empty()) std::memcpy(start, text.data(), text.size());  // an empty item may have none
  std::memcpy(start + text.size(), kLineEnd.data(), kLineEnd.size());
  channel.filled += text.size() + kLineEnd.size();
  channel.column = 0;  // the line end starts the next line
  return true;
}
// `count` blanks, when they fit in what is left of the buffer; false, and nothing collected,
// when they do not.
inline bool collectBlanksInBuffer(Channel& channel, int count) {
  if (count <= 0 || static_cast<std::size_t>(count) > kBlockSize - channel.filled) return false;
  std::uint8_t* const start = channel.buffer.data() + channel.filled;
  // Most runs (an indent, the way to the next zone) are short: sixteen blanks in one store, for
  // which the buffer has room past its block; the ones past the run are not collected.
  constexpr std::string_view kSixteenBlanks = "                ";
  static_assert(kSixteenBlanks.size() == kScanRoom);
  if (static_cast<std::size_t>(count) <= kScanRoom) {
    std::memcpy(start, kSixteenBlanks.data(), kScanRoom);
  } else {
    std::memset(start, ' ', static_cast<std::size_t>(count));
  }
  channel.filled += static_cast<std::size_t>(count);
  channel.column = static_cast<std::uint8_t>(channel.column + count);  // an 8-bit count
  return true;
}
// The last steps of a disk channel that writes: the emptying, the rest of the buffer, the cut
// after appended data, the close.
std::optional<FileFailure> finishWriting(Channel& channel);
// Append continues at the logical end of a file of `size` bytes.
std::optional<FileFailure> seekLogicalEnd(Channel& channel, off_t size);

// The printer port (printer_port.cpp).

// Where `route` goes now: its device or its queue on the spooler.
PortTarget portTarget(const PortRoute& route);
// An open port `port` ("LPT1") on `target` of `route`; raises the port's failure where it cannot
// be opened: "Device unavailable" for a missing device, queue or spooler.
Channel openPort(const PortRoute& route, PortTarget target, std::string_view port,
                 ChannelTable& table, const std::source_location& where);
// What the errors of the port name: its device path, or the port and its queue on the spooler.
std::string portName(const PortRoute& route, PortTarget target, std::string_view port);
// Ends the job of a port on the spooler: it is printed. Raises the spooler's refusal; a wait
// given up because the program is ending ends it as a break.
void finishPort(Channel& channel, ChannelTable& table, const std::source_location& where);
// Sends `bytes` one at a time, each within the printer timeout, or hands them to the port's job;
// the screen is shown before the first. A signal that asks the program to end meanwhile ends the
// wait as a break.
void sendToPort(Channel& channel, std::string_view bytes, ChannelTable& table,
                const std::source_location& where);

}  // namespace pellora
