// The channel table: opening disk files and printer ports on numbered channels, their sinks, and
// closing them.

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "console/io/channel.h"
#include "console/io/file_errors.h"
#include "console/io/file_names.h"

namespace pellora {
namespace {

constexpr int kPortWidth = 80;
constexpr int kFirstNumber = 1;
constexpr int kLastNumber = 255;
// The screen is brought up to date at least this often during long work.
constexpr std::chrono::milliseconds kShowEvery{250};

Channel& openedChannel(ChannelTable& table, int number, const std::source_location& where) {
  if (number < kFirstNumber || number > kLastNumber || !table.open[number]) {
    raise(ErrorKind::BadFileNameOrNumber, where);
  }
  return *table.open[number];
}

Channel& readChannel(ChannelTable& table, int number, const std::source_location& where) {
  Channel& channel = openedChannel(table, number, where);
  if (channel.isPort || channel.mode != ChannelMode::Read) raise(ErrorKind::BadFileMode, where);
  return channel;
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

void openDiskFile(ChannelTable& table, std::string_view name, int number, ChannelMode mode,
                  const std::source_location& where) {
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

  if (mode != ChannelMode::Read) {
    // Another run writing the same file (two runs in one directory) is waited for, so that each
    // log record and each exam file is written whole: the lock is held until the close. Held
    // longer than that, the file is another program's.
    const int error = lockWithin(fd.get(), table.lockTimeout, [&table] { table.screen.now(); });
    if (error == EAGAIN) raise(ErrorKind::PermissionDenied, where);
    if (error != 0) raise(errorFor(opening, error), where);
    // What the other run wrote meanwhile is part of the file now.
    if (::fstat(fd.get(), &info) != 0) raise(errorFor(opening, errno), where);
  }

  auto channel = std::make_unique<Channel>(mode, false, std::move(fd));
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

void ScreenUpdate::now() {
  if (show) show();
  lastShown = std::chrono::steady_clock::now();
}

void ScreenUpdate::lookAtTheClock() {
  if (std::chrono::steady_clock::now() - lastShown >= kShowEvery) now();
}

std::uint8_t ChannelSink::column() const {
  const std::unique_ptr<Channel>& channel = table_.open[number_];
  return channel ? channel->column : 0;
}

int ChannelSink::lineWidth() const {
  const std::unique_ptr<Channel>& channel = table_.open[number_];
  return channel && channel->isPort ? kPortWidth : kUnlimitedWidth;
}

Channel& ChannelSink::channel(const std::source_location& where) const {
  return openedChannel(table_, number_, where);
}

void ChannelSink::putByte(std::uint8_t code, const std::source_location& where) {
  const char byte = static_cast<char>(code);
  putBytes(std::string_view(&byte, 1), where);
}

// A disk file takes the bytes in runs that fill its buffer; a printer port gets them one at a
// time.
void ChannelSink::putBytes(std::string_view bytes, const std::source_location& where) {
  Channel& target = channel(where);
  if (target.isPort) {
    sendToPort(target, bytes, table_.printers.timeout, table_.screen, where);
    return;
  }
  if (std::optional<ErrorKind> failed = collect(target, bytes)) {
    // A write-out that failed for want of room closes the channel: the number is free again.
    if (*failed == ErrorKind::DiskFull) table_.open[number_].reset();
    raise(*failed, where);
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
    const std::string& path = sorted.port == 1 ? table.printers.lpt1 : table.printers.lpt2;
    table.open[number] = std::make_unique<Channel>(openPort(path, where));
  } else {
    openDiskFile(table, name, number, mode, where);
  }
}

bool atEndOfFile(ChannelTable& table, int number, std::source_location where) {
  return atDataEnd(readChannel(table, number, where), table.screen, where);
}

void readLineInto(ChannelTable& table, int number, std::string& out, std::source_location where) {
  readLineOf(readChannel(table, number, where), table.screen, out, where);
}

std::string readLine(ChannelTable& table, int number, std::source_location where) {
  std::string text;
  readLineInto(table, number, text, where);
  return text;
}

void skipLine(ChannelTable& table, int number, std::source_location where) {
  skipLineOf(readChannel(table, number, where), table.screen, where);
}

ChannelSink channelSink(ChannelTable& table, int number, std::source_location where) {
  Channel& channel = openedChannel(table, number, where);
  if (!channel.isPort && channel.mode == ChannelMode::Read) raise(ErrorKind::BadFileMode, where);
  return ChannelSink(table, number);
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
