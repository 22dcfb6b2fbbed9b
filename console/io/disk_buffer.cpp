// The 512-byte buffer of a disk channel: blocks read ahead and served as lines, bytes collected
// and written out a block at a time.

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <new>

#include "console/io/channel.h"
#include "console/io/file_errors.h"

namespace pellora {
namespace {

constexpr std::uint8_t kEndOfDataMark = 26;  // Ctrl-Z
constexpr off_t kEndMarkSearch = 128;        // how far back from the end Append looks for it

// The next block of the file, once every byte read ahead has been delivered.
void readBlock(Channel& channel, ScreenUpdate& screen, const std::source_location& where) {
  screen.during();
  const ssize_t got = readRetrying(channel.fd.get(), channel.buffer.data(), kBlockSize);
  if (got < 0) raise(errorFor(FileOperation::Read, errno), where);
  channel.filled = static_cast<std::size_t>(got);
  channel.next = 0;
}

std::optional<std::uint8_t> peekByteAtBlockEnd(Channel& channel, ScreenUpdate& screen,
                                               const std::source_location& where) {
  if (channel.endOfData) return std::nullopt;
  if (channel.next == channel.filled) readBlock(channel, screen, where);
  if (channel.filled == 0 || channel.buffer[channel.next] == kEndOfDataMark) {
    channel.endOfData = true;
    return std::nullopt;
  }
  return channel.buffer[channel.next];
}

// The next byte of data without taking it; nothing at the end of the file or at the mark. The
// common case first, small enough to be inlined into the line read: a byte is left in the buffer.
inline std::optional<std::uint8_t> peekByte(Channel& channel, ScreenUpdate& screen,
                                            const std::source_location& where) {
  if (!channel.endOfData && channel.next < channel.filled &&
      channel.buffer[channel.next] != kEndOfDataMark) {
    return channel.buffer[channel.next];
  }
  return peekByteAtBlockEnd(channel, screen, where);
}

// The printable bytes from the next one on, up to the first control byte or the end of the
// buffer: a line read takes them as one run, not byte by byte. Control bytes (the line ends, NUL,
// the end-of-data mark among them) go one at a time through the rules of the line read.
std::string_view plainRun(const Channel& channel) {
  const std::uint8_t* begin = channel.buffer.data() + channel.next;
  const std::uint8_t* end = channel.buffer.data() + channel.filled;
  // Eight bytes at a time up to the eight that hold the first control byte, then one at a time.
  constexpr std::uint64_t kEachByte = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  const std::uint8_t* stop = begin;
  for (std::uint64_t word; end - stop >= 8; stop += 8) {
    std::memcpy(&word, stop, sizeof word);
    // A high bit is set where a byte is below 32 (and, wrongly, only after such a byte).
    if (const std::uint64_t below = (word - kEachByte * 32) & ~word & kHighBits; below != 0) {
      if constexpr (std::endian::native == std::endian::little) {
        stop += std::countr_zero(below) / 8;
        return {reinterpret_cast<const char*>(begin), static_cast<std::size_t>(stop - begin)};
      }
      break;
    }
  }
  stop = std::find_if(stop, end, [](std::uint8_t code) { return code < 32; });
  return {reinterpret_cast<const char*>(begin), static_cast<std::size_t>(stop - begin)};
}

// The rules of a line read. `take` is handed the line's text piece by piece, in order: a read
// collects the pieces, a skip drops them, and both end the line at the same byte.
template <typename Take>
void takeLine(Channel& channel, ScreenUpdate& screen, const std::source_location& where,
              Take take) {
  if (!peekByte(channel, screen, where)) raise(ErrorKind::InputPastEndOfFile, where);
  auto nextIs = [&](std::uint8_t code) {
    const std::optional<std::uint8_t> byte = peekByte(channel, screen, where);
    if (byte != code) return false;
    ++channel.next;
    return true;
  };
  while (const std::optional<std::uint8_t> byte = peekByte(channel, screen, where)) {
    if (*byte >= 32) {
      const std::string_view plain = plainRun(channel);
      take(plain);
      channel.next += plain.size();
      continue;
    }
    ++channel.next;
    switch (*byte) {
      case 13:
        nextIs(10);
        return;
      case 10:
        // A line feed of its own is text, with the line feeds after it and one carriage return.
        take("\n");
        while (nextIs(10)) take("\n");
        if (nextIs(13)) take("\r");
        break;
      case 0:
        break;
      default: {
        const char code = static_cast<char>(*byte);
        take(std::string_view(&code, 1));
      }
    }
  }
  // The last line of the data needs no line end.
}

std::optional<ErrorKind> writeOut(Channel& channel) {
  if (channel.emptyingPending) {
    if (truncateRetrying(channel.fd.get(), 0) != 0) return errorFor(FileOperation::WriteOut, errno);
    channel.emptyingPending = false;
  }
  // A short write is tried once more for the rest: a full disk then says so itself.
  const int error = writeAll(
      channel.fd.get(), {reinterpret_cast<const char*>(channel.buffer.data()), channel.filled});
  if (error == kNothingTaken) return ErrorKind::DiskFull;
  if (error != 0) return errorFor(FileOperation::WriteOut, error);
  if (channel.filled > 0) channel.wroteData = true;
  channel.filled = 0;
  return std::nullopt;
}

}  // namespace

bool atDataEnd(Channel& channel, ScreenUpdate& screen, const std::source_location& where) {
  return !peekByte(channel, screen, where);
}

void readLineOf(Channel& channel, ScreenUpdate& screen, std::string& out,
                const std::source_location& where) {
  out.clear();
  try {
    takeLine(channel, screen, where, [&out](std::string_view piece) { out += piece; });
  } catch (const std::bad_alloc&) {
    // A line longer than the memory the program may use. Its room is given back, so that the
    // error stop has what little it needs.
    std::string().swap(out);
    raise(ErrorKind::OutOfMemory, where);
  }
}

void skipLineOf(Channel& channel, ScreenUpdate& screen, const std::source_location& where) {
  takeLine(channel, screen, where, [](std::string_view) {});
}

// A byte arriving at a full buffer writes the buffer out first and then starts it again.
std::optional<ErrorKind> collectAcrossBlocks(Channel& channel, std::string_view bytes) {
  while (!bytes.empty()) {
    if (channel.filled == kBlockSize) {
      if (std::optional<ErrorKind> failed = writeOut(channel)) return failed;
    }
    const std::string_view run = bytes.substr(0, kBlockSize - channel.filled);
    std::memcpy(channel.buffer.data() + channel.filled, run.data(), run.size());
    channel.filled += run.size();
    bytes.remove_prefix(run.size());
    countColumn(channel, run);
  }
  return std::nullopt;
}

std::optional<ErrorKind> finishWriting(Channel& channel) {
  if (std::optional<ErrorKind> failed = writeOut(channel)) return failed;
  if (channel.cutAfterData && channel.wroteData) {
    const off_t end = ::lseek(channel.fd.get(), 0, SEEK_CUR);
    if (end < 0 || truncateRetrying(channel.fd.get(), end) != 0)
      return errorFor(FileOperation::WriteOut, errno);
  }
  if (const int error = channel.fd.close()) return errorFor(FileOperation::WriteOut, error);
  return std::nullopt;
}

// The logical end: the first end-of-data mark among the last 128 bytes, or the physical end.
// Bytes after such a mark that the new data does not reach are cut off at the close, so that the
// mark's old tail cannot reappear behind the new data.
std::optional<ErrorKind> seekLogicalEnd(Channel& channel, off_t size) {
  const off_t start = std::max<off_t>(0, size - kEndMarkSearch);
  std::array<std::uint8_t, kEndMarkSearch> tail{};
  const ssize_t read =
      readAllAt(channel.fd.get(), tail.data(), static_cast<std::size_t>(size - start), start);
  if (read < 0) return errorFor(FileOperation::OpenAppend, errno);
  const auto got = static_cast<std::ptrdiff_t>(read);
  off_t position = start + got;
  const auto mark = std::find(tail.begin(), tail.begin() + got, kEndOfDataMark);
  if (mark != tail.begin() + got) {
    position = start + (mark - tail.begin());
    channel.cutAfterData = true;
  }
  if (::lseek(channel.fd.get(), position, SEEK_SET) < 0)
    return errorFor(FileOperation::OpenAppend, errno);
  return std::nullopt;
}

}  // namespace pellora
