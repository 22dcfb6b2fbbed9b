#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "devices/io/channels.h"
#include "devices/io/io_checks.h"
#include "ground/print_items.h"
#include "support/program_run.h"

namespace pellora {
namespace {

using testing::raisedBy;
using testing::TempDir;

// A named pipe as the printer. Its read end is open before the port is, so the port finds a
// reader; the pipe holds what is sent until the test reads it after the close.
class PipePrinter {
 public:
  explicit PipePrinter(const std::filesystem::path& path) : path_(path) {
    ::mkfifo(path.c_str(), 0600);
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  }
  ~PipePrinter() { dropReader(); }
  std::string path() const { return path_.string(); }
  std::string received() {
    std::string bytes;
    char block[4096];
    for (ssize_t got; (got = ::read(fd_, block, sizeof block)) > 0;) bytes.append(block, got);
    return bytes;
  }
  void dropReader() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

class PrinterPort : public ::testing::Test {
 protected:
  TempDir dir;
  PipePrinter lpt1{dir.path() / "lpt1"};
  PipePrinter lpt2{dir.path() / "lpt2"};
  ChannelTable table{{lpt1.path(), lpt2.path()}};
};

TEST_F(PrinterPort, EveryByteArrivesInOrder) {
  std::string all;
  for (int code = 0; code < 256; ++code) all.push_back(static_cast<char>(code));
  openChannel(table, "LPT1:BIN", kExamChannel, ChannelMode::Write);
  ChannelSink sink = channelSink(table, kExamChannel);
  for (const char c : all) sink.writeByte(static_cast<std::uint8_t>(c));
  EXPECT_EQ(lpt1.received(), all);  // unbuffered: there before the close
  closeChannel(table, kExamChannel);
  EXPECT_EQ(lpt1.received(), "");  // the close sends nothing
}

TEST_F(PrinterPort, NameFormsOfThePorts) {
  const std::pair<const char*, int> cases[] = {
      {"LPT1:BIN", 1}, {"lpt1: bin ", 1}, {"Lpt1:  BIN", 1}, {"LPT1:", 1},
      {"LPT2:BIN", 2}, {"lpt2:bin", 2},   {"LPT2:   ", 2}};
  for (auto [name, port] : cases) {
    openChannel(table, name, kExamChannel, ChannelMode::Write);
    ChannelSink sink = channelSink(table, kExamChannel);
    printString(sink, name, Separator::Semicolon);
    closeChannel(table, kExamChannel);
    EXPECT_EQ((port == 1 ? lpt1 : lpt2).received(), name);
  }
  EXPECT_FALSE(dir.exists("LPT1:BIN"));
}

TEST_F(PrinterPort, LongItemMovesToTheNextLineUnlessAtColumnZero) {
  const std::string item(100, 'p');
  openChannel(table, "LPT1:BIN", kExamChannel, ChannelMode::Write);
  ChannelSink sink = channelSink(table, kExamChannel);
  EXPECT_EQ(sink.lineWidth(), 80);
  printString(sink, item, Separator::EndOfStatement);
  advanceToColumn(sink, 4);
  EXPECT_EQ(sink.column(), 3);
  printString(sink, item, Separator::EndOfStatement);
  EXPECT_EQ(lpt1.received(), item + "\r\n   \r\n" + item + "\r\n");
}

TEST_F(PrinterPort, BackspaceMovesTheColumnBack) {
  openChannel(table, "LPT1:BIN", kExamChannel, ChannelMode::Write);
  ChannelSink sink = channelSink(table, kExamChannel);
  sink.writeByte('a');
  sink.writeByte('b');
  sink.writeByte(8);
  EXPECT_EQ(sink.column(), 1);
  sink.writeByte(8);
  sink.writeByte(8);
  EXPECT_EQ(sink.column(), 0);
  sink.writeByte(12);
  EXPECT_EQ(sink.column(), 0);
}

TEST_F(PrinterPort, UnavailablePorts) {
  const std::string missing = (dir.path() / "missing").string();
  const std::string folder = dir.path().string();
  lpt2.dropReader();
  const PrinterPaths cases[] = {{missing, ""}, {folder, ""}, {"", ""}, {lpt2.path(), ""}};
  for (const PrinterPaths& paths : cases) {
    ChannelTable ports{paths};
    EXPECT_EQ(raisedBy([&] { openChannel(ports, "LPT1:BIN", kExamChannel, ChannelMode::Write); }),
              ErrorKind::DeviceUnavailable)
        << paths.lpt1.device;
    EXPECT_EQ(ports.open[kExamChannel], nullptr);
  }
  EXPECT_FALSE(std::filesystem::exists(missing));  // a mistyped device path makes no file
}

// A port named after a file that exists writes the file, emptied first; a missing one is not made.
TEST_F(PrinterPort, AnExistingFileStandsInForThePrinter) {
  dir.write("printer.txt", "an older and longer exam");
  ChannelTable ports{{(dir.path() / "printer.txt").string(), ""}};
  openChannel(ports, "LPT1:BIN", kExamChannel, ChannelMode::Write);
  ChannelSink sink = channelSink(ports, kExamChannel);
  sink.writeByte('x');
  sink.writeByte(13);
  closeChannel(ports, kExamChannel);
  EXPECT_EQ(dir.read("printer.txt"), "x\r");
}

TEST_F(PrinterPort, ReaderGoneIsUnavailableAndDoesNotEndTheProcess) {
  openChannel(table, "LPT2:BIN", kExamChannel, ChannelMode::Write);
  ChannelSink sink = channelSink(table, kExamChannel);
  sink.writeByte('x');
  lpt2.dropReader();
  EXPECT_EQ(raisedBy([&] { sink.writeByte('y'); }), ErrorKind::DeviceUnavailable);
}

TEST_F(PrinterPort, FullDeviceIsOutOfPaper) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  ChannelTable ports{{"/dev/full", ""}};
  openChannel(ports, "LPT1:BIN", kExamChannel, ChannelMode::Write);
  EXPECT_EQ(raisedBy([&] { channelSink(ports, kExamChannel).writeByte('x'); }),
            ErrorKind::OutOfPaper);
}

// SIGINT while a printer takes nothing: the wait ends at once as a break, long before the
// printer's timeout.
TEST_F(PrinterPort, ASignalToEndCutsTheWaitShort) {
  ChannelTable ports{{lpt1.path(), "", std::chrono::seconds(60)}};
  int asked = 0;
  ports.endSignal = [&asked] { return ++asked > 1 ? SIGINT : 0; };
  openChannel(ports, "LPT1:BIN", kExamChannel, ChannelMode::Write);
  ChannelSink sink = channelSink(ports, kExamChannel);
  // More than the pipe holds, which its reader never takes.
  const std::string bytes(1 << 20, 'x');
  try {
    sink.writeBytes(bytes);
    FAIL() << "every byte was taken";
  } catch (const KeyboardBreak& reason) {
    EXPECT_EQ(reason.signal, SIGINT);
  }
}

}  // namespace
}  // namespace pellora
