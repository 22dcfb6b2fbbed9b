#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "devices/io/channel.h"
#include "devices/io/channels.h"
#include "devices/io/io_checks.h"
#include "support/program_run.h"

namespace pellora {
namespace {

using testing::raisedBy;
using testing::ScopedChdir;
using testing::TempDir;

struct LineCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;
};

std::string bytes(const char* text, std::size_t size) {
  return std::string(text, size);
}

const std::vector<LineCase>& lineCases() {
  static const std::vector<LineCase> cases = {
      {"Ctrl-Z at the end", "A\r\nB\r\n\x1a", {"A", "B"}},
      {"Ctrl-Z in the middle",
       "A\r\nB\x1a"
       "C\r\nD\r\n",
       {"A", "B"}},
      {"Ctrl-Z first",
       "\x1a"
       "A\r\n",
       {}},
      {"lone CR", "one\rtwo\r\n", {"one", "two"}},
      {"lone LF", "one\ntwo\r\n", {"one\ntwo"}},
      {"LFs then one CR stay in the text", "a\n\n\rb\r\nc", {"a\n\n\rb", "c"}},
      {"LF line ends only", "a\nb\nc\n", {"a\nb\nc\n"}},
      {"NUL dropped", bytes("a\0b\0\r\n", 6), {"ab"}},
      {"300 characters", std::string(300, 'x') + "\r\n", {std::string(300, 'x')}},
      {"empty file", "", {}},
      {"CR LF alone", "\r\n", {""}},
      {"last line without end", "A\r\nB", {"A", "B"}},
      {"CR at the end", "A\r", {"A"}},
      {"CR before Ctrl-Z",
       "A\r\x1a"
       "B",
       {"A"}},
      {"bytes from 128 on are text",
       "\x80\xa0\xff\xfe abcdefgh\x9f\r\nz",
       {"\x80\xa0\xff\xfe abcdefgh\x9f", "z"}},
      {"control bytes inside the text",
       bytes("abcdefghi\x01jklmnopqr\x1fstu\0vw\x7f\r\n", 29),
       {"abcdefghi\x01jklmnopqr\x1fstuvw\x7f"}},
      {"blanks, quotes and commas kept", " \"a\", b \r\n", {" \"a\", b "}},
      {"CR LF across the block end", std::string(511, 'a') + "\r\nb", {std::string(511, 'a'), "b"}},
      {"line across two blocks",
       "x\r\n" + std::string(700, 'y') + "\r\nz",
       {"x", std::string(700, 'y'), "z"}},
      {"Ctrl-Z first in the second block",
       std::string(510, 'a') + "\r\n\x1a"
                               "b",
       {std::string(510, 'a')}},
  };
  return cases;
}

class ChannelRead : public ::testing::Test {
 protected:
  TempDir dir;
  ScopedChdir inDir{dir.path()};
  ChannelTable table{{"", ""}};

  // The first line of the file the program opens for `name`, the channel closed again.
  std::string firstLineOf(const char* name) {
    openChannel(table, name, kPoolChannel, ChannelMode::Read);
    std::string line = readLine(table, kPoolChannel);
    closeChannel(table, kPoolChannel);
    return line;
  }
};

TEST_F(ChannelRead, LinesFromFixtures) {
  for (const LineCase& c : lineCases()) {
    SCOPED_TRACE(c.what);
    dir.write("pool.txt", c.bytes);
    openChannel(table, "pool.txt", kPoolChannel, ChannelMode::Read);
    std::vector<std::string> lines;
    while (!atEndOfFile(table, kPoolChannel)) lines.push_back(readLine(table, kPoolChannel));
    EXPECT_EQ(lines, c.lines);
    EXPECT_TRUE(atEndOfFile(table, kPoolChannel));  // stays true
    EXPECT_EQ(raisedBy([&] { readLine(table, kPoolChannel); }), ErrorKind::InputPastEndOfFile);
    closeChannel(table, kPoolChannel);
  }
}

// A line appended after any file of the table starts a line of its own: the lines before it are
// read as they were (a line left with a line feed of its own may take the carriage return that
// ends it) and the appended line is read whole.
TEST_F(ChannelRead, AnAppendedLineIsReadWholeAfterAnyEnding) {
  for (const LineCase& c : lineCases()) {
    SCOPED_TRACE(c.what);
    dir.write("log.txt", c.bytes);
    openChannel(table, "log.txt", kExamChannel, ChannelMode::Append);
    ChannelSink sink = channelSink(table, kExamChannel);
    printString(sink, "NEXT", Separator::EndOfStatement);
    closeChannel(table, kExamChannel);
    openChannel(table, "log.txt", kPoolChannel, ChannelMode::Read);
    std::vector<std::string> lines;
    while (!atEndOfFile(table, kPoolChannel)) lines.push_back(readLine(table, kPoolChannel));
    closeChannel(table, kPoolChannel);
    ASSERT_EQ(lines.size(), c.lines.size() + 1);
    EXPECT_EQ(lines.back(), "NEXT");
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(lines[i].substr(0, c.lines[i].size()), c.lines[i]);
      EXPECT_LE(lines[i].size(), c.lines[i].size() + 1);
    }
  }
}

