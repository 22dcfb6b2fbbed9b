#include "practice/error_stop.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "devices/io/channels.h"
#include "devices/io/io_checks.h"
#include "support/memory_terminal.h"
#include "support/program_run.h"
#include "terminal/keyboard/console_io.h"

namespace pellora {
namespace {

using testing::rowTextTrimmed;
using testing::ScopedChdir;
using testing::screenText;
using testing::TempDir;

const std::string kEmptyScreen(24, '\n');

class ErrorStop : public ::testing::Test {
 protected:
  void SetUp() override {
    terminal.console = &io.console;
    openChannel(table, "LOG.TXT", kPoolChannel, ChannelMode::Append);
    ChannelSink sink = channelSink(table, kPoolChannel);
    printString(sink, "partial", Separator::Semicolon);
  }
  StandardStreams streams(bool inputIsTerminal, bool outputIsTerminal) {
    return {inputIsTerminal, outputIsTerminal,
            [this](std::string_view bytes) { output.append(bytes); }};
  }
  static std::string messageLine(const RunError& error) {
    return "File not found in module PELLORAB at address " + locationText(error.where);
  }

  TempDir dir;
  ScopedChdir inDir{dir.path()};
  MemoryTerminal terminal{"k"};
  ConsoleIo io{terminal};
  ChannelTable table{{"", ""}};
  std::string output;
  const std::vector<Console>& keyWaits = terminal.keyWaits;
  const RunError error{ErrorKind::FileNotFound, std::source_location::current()};
};

TEST_F(ErrorStop, OnTheConsoleWaitsForAKeyBelowTheMessage) {
  stopWithError(io, table, streams(true, true), error);
  ASSERT_EQ(keyWaits.size(), 1u);
  const Console& atWait = keyWaits[0];
  EXPECT_EQ(rowTextTrimmed(atWait, 1), "");  // passed over: the cursor stood at a line start
  EXPECT_EQ(rowTextTrimmed(atWait, 2), messageLine(error));
  EXPECT_EQ(rowTextTrimmed(atWait, 3), "");
  EXPECT_EQ(rowTextTrimmed(atWait, 4), "Hit any key to return to system");
  EXPECT_EQ(screenText(io.console), screenText(atWait));  // the key is not shown
  EXPECT_EQ(io.console.cursorRow, 5);
  EXPECT_EQ(io.console.cursorColumn, 1);
  EXPECT_EQ(terminal.nextKey, 1u);
  EXPECT_EQ(output, "");
  EXPECT_EQ(dir.read("LOG.TXT"), "partial");  // written out before the wait
  EXPECT_EQ(table.open[kPoolChannel], nullptr);
}

TEST_F(ErrorStop, MessageStartsOnANewLine) {
  writeScreenByte(io.console, 'x');
  stopWithError(io, table, streams(true, true), error);
  EXPECT_EQ(rowTextTrimmed(io.console, 1), "x");
  EXPECT_EQ(rowTextTrimmed(io.console, 2), messageLine(error));
}

TEST_F(ErrorStop, KeysTypedBeforeThePromptDoNotAnswerIt) {
  io.pendingKeys.push_back({KeyName::Character, 'a'});
  stopWithError(io, table, streams(true, true), error);
  EXPECT_EQ(keyWaits.size(), 1u);
  EXPECT_EQ(terminal.nextKey, 1u);  // a key was read from the terminal after the prompt
}

TEST_F(ErrorStop, RedirectedOutputGetsTheMessageBytesAndThereIsNoWait) {
  stopWithError(io, table, streams(true, false), error);
  EXPECT_EQ(output, "\r\n" + messageLine(error) + "\r\n");
  EXPECT_TRUE(keyWaits.empty());
  EXPECT_EQ(terminal.nextKey, 0u);
  EXPECT_EQ(screenText(io.console), kEmptyScreen);
  EXPECT_EQ(dir.read("LOG.TXT"), "partial");
}

TEST_F(ErrorStop, RedirectedInputShowsTheMessageWithoutAWait) {
  stopWithError(io, table, streams(false, true), error);
  EXPECT_TRUE(keyWaits.empty());
  EXPECT_EQ(rowTextTrimmed(io.console, 2), messageLine(error));
  EXPECT_EQ(rowTextTrimmed(io.console, 4), "");
  EXPECT_EQ(io.console.cursorRow, 3);
}

TEST_F(ErrorStop, ClosedInputEndsTheWait) {
  terminal.keys.clear();
  stopWithError(io, table, streams(true, true), error);
  EXPECT_EQ(keyWaits.size(), 1u);
  EXPECT_EQ(rowTextTrimmed(io.console, 4), "Hit any key to return to system");
}

TEST_F(ErrorStop, AfterABreakTheLineEndEndsTheBreakLine) {
  for (const char c : std::string_view("*Break*")) writeScreenByte(io.console, c);
  stopAfterBreak(io, table, streams(true, true), KeyboardBreak{0});
  ASSERT_EQ(keyWaits.size(), 1u);
  EXPECT_EQ(rowTextTrimmed(io.console, 1), "*Break*");
  EXPECT_EQ(rowTextTrimmed(io.console, 2), "Hit any key to return to system");
  EXPECT_EQ(io.console.cursorRow, 3);
  EXPECT_EQ(dir.read("LOG.TXT"), "partial");
}

TEST_F(ErrorStop, AfterASignalThereIsNoWait) {
  stopAfterBreak(io, table, streams(true, true), KeyboardBreak{SIGTERM});
  EXPECT_TRUE(keyWaits.empty());
  EXPECT_EQ(screenText(io.console), kEmptyScreen);
  EXPECT_EQ(dir.read("LOG.TXT"), "partial");
  EXPECT_EQ(table.open[kPoolChannel], nullptr);
}

TEST_F(ErrorStop, AfterABreakOnATerminalTooSmallThereIsNoWait) {
  io.screenHidden = true;
  stopAfterBreak(io, table, streams(true, true), KeyboardBreak{0});
  EXPECT_TRUE(keyWaits.empty());
  EXPECT_EQ(terminal.nextKey, 0u);
  EXPECT_EQ(dir.read("LOG.TXT"), "partial");
}

TEST_F(ErrorStop, FailureWhileClosingIsPassedOver) {
  const int status = testing::withFileSizeLimit(3, [] {
    MemoryTerminal quiet;
    ConsoleIo consoleIo(quiet);
    ChannelTable channels{{"", ""}};
    openChannel(channels, "A.TXT", 1, ChannelMode::Write);
    openChannel(channels, "B.TXT", 2, ChannelMode::Write);
    ChannelSink first = channelSink(channels, 1);
    ChannelSink second = channelSink(channels, 2);
    printString(first, "too long", Separator::Semicolon);
    printString(second, "ok", Separator::Semicolon);
    std::string written;
    const StandardStreams redirected{true, false, [&](std::string_view b) { written.append(b); }};
    try {
      stopWithError(consoleIo, channels, redirected, RunError{ErrorKind::Overflow, {}});
    } catch (...) {
      return 1;
    }
    if (channels.open[1] != nullptr || channels.open[2] != nullptr) return 2;
    return written.starts_with("\r\nOverflow in module PELLORAB at address ") ? 0 : 3;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(dir.read("A.TXT"), "too");
  EXPECT_EQ(dir.read("B.TXT"), "ok");
}

TEST(ErrorLine, NamesWhatFailedAndTheSystemsOwnReason) {
  const struct {
    RunError error;
    const char* line;
  } cases[] = {
      {{ErrorKind::FileNotFound, {}, "tech.txt"}, "pellora: tech.txt: File not found\n"},
      {{ErrorKind::Overflow, {}}, "pellora: Overflow\n"},
      // The screen's message hides what the system said; the line tells it.
      {{ErrorKind::PathFileAccessError, {}, "tech.txt", EACCES},
       "pellora: tech.txt: Permission denied\n"},
      {{ErrorKind::FileNotFound, {}, "tech.txt", ELOOP},
       "pellora: tech.txt: Too many levels of symbolic links\n"},
      {{ErrorKind::FileNotFound, {}, "tech.txt", EMFILE},
       "pellora: tech.txt: Too many open files\n"},
      {{ErrorKind::DeviceTimeout, {}, "/dev/lp0"}, "pellora: /dev/lp0: Device timeout\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(errorLine(c.error), c.line);
}

}  // namespace
}  // namespace pellora
