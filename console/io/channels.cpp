#include "console/io/channels.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "console/io/file_names.h"
#include "console/io/system_files.h"
#include "console/screen/run_error.h"

namespace pellora {
namespace {

constexpr std::size_t kBlockSize = 512;
constexpr std::uint8_t kEndOfDataMark = 26;  // Ctrl-Z
constexpr off_t kEndMarkSearch = 128;        // how far back from the end Append looks for it
constexpr int kPortWidth = 80;
constexpr int kFirstNumber = 1;
constexpr int kLastNumber = 255;

// The printable bytes (32 and above) among `bytes`, as an 8-bit count like the column.
std::uint8_t printableCount(std::string_view bytes) {
  std::uint8_t count = 0;
  for (const char byte : bytes) {
    count = static_cast<std::uint8_t>(count + (static_cast<std::uint8_t>(byte) >= 32 ? 1 : 0));
  }
  return count;
}

}  // namespace

class ChannelSink final : public PrintSink {
 public:
  explicit ChannelSink(Channel& channel) : channel_(channel) {}
  std::uint8_t column() const override;
  int lineWidth() const override;
  void writeByte(std::uint8_t code) override;
  void writeBytes(std::string_view bytes) override;
  void endLine() override { writeBytes("\r\n"); }
  std::source_location where = std::source_location::current();  // of the statement writing

 private:
  Channel& channel_;
};

struct Channel {
  Channel(ChannelTable& table_, int number_, ChannelMode mode_, bool isPort_, FileDescriptor fd_)
      : table(table_), number(number_), mode(mode_), isPort(isPort_), fd(std::move(fd_)) {}

