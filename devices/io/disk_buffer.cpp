// The 512-byte buffer of a disk channel: blocks read ahead and served as lines, bytes collected
// and written out a block at a time.

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <new>
#include <span>
#include <string>

#include "devices/io/block_scan.h"
#include "devices/io/channel.h"
#include "devices/io/file_errors.h"
#include "formats/line_rules.h"
#include "formats/text_file.h"

namespace pellora {
namespace {

constexpr auto kEndOfDataMark = static_cast<std::uint8_t>(kEndOfData);
constexpr off_t kEndMarkSearch = 128;  // how far back from the end Append looks for it

// The next block of the file, once every byte read ahead has been delivered. Inlined into each
// loop that takes blocks, like the read itself (readRetrying).
[[gnu::always_inline]] inline void readBlock(Channel& channel, ScreenUpdate& screen,
                                             const std::source_location& where) {
  screen.during();
  const ssize_t got = readRetrying(channel.fd.get(), channel.buffer.data(), kBlockSize);
  if (got < 0) raiseFor(FileOperation::Read, errno, where);
  channel.filled = static_cast<std::size_t>(got);
  channel.next = 0;
  markControls(channel, bestControlScan());
}

[[gnu::always_inline]] inline std::optional<std::uint8_t> peekByteAtBlockEnd(
    Channel& channel, ScreenUpdate& screen, const std::source_location& where) {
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

// The place of the first control byte at or after `from`, or the end of the data in the buffer.
// The words of `controls` past the data are left from earlier blocks and never looked at.
inline std::size_t controlFrom(const Channel& channel, std::size_t from) {
  if (from >= channel.filled) return channel.filled;
  std::size_t word = from / 64;
  std::uint64_t later = channel.controls[word] >> (from % 64);
  if (later != 0)
    return std::min(from + static_cast<std::size_t>(std::countr_zero(later)), channel.filled);
  while (++word * 64 < channel.filled) {
    if (channel.controls[word] != 0) {
      return std::min(
          word * 64 + static_cast<std::size_t>(std::countr_zero(channel.controls[word])),
          channel.filled);
    }
  }
  return channel.filled;
}

// The printable bytes from the next one on, up to the first control byte or the end of the
// buffer: a line read takes them as one run, not byte by byte. Control bytes (the line ends, NUL,
// the end-of-data mark among them) go one at a time through the rules of the line read.
std::string_view plainRun(const Channel& channel) {
  return {reinterpret_cast<const char*>(channel.buffer.data() + channel.next),
          controlFrom(channel, channel.next) - channel.next};
}

// Whether the control byte at `end` starts a CR LF inside the buffer: a line of plain bytes that
// stops there is whole in the buffer, and the line rules would end it there too.
inline bool endsInPlace(const Channel& channel, std::size_t end) {
  return end + 1 < channel.filled && channel.buffer[end] == 13 && channel.buffer[end + 1] == 10;
}

// Passes over a line of plain bytes whose CR LF is inside the buffer, as most are, where it lies;
// false, and nothing passed over, for any other line: the line rules take that one.
inline bool passedOverInPlace(Channel& channel) {
  if (channel.endOfData) return false;
  const std::size_t end = controlFrom(channel, channel.next);
  if (!endsInPlace(channel, end)) return false;
  channel.next = end + 2;
  return true;
}

// A line read needs a byte to start the line with.
void startLine(Channel& channel, ScreenUpdate& screen, const std::source_location& where) {
  if (!peekByte(channel, screen, where)) raise(ErrorKind::InputPastEndOfFile, where);
}

// The channel's buffer as the line rules read it: a block is read when the bytes at hand run out.
struct BufferBytes {
  Channel& channel;
  ScreenUpdate& screen;
  const std::source_location& where;
  std::optional<std::uint8_t> peek() { return peekByte(channel, screen, where); }
  std::string_view plainRun() const { return pellora::plainRun(channel); }
  void advance(std::size_t count) { channel.next += count; }
};

// The rules of a line read, from the next byte of a line on. `take` is handed the line's text
// piece by piece, in order: a read collects the pieces, a skip drops them, and both end the line
// at the same byte.
template <typename Take>
void takeRest(Channel& channel, ScreenUpdate& screen, const std::source_location& where,
              Take take) {
  BufferBytes bytes{channel, screen, where};
  takeLineRest(bytes, take);
}

// Reads the rest of a line by the line rules, onto the end of `out`. Apart from the common cases,
// like the pass over below.
[[gnu::noinline]] void readRestByTheRules(Channel& channel, ScreenUpdate& screen, std::string& out,
                                          const std::source_location& where) {
  takeRest(channel, screen, where, [&out](std::string_view piece) { out += piece; });
}

// Passes over the rest of a line by the line rules. Apart from the common case below, so that
// the common case stays small.
[[gnu::noinline]] void passOverByTheRules(Channel& channel, ScreenUpdate& screen,
                                          const std::source_location& where) {
  takeRest(channel, screen, where, [](std::string_view) {});
}

// A line whose plain bytes run to the end of the block, as one line of every block does, goes on
// in the next block: when the first control byte there is a listed CR LF, the line ends at it,
// and so it does at the end of the data. False, nothing of the next block passed over, for the
// line rules to go on with.
bool passedOverIntoNextBlock(Channel& channel, ScreenUpdate& screen,
                             const std::source_location& where) {
  if (!peekByte(channel, screen, where)) return true;
  // The list holds the pairs before the first other control byte: its first entry, when there is
  // one, is the first control byte of the block.
  if (channel.pairedLines == 0) return false;
  channel.next = channel.pairedLineEnds[0] + kLineEnd.size();
  channel.pairedCursor = 1;
  return true;
}

// Whether the block is plain text from `next` to its end, past the last line of its list: the
// line there goes on into the next block.
inline bool inPlainTail(const Channel& channel) {
  if (!channel.plainAfterList || channel.endOfData || channel.next >= channel.filled) return false;
  const std::size_t lines = channel.pairedLines;
  return lines == 0 || channel.next >= channel.pairedLineEnds[lines - 1] + kLineEnd.size();
}

// Passes over a line from `next` in the plain tail of the block: straight on to the next block,
// with no look at the bytes in between.
void passOverPlainTail(Channel& channel, ScreenUpdate& screen, const std::source_location& where) {
  channel.next = channel.filled;
  if (!passedOverIntoNextBlock(channel, screen, where)) passOverByTheRules(channel, screen, where);
}

// Reads a line from `next` in the plain tail of the block into `out`, which is empty: the tail
// whole, then the next block up to its first listed pair, when it has one, as the line rules
// would end the line there too.
[[gnu::always_inline]] inline void readOverPlainTail(Channel& channel, ScreenUpdate& screen,
                                                     std::string& out,
                                                     const std::source_location& where) {
  const auto* bytes = reinterpret_cast<const char*>(channel.buffer.data());
  out.assign(bytes + channel.next, channel.filled - channel.next);
  channel.next = channel.filled;
  if (!peekByte(channel, screen, where)) return;
  if (channel.pairedLines > 0) {
    out.append(bytes, channel.pairedLineEnds[0]);
    channel.next = channel.pairedLineEnds[0] + kLineEnd.size();
    channel.pairedCursor = 1;
    return;
  }
  readRestByTheRules(channel, screen, out, where);
}

// Passes over the rest of a line whose plain bytes from the next one on are `plain`. Most lines
// are plain text up to a CR LF inside the buffer: they end there. From a control byte, or from the
// end of the block, the line rules go on.
inline void passOver(Channel& channel, ScreenUpdate& screen, const std::source_location& where,
                     std::string_view plain) {
  const std::size_t end = channel.next + plain.size();
  if (endsInPlace(channel, end)) {
    channel.next = end + 2;
    return;
  }
  channel.next = end;
  if (end == channel.filled && passedOverIntoNextBlock(channel, screen, where)) return;
  passOverByTheRules(channel, screen, where);
}

// An append that failed part-way takes back what it wrote: the bytes it wrote over are put back
// and the file is cut to its old length, so that no fragment of a record is left for the next
// one to be glued to. Should that fail too, the first failure is the one reported.
void undoAppend(Channel& channel) {
  channel.appendUndone = true;
  channel.filled = 0;
  const int fd = channel.fd.get();
  if (!channel.overwritten.empty()) {
    [[maybe_unused]] const ssize_t ignored =
        ::pwrite(fd, channel.overwritten.data(), channel.overwritten.size(), channel.appendFrom);
  }
  [[maybe_unused]] const int cut = truncateRetrying(fd, channel.sizeBefore);
}

// Inlined where a block fills, like the write itself (writeAll).
[[gnu::always_inline]] inline std::optional<FileFailure> writeOut(Channel& channel) {
  if (channel.appendUndone) return std::nullopt;
  if (channel.emptyingPending) {
    if (truncateRetrying(channel.fd.get(), 0) != 0)
      return failureFor(FileOperation::WriteOut, errno);
    channel.emptyingPending = false;
  }
  std::string_view bytes(reinterpret_cast<const char*>(channel.buffer.data()), channel.filled);
  std::string ended;
  if (!channel.lineEndFirst.empty() && !bytes.empty()) {
    ended = std::string(channel.lineEndFirst) + std::string(bytes);
    bytes = ended;
    channel.lineEndFirst = {};
  }
  // A short write is tried once more for the rest: a full disk then says so itself.
  const int error = writeAll(channel.fd.get(), bytes);
  if (error != 0 && channel.mode == ChannelMode::Append) undoAppend(channel);
  if (error == kNothingTaken) return FileFailure{ErrorKind::DiskFull};
  if (error != 0) return failureFor(FileOperation::WriteOut, error);
  if (channel.filled > 0) channel.wroteData = true;
  channel.filled = 0;
  return std::nullopt;
}

// The bytes from `start` up to `end` as the line read.
void copyLine(const Channel& channel, std::size_t start, std::size_t end, std::string& out,
              const std::source_location& where) {
  try {
    out.assign(reinterpret_cast<const char*>(channel.buffer.data() + start), end - start);
  } catch (const std::bad_alloc&) {
    std::string().swap(out);
    raise(ErrorKind::OutOfMemory, where);
  }
}

// The line from the next byte up to the CR LF at `end`, and the line end passed over.
void readInPlace(Channel& channel, std::size_t end, std::string& out,
                 const std::source_location& where) {
  copyLine(channel, channel.next, end, out, where);
  channel.next = end + 2;
}

// The line reads of a channel. Inlined into the reads by channel number below, so that a read's
// frames between the loop over the blocks and the caller are as few as they can be: a return
// from a frame open across a system call is not foreseen by the processor.

[[gnu::always_inline]] inline bool atDataEnd(Channel& channel, ScreenUpdate& screen,
                                             const std::source_location& where) {
  return !peekByte(channel, screen, where);
}

[[gnu::always_inline]] inline void readLineOf(Channel& channel, ScreenUpdate& screen,
                                              std::string& out, const std::source_location& where) {
  // A plain line whole in the buffer is copied in one piece; any other goes by the line rules.
  const std::size_t start = channel.next;
  if (const std::optional<std::size_t> end = takeListedLine(channel)) {
    copyLine(channel, start, *end, out, where);
    return;
  }
  if (!channel.endOfData) {
    const std::size_t end = controlFrom(channel, channel.next);
    if (endsInPlace(channel, end)) {
      readInPlace(channel, end, out, where);
      return;
    }
  }
  out.clear();
  try {
    if (inPlainTail(channel)) {
      readOverPlainTail(channel, screen, out, where);
      return;
    }
    startLine(channel, screen, where);
    readRestByTheRules(channel, screen, out, where);
  } catch (const std::bad_alloc&) {
    // A line longer than the memory the program may use. Its room is given back, so that the
    // error stop has what little it needs.
    std::string().swap(out);
    raise(ErrorKind::OutOfMemory, where);
  }
}

[[gnu::always_inline]] inline void skipLineOf(Channel& channel, ScreenUpdate& screen,
                                              const std::source_location& where) {
  startLine(channel, screen, where);
  passOver(channel, screen, where, plainRun(channel));
}

// The lines that end at a CR LF before the block's first other control byte are counted off the
// block's list of them; one line at a time from there on, until that counting can go on.
[[gnu::always_inline]] inline void skipLinesOf(Channel& channel, ScreenUpdate& screen, int count,
                                               const std::source_location& where) {
  while (count > 0) {
    count -= passOverPairedLines(channel, count);
    if (count == 0) return;
    if (inPlainTail(channel)) {
      passOverPlainTail(channel, screen, where);
    } else if (!passedOverInPlace(channel)) {
      skipLineOf(channel, screen, where);
    }
    --count;
  }
}

// A line whose first characters are plain bytes inside the buffer is tested there and, when it
// fails, passed over where it lies; only a line that passes, or one whose start cannot be seen in
// place, is read. Where the block's control bytes are CR LF pairs alone, the lines are found
// from its list of them.
[[gnu::always_inline]] inline bool readLineThatOf(Channel& channel, ScreenUpdate& screen,
                                                  LineStartTest test, std::string& out,
                                                  const std::source_location& where) {
  for (;;) {
    if (findPairedLineThat(channel, test)) {
      readLineOf(channel, screen, out, where);
      return true;
    }
    if (inPlainTail(channel) && channel.filled - channel.next >= test.length &&
        channel.buffer[channel.next + test.length - 1] != static_cast<std::uint8_t>(test.mark)) {
      passOverPlainTail(channel, screen, where);
      continue;
    }
    if (!peekByte(channel, screen, where)) return false;
    const std::string_view plain = plainRun(channel);
    if (plain.size() >= test.length && !test.holds(plain.substr(0, test.length))) {
      passOver(channel, screen, where, plain);
      continue;
    }
    readLineOf(channel, screen, out, where);
    if (test.holds(out)) return true;
  }
}

}  // namespace

bool atEndOfFile(ChannelTable& table, int number, std::source_location where) {
  Channel& channel = readChannel(table, number, where);
  return naming(channel.name, [&] { return atDataEnd(channel, table.screen, where); });
}

void readLineInto(ChannelTable& table, int number, std::string& out, std::source_location where) {
  Channel& channel = readChannel(table, number, where);
  naming(channel.name, [&] { readLineOf(channel, table.screen, out, where); });
}

void readLinesInto(ChannelTable& table, int number, std::span<std::string> out,
                   std::source_location where) {
  Channel& channel = readChannel(table, number, where);
  naming(channel.name, [&] {
    for (std::string& line : out) readLineOf(channel, table.screen, line, where);
  });
}

std::string readLine(ChannelTable& table, int number, std::source_location where) {
  std::string text;
  readLineInto(table, number, text, where);
  return text;
}

void skipLines(ChannelTable& table, int number, int count, std::source_location where) {
  Channel& channel = readChannel(table, number, where);
  naming(channel.name, [&] { skipLinesOf(channel, table.screen, count, where); });
}

bool readLineThat(ChannelTable& table, int number, LineStartTest test, std::string& out,
                  std::source_location where) {
  Channel& channel = readChannel(table, number, where);
  return naming(channel.name,
                [&] { return readLineThatOf(channel, table.screen, test, out, where); });
}

// A byte arriving at a full buffer writes the buffer out first and then starts it again.
std::optional<FileFailure> collectAcrossBlocks(Channel& channel, std::string_view bytes) {
  while (!bytes.empty()) {
    if (channel.filled == kBlockSize) {
      if (std::optional<FileFailure> failed = writeOut(channel)) return failed;
    }
    const std::string_view run = bytes.substr(0, kBlockSize - channel.filled);
    char* const start = reinterpret_cast<char*>(channel.buffer.data() + channel.filled);
    std::memcpy(start, run.data(), run.size());
    channel.filled += run.size();
    bytes.remove_prefix(run.size());
    countColumn(channel, {start, run.size()});
  }
  return std::nullopt;
}

std::optional<FileFailure> finishWriting(Channel& channel) {
  if (std::optional<FileFailure> failed = writeOut(channel)) return failed;
  if (channel.cutAfterData && channel.wroteData && !channel.appendUndone) {
    const off_t end = ::lseek(channel.fd.get(), 0, SEEK_CUR);
    if (end < 0 || truncateRetrying(channel.fd.get(), end) != 0)
      return failureFor(FileOperation::WriteOut, errno);
  }
  if (const int error = channel.fd.close()) return failureFor(FileOperation::WriteOut, error);
  return std::nullopt;
}

// The logical end: the first end-of-data mark among the last 128 bytes, or the physical end.
// Bytes after such a mark that the new data does not reach are cut off at the close, so that the
// mark's old tail cannot reappear behind the new data.
std::optional<FileFailure> seekLogicalEnd(Channel& channel, off_t size) {
  const off_t start = std::max<off_t>(0, size - kEndMarkSearch);
  std::array<std::uint8_t, kEndMarkSearch> tail{};
  const ssize_t read =
      readAllAt(channel.fd.get(), tail.data(), static_cast<std::size_t>(size - start), start);
  if (read < 0) return failureFor(FileOperation::OpenAppend, errno);
  const auto got = static_cast<std::ptrdiff_t>(read);
  off_t position = start + got;
  const auto mark = std::find(tail.begin(), tail.begin() + got, kEndOfDataMark);
  if (mark != tail.begin() + got) {
    position = start + (mark - tail.begin());
    channel.cutAfterData = true;
  }
  if (::lseek(channel.fd.get(), position, SEEK_SET) < 0)
    return failureFor(FileOperation::OpenAppend, errno);
  channel.appendFrom = position;
  channel.sizeBefore = size;
  const auto* bytes = reinterpret_cast<const char*>(tail.data());
  const auto dataLength = static_cast<std::size_t>(mark - tail.begin());
  channel.overwritten.assign(bytes + dataLength, static_cast<std::size_t>(got) - dataLength);
  // The last line of the data is ended before the first new byte, whoever left it open.
  channel.lineEndFirst = lineEndBeforeAppending({bytes, dataLength}, start == 0);
  return std::nullopt;
}

}  // namespace pellora
