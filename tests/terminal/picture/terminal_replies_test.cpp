// The terminal's answers about pictures, read out of the bytes that come from it.

#include "terminal/picture/terminal_replies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellora {
namespace {

struct RepliesCase {
  std::vector<std::string> reads;  // as the reads hand them over
  std::string keys;                // what is left for the keyboard
  PictureProtocol protocol;
  bool answered;
  int cellWidth = 0, cellHeight = 0;
  PixelSize largestSixel = {};
};

// Answers for a terminal of 130 x 40 cells.
constexpr TerminalSize kCells{40, 130};

TEST(TerminalReplies, AreTakenOutOfTheKeys) {
  const RepliesCase cases[] = {
      {{"\x1b_Gi=31;OK\x1b\\\x1b[?62;22c"}, "", PictureProtocol::Kitty, true},
      {{"\x1b[?62;4;22c"}, "", PictureProtocol::Sixel, true},
      {{"\x1b[?1;2c"}, "", PictureProtocol::None, true},
      {{"\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?1;2c"}, "", PictureProtocol::None, true},
      {{"\x1b[6;20;10t\x1b[?64;4c"}, "", PictureProtocol::Sixel, true, 10, 20},
      // Keys typed before, between and after the answers keep their order.
      {{"ab\x1b_Gi=31;OK\x1b\\c\x1b[?6c\r"}, "abc\r", PictureProtocol::Kitty, true},
      // An answer split by the reads, anywhere: after its Esc, after "ESC [", in its numbers.
      {{"\x1b[?6", "2;4c"}, "", PictureProtocol::Sixel, true},
      {{"\x1b[", "?62;4c"}, "", PictureProtocol::Sixel, true},
      {{"\x1b", "[6;20;10t\x1b[", "?1c"}, "", PictureProtocol::None, true, 10, 20},
      {{"\x1b", "_Gi=31;O", "K\x1b", "\\", "\x1b[?1c"}, "", PictureProtocol::Kitty, true},
      // Keys that begin as answers do.
      {{"\x1b[6~\x1b[A\x1b[?x\x1b_x"}, "\x1b[6~\x1b[A\x1b[?x\x1b_x", PictureProtocol::None, false},
      {{"\x1b[1;5D\x1b[6;5~\x1b[4~"}, "\x1b[1;5D\x1b[6;5~\x1b[4~", PictureProtocol::None, false},
      // No answer at all: a lone Esc is a key once nothing more comes.
      {{"\x1b"}, "\x1b", PictureProtocol::None, false},
      {{"x"}, "x", PictureProtocol::None, false},
  };
  for (const RepliesCase& c : cases) {
    TerminalReplies replies;
    std::string keys;
    for (const std::string& read : c.reads) replies.feed(read, keys);
    replies.finish(keys);
    const PictureSupport support = replies.support(kCells);
    EXPECT_EQ(keys, c.keys) << c.reads.front();
    EXPECT_EQ(support.protocol, c.protocol) << c.reads.front();
    EXPECT_EQ(replies.answered(), c.answered) << c.reads.front();
    EXPECT_EQ(support.cellWidth, c.cellWidth) << c.reads.front();
    EXPECT_EQ(support.cellHeight, c.cellHeight) << c.reads.front();
  }
}

// The cell size: the terminal's own report, else its text area or its sixel geometry over its
// cells, rounded down; a report of nothing (0) is no report.
TEST(TerminalReplies, GiveTheCellSizeFromWhatTheTerminalSaid) {
  const RepliesCase cases[] = {
      {{"\x1b[6;17;9t\x1b[4;800;1300t\x1b[?2;0;1000;1000S\x1b[?63;4c"},
       "",
       PictureProtocol::Sixel,
       true,
       9,
       17,
       {1000, 1000}},
      {{"\x1b[4;819;1309t\x1b[?2;0;1000;1000S\x1b[?63;4c"},
       "",
       PictureProtocol::Sixel,
       true,
       10,
       20,
       {1000, 1000}},
      {{"\x1b[?2;0;780;520S\x1b[?63;4c"}, "", PictureProtocol::Sixel, true, 6, 13, {780, 520}},
      // A failed geometry read (status 3) and empty sizes say nothing.
      {{"\x1b[6;0;0t\x1b[4;0;0t\x1b[?2;3;0S\x1b[?63;4c"}, "", PictureProtocol::Sixel, true},
      // Geometry from a terminal that did not say sixel bounds nothing.
      {{"\x1b[6;20;10t\x1b[?2;0;400;300S\x1b[?1;2c"}, "", PictureProtocol::None, true, 10, 20},
  };
  for (const RepliesCase& c : cases) {
    TerminalReplies replies;
    std::string keys;
    for (const std::string& read : c.reads) replies.feed(read, keys);
    const PictureSupport support = replies.support(kCells);
    EXPECT_EQ(keys, c.keys) << c.reads.front();
    EXPECT_EQ(support.protocol, c.protocol) << c.reads.front();
    EXPECT_EQ(support.cellWidth, c.cellWidth) << c.reads.front();
    EXPECT_EQ(support.cellHeight, c.cellHeight) << c.reads.front();
    EXPECT_EQ(support.largestSixel, c.largestSixel) << c.reads.front();
  }
  // Without the terminal's size in cells its pixels give no cell size.
  TerminalReplies replies;
  std::string keys;
  replies.feed("\x1b[4;800;1300t\x1b[?63;4c", keys);
  EXPECT_EQ(replies.support(std::nullopt).cellWidth, 0);
}

TEST(TerminalReplies, HoldAnAnswerBegunUntilItEnds) {
  TerminalReplies replies;
  std::string keys;
  replies.feed("q\x1b[?62;", keys);
  EXPECT_EQ(keys, "q");
  EXPECT_FALSE(replies.answered());
  replies.feed("4c", keys);
  EXPECT_EQ(keys, "q");
  EXPECT_TRUE(replies.answered());
}

TEST(TerminalReplies, AnEndlessAnswerIsTyping) {
  TerminalReplies replies;
  std::string keys;
  const std::string typed = "\x1b_G" + std::string(600, 'a');
  replies.feed(typed, keys);
  EXPECT_EQ(keys, typed);
}

TEST(PictureQueries, LeaveOutKittysUnderAMultiplexer) {
  EXPECT_TRUE(pictureQueries(true).starts_with("\x1b_G"));
  EXPECT_TRUE(pictureQueries(true).ends_with("\x1b[c"));
  EXPECT_EQ(pictureQueries(false).find("\x1b_"), std::string::npos);
  EXPECT_TRUE(pictureQueries(false).ends_with("\x1b[c"));
  struct Case {
    const char *term, *tmux, *sty;
    bool multiplexer;
  };
  const Case cases[] = {
      {"xterm-256color", nullptr, nullptr, false},
      {"xterm-kitty", "", "", false},
      {nullptr, nullptr, nullptr, false},
      {"tmux-256color", nullptr, nullptr, true},
      {"screen.xterm-256color", nullptr, nullptr, true},
      {"xterm-256color", "/tmp/tmux-1000/default,42,0", nullptr, true},
      {"xterm", nullptr, "1234.pts-0.host", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(underMultiplexer(c.term, c.tmux, c.sty), c.multiplexer)
        << (c.term ? c.term : "no TERM");
  }
}

}  // namespace
}  // namespace pellora
