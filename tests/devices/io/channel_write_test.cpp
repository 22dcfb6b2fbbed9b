#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <source_location>
#include <string>
#include <vector>

#include "devices/io/channels.h"
#include "devices/io/io_checks.h"
#include "ground/print_items.h"
#include "support/program_run.h"
#include "support/replaced_calls.h"

namespace pellora {
namespace {

using testing::CallOutcome;
using testing::failWith;
using testing::raisedBy;
using testing::ScopedChdir;
using testing::takeAtMost;
using testing::TempDir;
using testing::withFileSizeLimit;

// A sink is a handle on its channel: a copy writes to the same channel.
void writeText(ChannelSink sink, std::string_view text) {
  for (const char c : text) sink.writeByte(static_cast<std::uint8_t>(c));
}

class ChannelWrite : public ::testing::Test {
 protected:
  // Writes `text` and a line end to `name` through a channel in `mode`, then closes it.
  void writeLine(std::string_view name, ChannelMode mode, std::string_view text) {
    openChannel(table, name, kExamChannel, mode);
    ChannelSink sink = channelSink(table, kExamChannel);
    printString(sink, text, Separator::EndOfStatement);
    closeChannel(table, kExamChannel);
  }

  TempDir dir;
  ScopedChdir inDir{dir.path()};
  ChannelTable table{{"", ""}};
};

TEST_F(ChannelWrite, WriteOverAnExistingFileKeepsOnlyTheNewLines) {
  dir.write("EXAM.TXT", "old line one\r\nold line two\r\n");
  writeLine("exam.txt", ChannelMode::Write, "new");
  EXPECT_EQ(dir.read("EXAM.TXT"), "new\r\n");
}

TEST_F(ChannelWrite, WriteWithNothingWrittenLeavesTheFileEmpty) {
  dir.write("EXAM.TXT", "old\r\n");
  openChannel(table, "EXAM.TXT", kExamChannel, ChannelMode::Write);
  EXPECT_EQ(dir.read("EXAM.TXT"), "old\r\n");  // emptied at the close, not at the open
  closeChannel(table, kExamChannel);
  EXPECT_TRUE(dir.exists("EXAM.TXT"));
  EXPECT_EQ(dir.read("EXAM.TXT"), "");
}

TEST_F(ChannelWrite, CreatedFilesBearUpperCaseNames) {
  writeLine("pellora.log", ChannelMode::Append, "record");
  writeLine("pq142205.txt", ChannelMode::Write, "exam");
  EXPECT_EQ(dir.read("PELLORA.LOG"), "record\r\n");
  EXPECT_EQ(dir.read("PQ142205.TXT"), "exam\r\n");
  EXPECT_FALSE(dir.exists("pellora.log"));
  EXPECT_FALSE(dir.exists("pq142205.txt"));
}

TEST_F(ChannelWrite, ExistingFileInAnotherCaseIsUsed) {
  dir.write("pellora.log", "first\r\n");
  writeLine("pellora.log", ChannelMode::Append, "second");
  EXPECT_EQ(dir.read("pellora.log"), "first\r\nsecond\r\n");
  EXPECT_FALSE(dir.exists("PELLORA.LOG"));
}

TEST_F(ChannelWrite, AppendStartsAtTheLogicalEnd) {
  const std::string far(200, 'x');
  const std::pair<std::string, std::string> cases[] = {
      {"", "rec\r\n"},
      {"one\r\n", "one\r\nrec\r\n"},
      {"one\r\n\x1a", "one\r\nrec\r\n"},
      {"one\r\n\x1a"
       "tail",
       "one\r\nrec\r\n"},  // what followed the mark is cut off
      {"\x1a"
       "a\x1a"
       "b",
       "rec\r\n"},                                        // the first mark of the last 128 bytes
      {"a\x1a" + far, "a\x1a" + far + "\r\nrec\r\n"},     // a mark further back is data
      {"a\x1a" + std::string(127, 'y'), "a\r\nrec\r\n"},  // the first of the last 128 bytes
      {"\x1a" + std::string(128, 'y'), "\x1a" + std::string(128, 'y') + "\r\nrec\r\n"},
      {std::string(126, 'y') + "\x1a"
                               "z",
       std::string(126, 'y') + "\r\nrec\r\n"},
  };
  for (const auto& [before, after] : cases) {
    dir.write("LOG.TXT", before);
    writeLine("log.txt", ChannelMode::Append, "rec");
    EXPECT_EQ(dir.read("LOG.TXT"), after) << before.size();
  }
}

TEST_F(ChannelWrite, AppendWithNothingWrittenLeavesTheFile) {
  for (const std::string before : {"one\r\n\x1a"
                                   "tail",
                                   "no line end"}) {
    dir.write("LOG.TXT", before);
    openChannel(table, "LOG.TXT", kExamChannel, ChannelMode::Append);
    closeChannel(table, kExamChannel);
    EXPECT_EQ(dir.read("LOG.TXT"), before);
  }
}

TEST_F(ChannelWrite, BytesGoOutInBlocksAndTheRestAtClose) {
  const std::string text(1500, 'q');
  openChannel(table, "BIG.TXT", kExamChannel, ChannelMode::Write);
  writeText(channelSink(table, kExamChannel), text);
  EXPECT_EQ(dir.read("BIG.TXT").size(), 1024u);  // two full blocks so far
  closeChannel(table, kExamChannel);
  EXPECT_EQ(dir.read("BIG.TXT"), text);
}

TEST_F(ChannelWrite, ColumnCountsPrintableBytesSinceTheLastCarriageReturn) {
  openChannel(table, "COL.TXT", kExamChannel, ChannelMode::Write);
  ChannelSink sink = channelSink(table, kExamChannel);
  EXPECT_EQ(sink.lineWidth(), kUnlimitedWidth);
  EXPECT_EQ(sink.column(), 0);
  writeText(sink, "abc");
  EXPECT_EQ(sink.column(), 3);
  writeText(sink, "\n\f\b\x01");  // control bytes leave it; a backspace too on a disk file
  EXPECT_EQ(sink.column(), 3);
  writeText(sink, "\r");
  EXPECT_EQ(sink.column(), 0);
  writeText(sink, std::string(257, 'z'));  // an 8-bit count
  EXPECT_EQ(sink.column(), 1);
  sink.endLine();
  EXPECT_EQ(sink.column(), 0);
}

// Runs of bytes go into the buffer at once, but the file, its block write-outs and the column
// come out as they do byte by byte.
TEST_F(ChannelWrite, RunsOfBytesWriteAsByteByByte) {
  const std::string pieces[] = {
      "abc",
      "",
      "\n\f\b\x01",
      "de\rfg",
      "\r",
      "hi\r\n\r\njk",
      std::string(300, 'z'),
      "\r\n",
      std::string(700, 'y'),
      "x\ry\rz",
      "\xff\x80",
  };
  openChannel(table, "RUNS.TXT", kExamChannel, ChannelMode::Write);
  openChannel(table, "BYTES.TXT", kPoolChannel, ChannelMode::Write);
  ChannelSink runs = channelSink(table, kExamChannel);
  ChannelSink bytes = channelSink(table, kPoolChannel);
  for (const std::string& piece : pieces) {
    SCOPED_TRACE(piece.substr(0, 12));
    runs.writeBytes(piece);
    writeText(bytes, piece);
    EXPECT_EQ(runs.column(), bytes.column());
    EXPECT_EQ(dir.read("RUNS.TXT"), dir.read("BYTES.TXT"));  // the same blocks written out
  }
  closeAllChannels(table);
  EXPECT_EQ(dir.read("RUNS.TXT"), dir.read("BYTES.TXT"));
  EXPECT_EQ(dir.read("RUNS.TXT").size(), 1030u);
}

TEST_F(ChannelWrite, RunOfBytesIntoAFullDiskKeepsWhatWasTakenAndClosesTheChannel) {
  const int status = withFileSizeLimit(1000, [] {
    ChannelTable channels{{"", ""}};
    openChannel(channels, "FULL.TXT", kExamChannel, ChannelMode::Write);
    ChannelSink sink = channelSink(channels, kExamChannel);
    try {
      sink.writeBytes(std::string(1500, 'd'));
    } catch (const RunError& error) {
      if (error.kind != ErrorKind::DiskFull) return 1;
      if (channels.open[kExamChannel] != nullptr) return 3;
      return 0;
    }
    return 4;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(dir.read("FULL.TXT"), std::string(1000, 'd'));
}

// The write-out of a block as the system answers it: retried through interruptions and short
// writes, and every failure with its message, keeping what the system took.
TEST_F(ChannelWrite, WriteOutAsTheSystemAnswers) {
  struct Case {
    const char* what;
    std::deque<CallOutcome> outcomes;
    std::optional<ErrorKind> error;
    std::size_t kept;
  };
  const Case cases[] = {
      {"interrupted, then short", {failWith(EINTR), takeAtMost(100), failWith(EINTR)}, {}, 600},
      {"disk full", {takeAtMost(200), failWith(ENOSPC)}, ErrorKind::DiskFull, 200},
      {"nothing taken", {takeAtMost(0)}, ErrorKind::DiskFull, 0},
      {"quota", {failWith(EDQUOT)}, ErrorKind::DiskFull, 0},
      {"device fault", {takeAtMost(300), failWith(EIO)}, ErrorKind::DeviceIoError, 300},
  };
  for (const Case& c : cases) {
    openChannel(table, "OUT.TXT", kExamChannel, ChannelMode::Write);
    RawCalls calls = systemCalls();
    calls.write = testing::scripted(calls.write, c.outcomes);
    const testing::ReplacedCalls replaced(calls);
    EXPECT_EQ(raisedBy([&] {
                writeText(channelSink(table, kExamChannel), std::string(600, 'w'));
                closeChannel(table, kExamChannel);
              }),
              c.error)
        << c.what;
    // Only a full disk closes the channel.
    EXPECT_EQ(table.open[kExamChannel] == nullptr, c.error != ErrorKind::DeviceIoError) << c.what;
    EXPECT_EQ(dir.read("OUT.TXT"), std::string(c.kept, 'w')) << c.what;
    raisedBy([&] { closeChannel(table, kExamChannel); });
  }
}

TEST_F(ChannelWrite, FormFeedLineAndEmptyLine) {
  openChannel(table, "FF.TXT", kExamChannel, ChannelMode::Write);
  ChannelSink sink = channelSink(table, kExamChannel);
  printString(sink, "\f", Separator::EndOfStatement);
  EXPECT_EQ(sink.column(), 0);
  printString(sink, "", Separator::EndOfStatement);
  closeChannel(table, kExamChannel);
  EXPECT_EQ(dir.read("FF.TXT"), "\f\r\n\r\n");
}

TEST_F(ChannelWrite, LongItemStaysOnTheLineOfADiskFile) {
  const std::string item(100, 'w');
  openChannel(table, "LONG.TXT", kExamChannel, ChannelMode::Write);
  ChannelSink sink = channelSink(table, kExamChannel);
  printString(sink, item, Separator::EndOfStatement);
  advanceToColumn(sink, 4);
  printString(sink, item, Separator::EndOfStatement);
  closeChannel(table, kExamChannel);
  EXPECT_EQ(dir.read("LONG.TXT"), item + "\r\n   " + item + "\r\n");
}

// Print items as any sink takes them one byte at a time: the rules of the items run on it with
// nothing of the channel's own, the reference for a channel that takes a run of items at once.
class OneByteAtATime final : public PrintSink {
 public:
  explicit OneByteAtATime(ChannelSink channel) : channel_(channel) {}
  std::uint8_t column() const override { return channel_.column(); }
  int lineWidth() const override { return channel_.lineWidth(); }

 private:
  void putByte(std::uint8_t code, const std::source_location& where) override {
    channel_.writeByte(code, where);
  }
  void putLineEnd(const std::source_location& where) override {
    for (const char byte : kLineEnd) putByte(static_cast<std::uint8_t>(byte), where);
  }
  ChannelSink channel_;
};

PrintItem item(std::string_view text, Separator separator, std::int16_t column = 0,
               std::source_location where = std::source_location::current()) {
  return {text, separator, column, where};
}

// A run of items on a disk file comes out as the items one by one, byte by byte, wherever the
// block edges fall: the same bytes and block write-outs, the same column after each run.
TEST_F(ChannelWrite, RunsOfItemsWriteAsItemByItem) {
  constexpr auto kLine = Separator::EndOfStatement;
  const std::string wide(600, 'w');
  const std::string textPiece(70, 't');
  const std::vector<std::vector<PrintItem>> runs{
      {item("T1A01", kLine), item(textPiece, kLine), item("", kLine), item("A) yes", kLine),
       item(textPiece, kLine, 4), item("", kLine), item("", kLine)},
      {item("T1A01", Separator::Comma), item(" - ", Separator::Comma), item("B", kLine)},
      {item("T1A02", Separator::Comma), item(" - ", Separator::Comma), item("", kLine)},
      {item("ab", Separator::Semicolon), item("cd", Separator::Comma, 3), item("e", kLine, 300)},
      {item("a\rb\x01"
            "c",
            Separator::Comma),
       item("\n", Separator::Semicolon), item("", kLine, 2)},
      {item(wide, Separator::Comma), item(wide, Separator::Semicolon, 100), item(wide, kLine)},
      {item(textPiece, Separator::Semicolon), item("x", kLine, 4), item("\x0c", kLine)},
  };
  for (std::size_t shift = 0; shift < 512; ++shift) {
    SCOPED_TRACE(shift);
    openChannel(table, "RUNS.TXT", kExamChannel, ChannelMode::Write);
    openChannel(table, "ITEMS.TXT", kPoolChannel, ChannelMode::Write);
    ChannelSink runsSink = channelSink(table, kExamChannel);
    OneByteAtATime itemsSink(channelSink(table, kPoolChannel));
    const std::string before(shift, '.');
    runsSink.writeBytes(before);
    itemsSink.writeBytes(before);
    for (const std::vector<PrintItem>& run : runs) {
      runsSink.writeItems(run);
      for (const PrintItem& each : run) {
        if (each.column != 0) advanceToColumn(itemsSink, each.column);
        printString(itemsSink, each.text, each.separator);
      }
      ASSERT_EQ(runsSink.column(), itemsSink.column());
      ASSERT_EQ(dir.read("RUNS.TXT"), dir.read("ITEMS.TXT"));
    }
    closeAllChannels(table);
    ASSERT_EQ(dir.read("RUNS.TXT"), dir.read("ITEMS.TXT"));
  }
}

// A write-out that fails within a run of items names the statement of the item that wrote it.
TEST_F(ChannelWrite, AFailedWriteInARunOfItemsNamesTheStatementOfItsItem) {
  const std::string line(100, 'l');
  std::vector<PrintItem> run;
  run.push_back(item(line, Separator::EndOfStatement));
  run.push_back(item(line, Separator::EndOfStatement, 4));
  run.push_back(item(line, Separator::Comma));
  for (std::size_t failing = 0; failing < run.size(); ++failing) {
    openChannel(table, "FAIL.TXT", kExamChannel, ChannelMode::Write);
    ChannelSink sink = channelSink(table, kExamChannel);
    // The failing item is the one whose bytes reach the end of the first block.
    sink.writeBytes(std::string(512 - 102 * failing - 50, '.'));
    RawCalls calls = systemCalls();
    calls.write = testing::scripted(calls.write, {failWith(EIO)});
    const testing::ReplacedCalls replaced(calls);
    try {
      sink.writeItems(run);
      ADD_FAILURE() << "no failure, item " << failing;
    } catch (const RunError& error) {
      EXPECT_EQ(error.kind, ErrorKind::DeviceIoError);
      EXPECT_EQ(error.where.line(), run[failing].where.line()) << failing;
    }
    raisedBy([&] { closeChannel(table, kExamChannel); });
  }
}

TEST_F(ChannelWrite, SameNumberOrSameFileIsAlreadyOpen) {
  openChannel(table, "LOG.TXT", kPoolChannel, ChannelMode::Write);
  EXPECT_EQ(raisedBy([&] { openChannel(table, "OTHER.TXT", kPoolChannel, ChannelMode::Write); }),
            ErrorKind::FileAlreadyOpen);
  for (ChannelMode mode : {ChannelMode::Write, ChannelMode::Append}) {
    EXPECT_EQ(raisedBy([&] { openChannel(table, "log.txt", kExamChannel, mode); }),
              ErrorKind::FileAlreadyOpen);
    EXPECT_EQ(raisedBy([&] { openChannel(table, "./LOG.TXT", kExamChannel, mode); }),
              ErrorKind::FileAlreadyOpen);
  }
  // Reading the same file twice is allowed; writing a file that is being read is not.
  dir.write("POOL.TXT", "x\r\n");
  openChannel(table, "pool.txt", 4, ChannelMode::Read);
  openChannel(table, "POOL.TXT", 5, ChannelMode::Read);
  EXPECT_EQ(raisedBy([&] { openChannel(table, "Pool.Txt", 6, ChannelMode::Write); }),
            ErrorKind::FileAlreadyOpen);
  // A closed number opens again.
  closeChannel(table, kPoolChannel);
  openChannel(table, "log.txt", kPoolChannel, ChannelMode::Append);
}

TEST_F(ChannelWrite, OpenChecksComeInOrder) {
  openChannel(table, "OPEN.TXT", kExamChannel, ChannelMode::Write);
  const struct {
    const char* name;
    int number;
    ChannelMode mode;
    ErrorKind kind;
  } cases[] = {
      {"", 0, ChannelMode::Write, ErrorKind::BadFileNameOrNumber},
      {"*.txt", 0, ChannelMode::Write, ErrorKind::BadFileName},
      {"a?b", 4, ChannelMode::Write, ErrorKind::BadFileName},
      {"dir/", 4, ChannelMode::Write, ErrorKind::BadFileName},
      {"ok.txt", 0, ChannelMode::Write, ErrorKind::BadFileNameOrNumber},
      {"ok.txt", 256, ChannelMode::Write, ErrorKind::BadFileNameOrNumber},
      {"ok.txt", kExamChannel, ChannelMode::Write, ErrorKind::FileAlreadyOpen},
      {"LPT1:BINX", kExamChannel, ChannelMode::Read, ErrorKind::FileAlreadyOpen},
      {"LPT1:BINX", 4, ChannelMode::Read, ErrorKind::BadFileMode},
      {"LPT1:BINX", 4, ChannelMode::Write, ErrorKind::BadFileName},
      {"lpt2:b in", 4, ChannelMode::Write, ErrorKind::BadFileName},
      {"LPT1:BIN", 4, ChannelMode::Append, ErrorKind::BadFileMode},
      {"nodir/ok.txt", 4, ChannelMode::Write, ErrorKind::PathNotFound},
      {"nodir/ok.txt", 4, ChannelMode::Append, ErrorKind::PathNotFound},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(raisedBy([&] { openChannel(table, c.name, c.number, c.mode); }), c.kind)
        << c.name << " " << c.number;
  }
  EXPECT_EQ(
      raisedBy([&] { openChannel(table, std::string_view("a\0b", 3), 4, ChannelMode::Write); }),
      ErrorKind::BadFileName);
}

TEST_F(ChannelWrite, ReadOnlyFileIsRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
  dir.write("RO.TXT", "keep\r\n");
  std::filesystem::permissions(dir.path() / "RO.TXT", std::filesystem::perms::owner_read);
  for (ChannelMode mode : {ChannelMode::Write, ChannelMode::Append}) {
    EXPECT_EQ(raisedBy([&] { openChannel(table, "ro.txt", kExamChannel, mode); }),
              ErrorKind::PathFileAccessError);
  }
  EXPECT_EQ(dir.read("RO.TXT"), "keep\r\n");
}

TEST_F(ChannelWrite, DirectoryIsNoFileToWrite) {
  std::filesystem::create_directory(dir.path() / "SUB");
  for (ChannelMode mode : {ChannelMode::Write, ChannelMode::Append}) {
    EXPECT_EQ(raisedBy([&] { openChannel(table, "sub", kExamChannel, mode); }),
              ErrorKind::PathFileAccessError);
  }
}

TEST_F(ChannelWrite, CloseOfAClosedNumberDoesNothing) {
  // Another channel stays as it was: open, its bytes still in its buffer.
  openChannel(table, "A.TXT", 1, ChannelMode::Write);
  writeText(channelSink(table, 1), "a");
  for (const int number : {kExamChannel, 0, 999}) {
    EXPECT_NO_THROW(closeChannel(table, number)) << number;
  }
  EXPECT_NE(table.open[1], nullptr);
  EXPECT_EQ(dir.read("A.TXT"), "");
  closeAllChannels(table);
  EXPECT_EQ(dir.read("A.TXT"), "a");
}

TEST_F(ChannelWrite, CloseAllWritesOutEveryChannel) {
  openChannel(table, "A.TXT", 1, ChannelMode::Write);
  openChannel(table, "B.TXT", 255, ChannelMode::Append);
  writeText(channelSink(table, 1), "a");
  writeText(channelSink(table, 255), "b");
  closeAllChannels(table);
  EXPECT_EQ(dir.read("A.TXT"), "a");
  EXPECT_EQ(dir.read("B.TXT"), "b");
  EXPECT_EQ(table.open[1], nullptr);
  EXPECT_EQ(table.open[255], nullptr);
}

TEST_F(ChannelWrite, TableWritesOutWhatIsLeftWhenItGoes) {
  {
    ChannelTable local{{"", ""}};
    openChannel(local, "LEFT.TXT", 7, ChannelMode::Write);
    writeText(channelSink(local, 7), "left");
  }
  EXPECT_EQ(dir.read("LEFT.TXT"), "left");
}

TEST_F(ChannelWrite, DiskFullAtABlockKeepsWhatWasTakenAndClosesTheChannel) {
  const int status = withFileSizeLimit(1000, [] {
    ChannelTable channels{{"", ""}};
    openChannel(channels, "FULL.TXT", kExamChannel, ChannelMode::Write);
    ChannelSink sink = channelSink(channels, kExamChannel);
    int written = 0;
    try {
      for (; written < 1500; ++written) sink.writeByte('d');
    } catch (const RunError& error) {
      if (error.kind != ErrorKind::DiskFull) return 1;
      if (written != 1024) return 2;  // at the write-out of the second block
      if (channels.open[kExamChannel] != nullptr) return 3;
      closeAllChannels(channels);  // nothing is left to write
      return 0;
    }
    return 4;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(dir.read("FULL.TXT"), std::string(1000, 'd'));
}

// An append that fails part-way takes back what the disk took: a record cut short is never left
// for the next one to be glued to.
TEST_F(ChannelWrite, DiskFullAtTheCloseOfAnAppendLeavesTheFileAsItWas) {
  dir.write("FULL.TXT", std::string(50, 'o'));
  const int status = withFileSizeLimit(100, [] {
    ChannelTable channels{{"", ""}};
    openChannel(channels, "full.txt", kExamChannel, ChannelMode::Append);
    writeText(channelSink(channels, kExamChannel), std::string(300, 'n'));
    const auto kind = raisedBy([&] { closeChannel(channels, kExamChannel); });
    if (kind != ErrorKind::DiskFull) return 1;
    return channels.open[kExamChannel] == nullptr ? 0 : 2;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(dir.read("FULL.TXT"), std::string(50, 'o'));
}

TEST_F(ChannelWrite, CloseAllClosesTheRestAfterAFailureAndReportsTheFirst) {
  const int status = withFileSizeLimit(10, [] {
    ChannelTable channels{{"", ""}};
    openChannel(channels, "ONE.TXT", 1, ChannelMode::Write);
    openChannel(channels, "TWO.TXT", 2, ChannelMode::Write);
    openChannel(channels, "THREE.TXT", 3, ChannelMode::Write);
    writeText(channelSink(channels, 1), std::string(20, '1'));
    writeText(channelSink(channels, 2), "2");
    writeText(channelSink(channels, 3), std::string(20, '3'));
    const auto kind = raisedBy([&] { closeAllChannels(channels); });
    if (kind != ErrorKind::DiskFull) return 1;
    for (int n = 1; n <= 3; ++n) {
      if (channels.open[n] != nullptr) return 2;
    }
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(dir.read("ONE.TXT"), std::string(10, '1'));
  EXPECT_EQ(dir.read("TWO.TXT"), "2");
  EXPECT_EQ(dir.read("THREE.TXT"), std::string(10, '3'));
}

// SIGINT while another program holds the file: the wait for the lock ends at once as a break.
TEST_F(ChannelWrite, ASignalToEndCutsTheLockWaitShort) {
  dir.write("PELLORA.LOG", "earlier\r\n");
  const FileDescriptor other = testing::lockedByAnother(dir.path() / "PELLORA.LOG");
  ASSERT_GE(other.get(), 0);
  table.lockTimeout = std::chrono::seconds(60);
  int asked = 0;
  table.endSignal = [&asked] { return ++asked > 1 ? SIGINT : 0; };
  try {
    openChannel(table, "pellora.log", kPoolChannel, ChannelMode::Append);
    FAIL() << "opened a file another program holds";
  } catch (const KeyboardBreak& reason) {
    EXPECT_EQ(reason.signal, SIGINT);
  }
  EXPECT_EQ(table.open[kPoolChannel], nullptr);
  EXPECT_EQ(dir.read("PELLORA.LOG"), "earlier\r\n");
}

}  // namespace
}  // namespace pellora
