// The channel table: opening disk files and printer ports on numbered channels, their sinks, and
// closing them.

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "devices/io/channel.h"
#include "devices/io/channel_names.h"
#include "devices/io/file_errors.h"
#include "devices/system/file_names.h"
#include "ground/print_rules.h"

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

bool sameFileOpen(const ChannelTable& table, const std::string& foldedName,
                  const std::optional<struct stat>& existing) {
  return std::any_of(table.open.begin(), table.open.end(), [&](const auto& channel) {
    if (!channel || channel->isPort) return false;
    if (channel->foldedName == foldedName) return true;
    // Another name for the same file (a link) is the same file too.
    return existing && channel->device == existing->st_dev && channel->inode == existing->st_ino;
  });
}

// The file that `resolved` names, opened on channel `number`.
void openResolved(ChannelTable& table, const ResolvedName& resolved, int number, ChannelMode mode,
                  const std::source_location& where) {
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
  if (fd.get() < 0) raiseFor(opening, errno, where);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) raiseFor(opening, errno, where);
  // A directory opens for reading on this system, but it is no file to read lines from.
  if (!S_ISREG(info.st_mode)) raise(ErrorKind::PathFileAccessError, where);

  if (mode != ChannelMode::Read) {
    // Another run writing the same file (two runs in one directory) is waited for, so that each
    // log record and each exam file is written whole: the lock is held until the close. Held
    // longer than that, the file is another program's.
    // The screen says after a second why nothing happens, as for a printer that takes nothing.
    PortWait wait(
        table, "Waiting for " + resolved.path.filename().string() + ": another program holds it.");
    const PortWaitScope waiting(wait);
    const int error = lockWithin(
        fd.get(), table.lockTimeout, [&table] { table.screen.now(); },
        [&wait] { return wait.endSignal(); });
    if (error == ECANCELED) throw KeyboardBreak{table.endSignal()};
    if (error == EAGAIN) raise(ErrorKind::PermissionDenied, where);
    if (error != 0) raiseFor(opening, error, where);
    // What the other run wrote meanwhile is part of the file now.
    if (::fstat(fd.get(), &info) != 0) raiseFor(opening, errno, where);
  }

  auto channel = std::make_unique<Channel>(mode, false, std::move(fd));
  channel->name = resolved.path.string();
  channel->foldedName = foldedName;
  channel->device = info.st_dev;
  channel->inode = info.st_ino;
  channel->emptyingPending = mode == ChannelMode::Write;
  if (mode == ChannelMode::Append) {
    if (std::optional<FileFailure> failed = seekLogicalEnd(*channel, info.st_size)) {
      throw RunError{failed->kind, where, {}, failed->systemError};
    }
  }
  table.open[number] = std::move(channel);
}

void openDiskFile(ChannelTable& table, std::string_view name, int number, ChannelMode mode,
                  const std::source_location& where) {
  const ResolvedName resolved = resolveName(name);
  if (resolved.directoryMissing) raise(ErrorKind::PathNotFound, where);
  if (mode == ChannelMode::Read && !resolved.exists) raise(ErrorKind::FileNotFound, where);
  // From here on an error is about the file the name leads to, in the case it has on the disk
  // (or is created with); a file that is not there is named as the program asked for it.
  naming(resolved.path.string(), [&] { openResolved(table, resolved, number, mode, where); });
}

}  // namespace

Channel& readChannel(ChannelTable& table, int number, const std::source_location& where) {
  Channel& channel = openedChannel(table, number, where);
  if (channel.isPort || channel.mode != ChannelMode::Read) raise(ErrorKind::BadFileMode, where);
  return channel;
}

void ScreenUpdate::now() {
  if (show) show();
  lastShown = std::chrono::steady_clock::now();
}

void ScreenUpdate::lookAtTheClock() {
  const auto shown = keyWaitEnd != nullptr ? std::max(lastShown, *keyWaitEnd) : lastShown;
  if (std::chrono::steady_clock::now() - shown >= kShowEvery) now();
}

std::uint8_t ChannelSink::column() const {
  const std::unique_ptr<Channel>& channel = table_.open[number_];
  return channel ? channel->column : 0;
}

ChannelSink::ChannelSink(ChannelTable& table, int number)
    : table_(table), number_(number), width_(kUnlimitedWidth) {
  if (number >= kFirstNumber && number <= kLastNumber && table.open[number] &&
      table.open[number]->isPort) {
    width_ = kPortWidth;
  }
}

int ChannelSink::lineWidth() const {
  return width_;
}

Channel& ChannelSink::channel(const std::source_location& where) const {
  return openedChannel(table_, number_, where);
}

// What a disk channel is written with, found once for a run of writes: what fits in what is left
// of its buffer is set there at once; the rest goes on to the next block, and a failed write-out
// is reported at the statement that wrote.
class ChannelSink::DiskWriter {
 public:
  DiskWriter(ChannelSink& sink, Channel& target) : sink_(sink), target_(target) {}
  std::uint8_t column() const { return target_.column; }
  static constexpr int lineWidth() { return kUnlimitedWidth; }
  void writeBytes(std::string_view bytes, const std::source_location& where) {
    if (!collectInBuffer(target_, bytes)) sink_.putBytesApart(target_, bytes, where);
  }
  void endLine(const std::source_location& where) { writeBytes(kLineEnd, where); }
  // A disk file has no line width: every item fits, and most end a line.
  void writeItemLine(std::string_view text, const std::source_location& where) {
    if (collectLineInBuffer(target_, text)) return;
    // Not whole in what is left of the buffer: the text, then the line end, each as it fits.
    writeBytes(text, where);
    writeBytes(kLineEnd, where);
  }
  void writeBlanks(int count, const std::source_location& where) {
    if (count > 0 && !collectBlanksInBuffer(target_, count))
      sink_.PrintSink::putBlanks(count, where);
  }