  ChannelTable& table;
  int number;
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
  ChannelSink sink{*this};
};

namespace {

// Gives the reason a write-out failed, or nothing. What the file system took stays in the file.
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

// The last steps of a disk channel that writes: the emptying, the rest of the buffer, the cut
// after appended data, the close.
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

// A write-out that failed for want of room closes the channel: the number is free again.
[[noreturn]] void failWriteOut(Channel& channel, ErrorKind kind, std::source_location where) {
  std::unique_ptr<Channel> closing;
  if (kind == ErrorKind::DiskFull) closing = std::move(channel.table.open[channel.number]);
  raise(kind, where);
}

void sendToPort(Channel& channel, std::uint8_t code, std::source_location where) {
  PipeSignalHold hold;
  const int error =
      writeAll(channel.fd.get(), std::string_view(reinterpret_cast<const char*>(&code), 1));
  if (error == 0) return;
  if (error == EPIPE) hold.takeOwnSignal();
  raise(error == kNothingTaken ? ErrorKind::DeviceUnavailable
                               : errorFor(FileOperation::PrinterWrite, error),
        where);
}

Channel& openedChannel(ChannelTable& table, int number, std::source_location where) {
  if (number < kFirstNumber || number > kLastNumber || !table.open[number]) {
    raise(ErrorKind::BadFileNameOrNumber, where);
  }
  return *table.open[number];
}

Channel& readChannel(ChannelTable& table, int number, std::source_location where) {
  Channel& channel = openedChannel(table, number, where);
  if (channel.isPort || channel.mode != ChannelMode::Read) raise(ErrorKind::BadFileMode, where);
  return channel;
}

// The next block of the file, once every byte read ahead has been delivered.
void readBlock(Channel& channel, std::source_location where) {
  const ssize_t got = readRetrying(channel.fd.get(), channel.buffer.data(), kBlockSize);
  if (got < 0) raise(errorFor(FileOperation::Read, errno), where);
  channel.filled = static_cast<std::size_t>(got);
  channel.next = 0;
}

std::optional<std::uint8_t> peekByteAtBlockEnd(Channel& channel, std::source_location where) {
  if (channel.endOfData) return std::nullopt;
  if (channel.next == channel.filled) readBlock(channel, where);
  if (channel.filled == 0 || channel.buffer[channel.next] == kEndOfDataMark) {
    channel.endOfData = true;
    return std::nullopt;
  }
  return channel.buffer[channel.next];
}

// The next byte of data without taking it; nothing at the end of the file or at the mark. The
// common case first, small enough to be inlined into the line read: a byte is left in the buffer.
inline std::optional<std::uint8_t> peekByte(Channel& channel, std::source_location where) {
  if (!channel.endOfData && channel.next < channel.filled &&
      channel.buffer[channel.next] != kEndOfDataMark) {
    return channel.buffer[channel.next];
  }
  return peekByteAtBlockEnd(channel, where);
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
void takeLine(Channel& channel, std::source_location where, Take take) {
  if (!peekByte(channel, where)) raise(ErrorKind::InputPastEndOfFile, where);
  auto nextIs = [&](std::uint8_t code) {
    const std::optional<std::uint8_t> byte = peekByte(channel, where);
    if (byte != code) return false;
    ++channel.next;
    return true;
  };
  while (const std::optional<std::uint8_t> byte = peekByte(channel, where)) {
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

void openPort(ChannelTable& table, int port, int number, std::source_location where) {
  const std::string& path = port == 1 ? table.printers.lpt1 : table.printers.lpt2;
  if (path.empty()) raise(ErrorKind::DeviceUnavailable, where);
  // Not blocking at the open: a pipe without a reader fails at once instead of waiting.
  FileDescriptor fd(openRetrying(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) raise(ErrorKind::DeviceUnavailable, where);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !(S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
    raise(ErrorKind::DeviceUnavailable, where);
  }
  // Each byte is then handed over as the printer takes it.
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    raise(ErrorKind::DeviceUnavailable, where);
  }
  table.open[number] =
      std::make_unique<Channel>(table, number, ChannelMode::Write, true, std::move(fd));
}

bool sameFileOpen(const ChannelTable& table, const std::string& foldedName,
                  const std::optional<struct stat>& existing) {
  return std::any_of(table.open.begin(), table.open.end(), [&](const auto& channel) {
    if (!channel || channel->isPort) return false;
    if (channel->foldedName == foldedName) return true;
    // Another name for the same file (a link) is the same file too.
    return existing && channel->device == existing->st_dev && channel->inode == existing->st_ino;
  });
}

// Append continues at the logical end: the first end-of-data mark among the last 128 bytes, or
// the physical end. Bytes after such a mark that the new data does not reach are cut off at the
// close, so that the mark's old tail cannot reappear behind the new data.
std::optional<ErrorKind> seekLogicalEnd(Channel& channel, off_t size) {
  const off_t start = std::max<off_t>(0, size - kEndMarkSearch);
  std::array<std::uint8_t, kEndMarkSearch> tail{};
  const ssize_t read =
      readAllAt(channel.fd.get(), tail.data(), static_cast<std::size_t>(size - start), start);
  if (read < 0) return errorFor(FileOperation::OpenAppend, errno);
  const auto got = static_cast<std::size_t>(read);
  off_t position = start + static_cast<off_t>(got);
  const auto mark =
      std::find(tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(got), kEndOfDataMark);
  if (mark != tail.begin() + static_cast<std::ptrdiff_t>(got)) {
    position = start + (mark - tail.begin());
    channel.cutAfterData = true;
  }
  if (::lseek(channel.fd.get(), position, SEEK_SET) < 0)
    return errorFor(FileOperation::OpenAppend, errno);
  return std::nullopt;
}

void openDiskFile(ChannelTable& table, std::string_view name, int number, ChannelMode mode,
                  std::source_location where) {
  const ResolvedName resolved = resolveName(name);
  if (resolved.directoryMissing) raise(ErrorKind::PathNotFound, where);
  if (mode == ChannelMode::Read && !resolved.exists) raise(ErrorKind::FileNotFound, where);
  const std::string foldedName = fullFoldedName(resolved.path);

  std::optional<struct stat> existing;
  if (struct stat info{}; resolved.exists && ::stat(resolved.path.c_str(), &info) == 0) {
    existing = info;
  }
  if (mode != ChannelMode::Read && sameFileOpen(table, foldedName, existing)) {
    raise(ErrorKind::FileAlreadyOpen, where);
  }

  // Only a plain file holds lines: opening a named pipe would wait for a writer, and a device
  // such as an endless stream of NULs would never end a line. Neither is ever opened.
  if (existing && !S_ISREG(existing->st_mode)) raise(ErrorKind::PathFileAccessError, where);

  const FileOperation opening = mode == ChannelMode::Read    ? FileOperation::OpenRead
                                : mode == ChannelMode::Write ? FileOperation::OpenWrite
                                                             : FileOperation::OpenAppend;
  // Append also reads, to find the logical end. Nothing is truncated at the open.
  const int flags = mode == ChannelMode::Read    ? O_RDONLY
                    : mode == ChannelMode::Write ? O_WRONLY | O_CREAT
                                                 : O_RDWR | O_CREAT;
  FileDescriptor fd(openRetrying(resolved.path.c_str(), flags | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) raise(errorFor(opening, errno), where);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) raise(errorFor(opening, errno), where);
  // A directory opens for reading on this system, but it is no file to read lines from.
  if (!S_ISREG(info.st_mode)) raise(ErrorKind::PathFileAccessError, where);

  auto channel = std::make_unique<Channel>(table, number, mode, false, std::move(fd));
  channel->foldedName = foldedName;
  channel->device = info.st_dev;
  channel->inode = info.st_ino;
  channel->emptyingPending = mode == ChannelMode::Write;
  if (mode == ChannelMode::Append) {
    if (std::optional<ErrorKind> failed = seekLogicalEnd(*channel, info.st_size)) {
      raise(*failed, where);
    }
  }
  table.open[number] = std::move(channel);
}

}  // namespace

std::uint8_t ChannelSink::column() const {
  return channel_.column;
}

int ChannelSink::lineWidth() const {
  return channel_.isPort ? kPortWidth : kUnlimitedWidth;
}

void ChannelSink::writeByte(std::uint8_t code) {
  Channel& channel = channel_;
  if (channel.isPort) {
    sendToPort(channel, code, where);
  } else {
    if (channel.filled == kBlockSize) {
      // On a full disk this closes the channel, and with it this sink: nothing may follow.
      if (std::optional<ErrorKind> failed = writeOut(channel))
        failWriteOut(channel, *failed, where);
    }
    channel.buffer[channel.filled++] = code;
  }
  if (code == 13) {
    channel.column = 0;
  } else if (code >= 32) {
    ++channel.column;
  } else if (code == 8 && channel.isPort && channel.column > 0) {
    --channel.column;
  }
}

// A disk file takes the bytes in runs that fill its buffer; a printer port still gets them one at
// a time.
void ChannelSink::writeBytes(std::string_view bytes) {
  Channel& channel = channel_;
  if (channel.isPort) {
    PrintSink::writeBytes(bytes);
    return;
  }
  while (!bytes.empty()) {
    if (channel.filled == kBlockSize) {
      if (std::optional<ErrorKind> failed = writeOut(channel))
        failWriteOut(channel, *failed, where);
    }
    const std::string_view run = bytes.substr(0, kBlockSize - channel.filled);
    std::memcpy(channel.buffer.data() + channel.filled, run.data(), run.size());
    channel.filled += run.size();
    bytes.remove_prefix(run.size());
    // The column counts the printable bytes after the last carriage return, as byte by byte.
    std::string_view counted = run;
    if (std::memchr(run.data(), '\r', run.size()) != nullptr) {
      counted = run.substr(run.rfind('\r') + 1);
      channel.column = 0;
    }
    channel.column = static_cast<std::uint8_t>(channel.column + printableCount(counted));
  }
}

ChannelTable::ChannelTable(PrinterPaths printers_) : printers(std::move(printers_)) {}

ChannelTable::~ChannelTable() {
  for (int number = kFirstNumber; number <= kLastNumber; ++number) {
    try {
      closeChannel(*this, number);
    } catch (...) {
      // Nothing is left to tell: the program is already past its end.
    }
  }
}

void openChannel(ChannelTable& table, std::string_view name, int number, ChannelMode mode,
                 std::source_location where) {
  if (name.empty()) raise(ErrorKind::BadFileNameOrNumber, where);
  const SortedName sorted = sortName(name, where);
  if (number < kFirstNumber || number > kLastNumber) raise(ErrorKind::BadFileNameOrNumber, where);
  if (table.open[number]) raise(ErrorKind::FileAlreadyOpen, where);
  if (sorted.kind == NameKind::PrinterPort) {
    if (mode != ChannelMode::Write) raise(ErrorKind::BadFileMode, where);
    if (!sorted.optionTextValid) raise(ErrorKind::BadFileName, where);
    openPort(table, sorted.port, number, where);
  } else {
    openDiskFile(table, name, number, mode, where);
  }
}

bool atEndOfFile(ChannelTable& table, int number, std::source_location where) {
  return !peekByte(readChannel(table, number, where), where);
}

void readLineInto(ChannelTable& table, int number, std::string& out, std::source_location where) {
  out.clear();
  takeLine(readChannel(table, number, where), where,
           [&out](std::string_view piece) { out += piece; });
}

std::string readLine(ChannelTable& table, int number, std::source_location where) {
  std::string text;
  readLineInto(table, number, text, where);
  return text;
}

void skipLine(ChannelTable& table, int number, std::source_location where) {
  takeLine(readChannel(table, number, where), where, [](std::string_view) {});
}

PrintSink& channelSink(ChannelTable& table, int number, std::source_location where) {
  Channel& channel = openedChannel(table, number, where);
  if (!channel.isPort && channel.mode == ChannelMode::Read) raise(ErrorKind::BadFileMode, where);
  channel.sink.where = where;
  return channel.sink;
}

void closeChannel(ChannelTable& table, int number, std::source_location where) {
  if (number < kFirstNumber || number > kLastNumber || !table.open[number]) return;
  // The number is free whatever happens below.
  const std::unique_ptr<Channel> channel = std::move(table.open[number]);
  if (channel->isPort || channel->mode == ChannelMode::Read) return;
  if (std::optional<ErrorKind> failed = finishWriting(*channel)) raise(*failed, where);
}

void closeAllChannels(ChannelTable& table, std::source_location where) {
  std::optional<RunError> first;
  for (int number = kFirstNumber; number <= kLastNumber; ++number) {
    try {
      closeChannel(table, number, where);
    } catch (const RunError& error) {
      if (!first) first = error;
    }
  }
  if (first) throw *first;
}

}  // namespace pellora
