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
};

TEST(TerminalReplies, AreTakenOutOfTheKeys) {
  const RepliesCase cases[] = {
      {{"\x1b_Gi=31;OK\x1b\\\x1b[?62;22c"}, "", PictureProtocol::Kitty, true},
      {{"\x1b[?62;4;22c"}, "", PictureProtocol::Sixel, true},
      {{"\x1b[?1;2c"}, "", PictureProtocol::None, true},
      {{"\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?1;2c"}, "", PictureProtocol::None, true},
      {{"\x1b[6;20;10t\x1b[?64;4c"}, "", PictureProtocol::Sixel, true, 10, 20},
      // Keys typed before, between and after the answers keep their order.
      {{"ab\x1b_Gi=31;OK\x1b\\c\x1b[?6c\r"}, "abc\r", PictureProtocol::Kitty, true},
      // An answer split by the reads.
      {{"\x1b[?6", "2;4c"}, "", PictureProtocol::Sixel, true},
      {{"\x1b", "_Gi=31;O", "K\x1b", "\\", "\x1b[?1c"}, "", PictureProtocol::Kitty, true},
      // Keys that begin as answers do.
      {{"\x1b[6~\x1b[A\x1b[?x\x1b_x"}, "\x1b[6~\x1b[A\x1b[?x\x1b_x", PictureProtocol::None, false},
      {{"\x1b[1;5D\x1b[6;5~"}, "\x1b[1;5D\x1b[6;5~", PictureProtocol::None, false},
      // No answer at all: a lone Esc is a key once nothing more comes.
      {{"\x1b"}, "\x1b", PictureProtocol::None, false},
      {{"x"}, "x", PictureProtocol::None, false},
  };
  for (const RepliesCase& c : cases) {
    TerminalReplies replies;
    std::string keys;
    for (const std::string& read : c.reads) replies.feed(read, keys);
    replies.finish(keys);
    EXPECT_EQ(keys, c.keys) << c.reads.front();
    EXPECT_EQ(replies.support().protocol, c.protocol) << c.reads.front();
    EXPECT_EQ(replies.answered(), c.answered) << c.reads.front();
    EXPECT_EQ(replies.support().cellWidth, c.cellWidth) << c.reads.front();
    EXPECT_EQ(replies.support().cellHeight, c.cellHeight) << c.reads.front();
  }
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

}  // namespace
}  // namespace pellora