 private:
  ChannelSink& sink_;
  Channel& target_;
};

void ChannelSink::putByte(std::uint8_t code, const std::source_location& where) {
  const char byte = static_cast<char>(code);
  putBytes(std::string_view(&byte, 1), where);
}

// A disk file takes the bytes in runs that fill its buffer; a printer port gets them one at a
// time.
void ChannelSink::putBytes(std::string_view bytes, const std::source_location& where) {
  Channel& target = channel(where);
  if (target.isPort) {
    sendBytesToPort(target, bytes, where);
    return;
  }
  DiskWriter(*this, target).writeBytes(bytes, where);
}

void ChannelSink::putLine(std::string_view bytes, const std::source_location& where) {
  Channel& target = channel(where);
  if (target.isPort) {
    sendBytesToPort(target, bytes, where);
    sendBytesToPort(target, kLineEnd, where);
    return;
  }
  DiskWriter(*this, target).writeItemLine(bytes, where);
}

// A port lays items out by the fit rule of its line width; a disk file has none.
void ChannelSink::putItemLine(std::string_view text, const std::source_location& where) {
  Channel& target = channel(where);
  if (target.isPort) {
    PrintSink::putItemLine(text, where);
    return;
  }
  DiskWriter(*this, target).writeItemLine(text, where);
}

void ChannelSink::putBlanks(int count, const std::source_location& where) {
  Channel& target = channel(where);
  if (target.isPort) {
    PrintSink::putBlanks(count, where);
    return;
  }
  DiskWriter(*this, target).writeBlanks(count, where);
}

// Every line of a printed exam passes here, a record at a time: on a disk file the rules of the
// items run on its channel at once, without a look-up or a virtual call per item. Flattened, the
// writer is one loop that keeps its channel at hand across the copies.
[[gnu::flatten]] void ChannelSink::putItems(std::span<const PrintItem> items) {
  Channel& target = channel(items.front().where);
  if (target.isPort) {
    PrintSink::putItems(items);
    return;
  }
  DiskWriter writer(*this, target);
  item_rules::printItems(writer, items);
}

void ChannelSink::putBytesApart(Channel& target, std::string_view bytes,
                                const std::source_location& where) {
  if (std::optional<FileFailure> failed = collectAcrossBlocks(target, bytes)) {
    failWriting(target, *failed, where);
  }
}

void ChannelSink::sendBytesToPort(Channel& target, std::string_view bytes,
                                  const std::source_location& where) {
  naming(target.name, [&] { sendToPort(target, bytes, table_, where); });
}

void ChannelSink::failWriting(Channel& target, const FileFailure& failed,
                              const std::source_location& where) {
  RunError error{failed.kind, where, target.name, failed.systemError};
  // A write-out that failed for want of room closes the channel: the number is free again.
  if (failed.kind == ErrorKind::DiskFull) table_.open[number_].reset();
  throw error;
}

ChannelTable::ChannelTable(PrinterPaths printers_) : printers(std::move(printers_)) {}

ChannelTable::~ChannelTable() {
  // Reached with channels open only on a way out past the stop: an exam cut short.
  cancelPrintJobs(*this);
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
    const PortRoute& route = sorted.port == 1 ? table.printers.lpt1 : table.printers.lpt2;
    // Decided once: what the port is named by is what it opens.
    const PortTarget target = portTarget(route);
    const std::string label = "LPT" + std::to_string(sorted.port);
    const std::string port = portName(route, target, label);
    auto channel = naming(port, [&] {
      return std::make_unique<Channel>(openPort(route, target, label, table, where));
    });
    if (channel->name.empty()) channel->name = port;
    table.open[number] = std::move(channel);
  } else {
    naming(name, [&] { openDiskFile(table, name, number, mode, where); });
  }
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
  if (channel->isPort) {
    naming(channel->name, [&] { finishPort(*channel, table, where); });
    return;
  }
  if (channel->mode == ChannelMode::Read) return;
  if (std::optional<FileFailure> failed = finishWriting(*channel)) {
    throw RunError{failed->kind, where, channel->name, failed->systemError};
  }
}

void cancelPrintJobs(ChannelTable& table) {
  for (std::unique_ptr<Channel>& channel : table.open) {
    if (channel && channel->job) channel.reset();  // the job's end cancels it
  }
}

bool takesPictures(const ChannelTable& table, int number) {
  return number >= kFirstNumber && number <= kLastNumber && table.open[number] &&
         table.open[number]->job;
}

void addPicture(ChannelTable& table, int number, std::filesystem::path picture) {
  if (takesPictures(table, number)) table.open[number]->pictures.push_back(std::move(picture));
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