// A skip ends each line where the line read ends it, so the line after any number of skips is
// the line the reads give there.
TEST_F(ChannelRead, SkipsAndReadsIntoABufferFollowTheLineRead) {
  for (const LineCase& c : lineCases()) {
    SCOPED_TRACE(c.what);
    dir.write("pool.txt", c.bytes);
    for (std::size_t skipped = 0; skipped <= c.lines.size(); ++skipped) {
      openChannel(table, "pool.txt", kPoolChannel, ChannelMode::Read);
      skipLines(table, kPoolChannel, static_cast<int>(skipped));
      std::string into = "an earlier and longer line";
      if (skipped < c.lines.size()) {
        readLineInto(table, kPoolChannel, into);
        EXPECT_EQ(into, c.lines[skipped]);
      } else {
        EXPECT_TRUE(atEndOfFile(table, kPoolChannel));
        EXPECT_EQ(raisedBy([&] { skipLines(table, kPoolChannel, 1); }),
                  ErrorKind::InputPastEndOfFile);
        EXPECT_EQ(raisedBy([&] { readLineInto(table, kPoolChannel, into); }),
                  ErrorKind::InputPastEndOfFile);
      }
      closeChannel(table, kPoolChannel);
    }
  }
}

TEST_F(ChannelRead, SkipNeedsAReadChannel) {
  EXPECT_EQ(raisedBy([&] { skipLines(table, kPoolChannel, 1); }), ErrorKind::BadFileNameOrNumber);
  openChannel(table, "out.txt", kExamChannel, ChannelMode::Write);
  EXPECT_EQ(raisedBy([&] { skipLines(table, kExamChannel, 1); }), ErrorKind::BadFileMode);
}

TEST_F(ChannelRead, ReadsWithoutEndOfFileTests) {
  dir.write("pool.txt", "A\r\nB");
  openChannel(table, "pool.txt", kPoolChannel, ChannelMode::Read);
  EXPECT_EQ(readLine(table, kPoolChannel), "A");
  EXPECT_EQ(readLine(table, kPoolChannel), "B");
  EXPECT_EQ(raisedBy([&] { readLine(table, kPoolChannel); }), ErrorKind::InputPastEndOfFile);
}

TEST_F(ChannelRead, NameFoundRegardlessOfCase) {
  dir.write("tech.txt", "lower\r\n");
  dir.write("GENERAL.txt", "mixed\r\n");
  const std::pair<const char*, const char*> cases[] = {{"tech.txt", "lower"},
                                                       {"TECH.TXT", "lower"},
                                                       {"Tech.Txt", "lower"},
                                                       {"GENERAL.txt", "mixed"},
                                                       {"general.TXT", "mixed"}};
  for (auto [name, line] : cases) EXPECT_EQ(firstLineOf(name), line) << name;
}

TEST_F(ChannelRead, ExactMatchComesFirst) {
  dir.write("tech.txt", "lower\r\n");
  dir.write("TECH.TXT", "upper\r\n");
  dir.write("Tech.txt", "mixed\r\n");
  const std::pair<const char*, const char*> cases[] = {
      {"tech.txt", "lower"}, {"Tech.txt", "mixed"}, {"tECH.TXT", "upper"}};
  for (auto [name, line] : cases) EXPECT_EQ(firstLineOf(name), line) << name;
}

TEST_F(ChannelRead, OtherCaseMatchesTakeTheFirstInSortedOrder) {
  dir.write("tech.TXT", "second\r\n");
  dir.write("Tech.txt", "first\r\n");
  openChannel(table, "TECH.txt", kPoolChannel, ChannelMode::Read);
  EXPECT_EQ(readLine(table, kPoolChannel), "first");
}

TEST_F(ChannelRead, DirectoriesFoundRegardlessOfCase) {
  std::filesystem::create_directory(dir.path() / "Pools");
  dir.write("Pools/extra.txt", "deep\r\n");
  openChannel(table, "POOLS/EXTRA.TXT", kPoolChannel, ChannelMode::Read);
  EXPECT_EQ(readLine(table, kPoolChannel), "deep");
}

TEST_F(ChannelRead, OpenFailures) {
  std::filesystem::create_directory(dir.path() / "sub");
  dir.write("plain.txt", "x");
  const std::pair<const char*, ErrorKind> cases[] = {
      {"missing.txt", ErrorKind::FileNotFound},
      {"nodir/missing.txt", ErrorKind::PathNotFound},
      {"plain.txt/x.txt", ErrorKind::PathNotFound},
      {"sub", ErrorKind::PathFileAccessError},
      {"*.txt", ErrorKind::BadFileName},
      {"", ErrorKind::BadFileNameOrNumber},
  };
  for (auto [name, kind] : cases) {
    EXPECT_EQ(raisedBy([&] { openChannel(table, name, kPoolChannel, ChannelMode::Read); }), kind)
        << name;
    EXPECT_EQ(table.open[kPoolChannel], nullptr) << name;
  }
}

TEST_F(ChannelRead, NothingIsReadAtOpen) {
  dir.write("pool.txt", "A\r\n");
  openChannel(table, "pool.txt", kPoolChannel, ChannelMode::Read);
  dir.write("pool.txt", "B\r\n");  // rewritten in place before the first read
  EXPECT_EQ(readLine(table, kPoolChannel), "B");
}

}  // namespace
}  // namespace pellora
