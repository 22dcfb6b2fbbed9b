// The key wait and the prompts on an in-memory terminal.

#include "terminal/keyboard/console_io.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ground/run_error.h"
#include "support/grid_text.h"
#include "support/key_values.h"
#include "support/memory_terminal.h"
#include "terminal/keyboard/line_editor.h"

namespace pellora {
namespace {

using testing::ch;
using testing::named;

using testing::cellsText;
using testing::rowTextTrimmed;

// Input from a pipe: a line feed ends the line.
class PipedTerminal final : public Terminal {
 public:
  explicit PipedTerminal(std::string keys) : memory(std::move(keys)) {}
  void writeScreen(std::string_view bytes) override { memory.writeScreen(bytes); }
  InputStatus readInput(std::string& out, std::optional<std::chrono::milliseconds> t) override {
    return memory.readInput(out, t);
  }
  void discardInput() override {}
  bool takeResize() override { return false; }
  bool lineFeedIsEnter() const override { return true; }
  MemoryTerminal memory;
};

// A screen that goes nowhere, as with no terminal to draw on.
class NowhereTerminal final : public Terminal {
 public:
  explicit NowhereTerminal(std::string keys) : memory(std::move(keys)) {}
  void writeScreen(std::string_view bytes) override { memory.writeScreen(bytes); }
  bool showsScreen() const override { return false; }
  InputStatus readInput(std::string& out, std::optional<std::chrono::milliseconds> t) override {
    return memory.readInput(out, t);
  }
  void discardInput() override {}
  bool takeResize() override { return false; }
  MemoryTerminal memory;
};

struct Fixture {
  explicit Fixture(std::string keys, std::size_t chunk = 0) : terminal(std::move(keys)) {
    terminal.chunk = chunk;
  }
  MemoryTerminal terminal;
  ConsoleIo io{terminal};
};

TEST(ReadKey, KeepsAPastedBurstInOrder) {
  Fixture f("ab\x1b[Dc\r");
  std::vector<Key> keys;
  for (int i = 0; i < 5; ++i) keys.push_back(readKey(f.io));
  EXPECT_EQ(keys, (std::vector<Key>{ch('a'), ch('b'), named(KeyName::Left), ch('c'),
                                    named(KeyName::Enter)}));
  EXPECT_EQ(f.terminal.nextKey, f.terminal.keys.size());
}

TEST(ReadKey, ASequenceSplitAcrossReadsIsOneKey) {
  Fixture f("\x1b[1;5Dx", 1);
  EXPECT_EQ(readKey(f.io), named(KeyName::CtrlLeft));
  EXPECT_EQ(readKey(f.io), ch('x'));
}

TEST(ReadKey, ALoneEscAfterSilence) {
  Fixture f("\x1b");
  EXPECT_EQ(readKey(f.io), named(KeyName::Escape));
}

// Nothing is rendered for a screen that goes nowhere; the keys still come and the grid is kept.
TEST(ReadKey, NothingIsRenderedForAScreenThatGoesNowhere) {
  NowhereTerminal terminal("a");
  ConsoleIo io{terminal};
  writeScreenByte(io.console, 'Z');
  EXPECT_EQ(readKey(io), ch('a'));
  finishScreen(io);
  EXPECT_EQ(terminal.memory.writes, 0);
  EXPECT_EQ(io.console.grid[0][0].code, 'Z');
}

TEST(ReadKey, ShowsTheCursorAndTheScreenWhileWaiting) {
  Fixture f("a");
  writeScreenByte(f.io.console, 'Z');
  f.terminal.console = &f.io.console;
  readKey(f.io);
  ASSERT_EQ(f.terminal.keyWaits.size(), 1u);
  EXPECT_TRUE(f.terminal.keyWaits[0].cursorShown);
  EXPECT_FALSE(f.io.console.cursorShown);
  EXPECT_EQ(f.terminal.writes, 1);
  EXPECT_NE(f.terminal.screenBytes.find('Z'), std::string::npos);
}

// The in-memory terminal records the screen once per wait for a key, however many reads the wait
// takes. Before each readKey the test writes its number, so each recorded screen tells which
// readKey waited.
TEST(ReadKey, TheTerminalRecordsEachWaitOnce) {
  struct Case {
    const char* name;
    std::string keys;
    std::size_t chunk;
    int reads;
    std::vector<std::string> waits;
  };
  const Case cases[] = {
      {"keys in one burst", "ab", 0, 2, {"0"}},
      {"a key per read", "ab", 1, 2, {"0", "01"}},
      {"a sequence split across reads", "\x1b[1;5D", 1, 1, {"0"}},
      {"a lone Esc decided by silence, then the end", "\x1b", 0, 2, {"0", "01"}},
      {"an Esc left over from a burst", "a\x1b", 0, 2, {"0", "01"}},
      {"the end of input", "", 0, 1, {"0"}},
  };
  for (const Case& c : cases) {
    Fixture f(c.keys, c.chunk);
    f.terminal.console = &f.io.console;
    for (int i = 0; i < c.reads; ++i) {
      writeScreenByte(f.io.console, static_cast<std::uint8_t>('0' + i));
      try {
        readKey(f.io);
      } catch (const KeyboardBreak&) {
      }
    }
    std::vector<std::string> shown;
    for (const Console& wait : f.terminal.keyWaits) shown.push_back(rowTextTrimmed(wait, 1));
    EXPECT_EQ(shown, c.waits) << c.name;
  }
}

TEST(ReadKey, ExhaustedInputIsABreak) {
  Fixture f("");
  try {
    readKey(f.io);
    FAIL() << "no break";
  } catch (const KeyboardBreak& reason) {
    EXPECT_EQ(reason.signal, 0);
  }
}

TEST(ReadKeyboardLine, CtrlCWritesBreakAtTheEndOfTheText) {
  Fixture f("abc\x1b[D\x1b[D\x03");
  moveCursor(f.io.console, 3, 5);
  EXPECT_THROW(readKeyboardLine(f.io), KeyboardBreak);
  EXPECT_EQ(rowTextTrimmed(f.io.console, 3), "    abc*Break*");
  EXPECT_EQ(f.io.console.cursorRow, 3);  // no line end
  EXPECT_EQ(f.io.console.cursorColumn, 15);
}

TEST(ReadKeyboardLine, TheEndOfInputWhileTypingIsABreak) {
  Fixture f("ab");
  EXPECT_THROW(readKeyboardLine(f.io), KeyboardBreak);
  EXPECT_EQ(rowTextTrimmed(f.io.console, 1), "ab*Break*");
}

TEST(ReadKeyboardLine, ALineFeedEndsALineOfPipedInput) {
  PipedTerminal terminal("one\ntwo\r");
  ConsoleIo io(terminal);
  EXPECT_EQ(readKeyboardLine(io), "one");
  EXPECT_EQ(readKeyboardLine(io), "two");
  PipedTerminal crlf("one\r\n\ntwo\r\n");  // CR LF is one line end, a second LF another
  ConsoleIo crlfIo(crlf);
  EXPECT_EQ(readKeyboardLine(crlfIo), "one");
  EXPECT_EQ(readKeyboardLine(crlfIo), "");
  EXPECT_EQ(readKeyboardLine(crlfIo), "two");
  EXPECT_THROW(readKeyboardLine(crlfIo), KeyboardBreak);
  Fixture f("one\ntwo\r");
  EXPECT_EQ(readKeyboardLine(f.io), "onetwo");  // at the keyboard Ctrl-J does nothing
}

TEST(PromptNumber, RedoFromStartAtTheMainMenu) {
  Fixture f("abc\r0\r");
  for (int column = 1; column <= 80; ++column) f.io.console.grid[21][column - 1].code = '#';
  moveCursor(f.io.console, 20, 32);
  EXPECT_EQ(promptNumber(f.io, ""), 0);
  EXPECT_EQ(cellsText(f.io.console, 20, 32, 5), "? abc");
  EXPECT_EQ(cellsText(f.io.console, 22, 1, 16), "Redo from start#");
  EXPECT_EQ(rowTextTrimmed(f.io.console, 23), "? 0");
  EXPECT_EQ(f.io.console.cursorRow, 24);
  EXPECT_EQ(f.io.console.cursorColumn, 1);
}

TEST(PromptNumber, AnErrorIsShownBeforeRedoFromStart) {
  Fixture f("1E39\r 42 \r");
  moveCursor(f.io.console, 2, 1);
  EXPECT_EQ(promptNumber(f.io, "Count"), 42);
  EXPECT_EQ(rowTextTrimmed(f.io.console, 2), "Count? 1E39");
  EXPECT_EQ(rowTextTrimmed(f.io.console, 4), "Overflow");
  EXPECT_EQ(rowTextTrimmed(f.io.console, 5), "Redo from start");
  EXPECT_EQ(rowTextTrimmed(f.io.console, 6), "Count?  42");
}

TEST(PromptString, AsksAgainUntilTheValueIsOne) {
  Fixture f("b,c\r\"a,b\"\r");
  EXPECT_EQ(promptString(f.io, "Answer "), "a,b");
  EXPECT_EQ(rowTextTrimmed(f.io.console, 1), "Answer ? b,c");
  EXPECT_EQ(rowTextTrimmed(f.io.console, 3), "Redo from start");
  EXPECT_EQ(rowTextTrimmed(f.io.console, 4), "Answer ? \"a,b\"");
}

TEST(PromptLine, ReturnsTheLineAsTyped) {
  Fixture f(" x, \"y\" \r\r");
  EXPECT_EQ(promptLine(f.io, "Press Enter", true), " x, \"y\" ");
  EXPECT_EQ(f.io.console.cursorRow, 1);
  EXPECT_EQ(f.io.console.cursorColumn, 20);
  EXPECT_EQ(promptLine(f.io, "", false), "");
  EXPECT_EQ(f.io.console.cursorRow, 2);
  EXPECT_EQ(f.io.console.cursorColumn, 1);
}

TEST(FlushScreen, AResizeRedrawsEverything) {
  Fixture f("");
  flushScreen(f.io);
  const std::size_t first = f.terminal.screenBytes.size();
  flushScreen(f.io);
  EXPECT_EQ(f.terminal.screenBytes.size(), first);  // nothing changed: nothing written
  f.terminal.resized = true;
  flushScreen(f.io);
  EXPECT_GT(f.terminal.screenBytes.size(), first);
}

// A terminal whose size changes between reads: each step is key bytes typed, or a new size.
class ResizingTerminal final : public Terminal {
 public:
  struct Step {
    std::string keys;
    std::optional<TerminalSize> newSize;
  };
  ResizingTerminal(TerminalSize start, std::vector<Step> script)
      : now(start), steps(std::move(script)) {}
  void writeScreen(std::string_view bytes) override { screen.append(bytes); }
  InputStatus readInput(std::string& out, std::optional<std::chrono::milliseconds> t) override {
    if (next == steps.size()) return t ? InputStatus::Timeout : InputStatus::Closed;
    const Step& step = steps[next++];
    if (step.newSize) {
      now = *step.newSize;
      resized = true;
      return InputStatus::Resized;
    }
    out += step.keys;
    return InputStatus::Bytes;
  }
  void discardInput() override {}
  bool takeResize() override { return std::exchange(resized, false); }
  std::optional<TerminalSize> size() const override { return now; }
  bool lineFeedIsEnter() const override { return piped; }

  TerminalSize now;
  std::vector<Step> steps;
  std::size_t next = 0;
  bool resized = false;
  bool piped = false;
  std::string screen;
};

constexpr std::string_view kSmallNotice =
    "\x1b[0m\x1b[H\x1b[2JTerminal too small: 80 x 25 needed, now 60 x 20";

TEST(SmallTerminal, ShowsTheNoticeAloneAndHoldsTheKeys) {
  ResizingTerminal terminal({20, 60}, {{"ab\r", {}}});
  ConsoleIo io(terminal);
  writeScreenByte(io.console, 'Q');
  EXPECT_THROW(readKey(io), KeyboardBreak);  // the input ended with every key still held
  EXPECT_EQ(terminal.screen, kSmallNotice);
  EXPECT_EQ(io.pendingKeys, (std::vector<Key>{ch('a'), ch('b'), named(KeyName::Enter)}));
}

TEST(SmallTerminal, KeysFromAPipeAreNotHeld) {
  ResizingTerminal terminal({20, 60}, {{"ab\n", {}}});
  terminal.piped = true;
  ConsoleIo io(terminal);
  EXPECT_EQ(readKey(io), ch('a'));
  EXPECT_EQ(terminal.screen, kSmallNotice);
}

TEST(SmallTerminal, NoticeIsCutToTheWidthAndFollowsTheSize) {
  ResizingTerminal terminal({25, 79}, {{"", TerminalSize{10, 20}}});
  ConsoleIo io(terminal);
  EXPECT_THROW(readKey(io), KeyboardBreak);
  EXPECT_EQ(terminal.screen,
            "\x1b[0m\x1b[H\x1b[2JTerminal too small: 80 x 25 needed, now 79 x 25"
            "\x1b[0m\x1b[H\x1b[2JTerminal too small: ");
}

TEST(SmallTerminal, CtrlCEndsAtOnceAndDropsWhatCameBefore) {
  ResizingTerminal terminal({20, 60}, {{"ab", {}}, {"\x03x", {}}});
  ConsoleIo io(terminal);
  EXPECT_EQ(readKey(io), ch(3));
  EXPECT_TRUE(io.pendingKeys.empty());
  EXPECT_EQ(terminal.screen, kSmallNotice);
}

TEST(SmallTerminal, TheEndWithTheNoticeStandingLeavesTheCursorOnAFreshLine) {
  ResizingTerminal terminal({20, 60}, {{"\x03", {}}});
  ConsoleIo io(terminal);
  EXPECT_EQ(readKey(io), ch(3));
  finishScreen(io);
  EXPECT_EQ(terminal.screen, std::string(kSmallNotice) + "\r\n");
}

TEST(SmallTerminal, LargeEnoughAgainDrawsTheWholeScreenThenHandsOutTheKeys) {
  ResizingTerminal terminal({20, 60}, {{"a", {}}, {"", TerminalSize{25, 80}}});
  ConsoleIo io(terminal);
  for (char c : std::string_view("Enter your option? ")) {
    writeScreenByte(io.console, static_cast<std::uint8_t>(c));
  }
  EXPECT_EQ(readKey(io), ch('a'));
  ASSERT_TRUE(terminal.screen.starts_with(kSmallNotice));
  const std::string after = terminal.screen.substr(kSmallNotice.size());
  EXPECT_NE(after.find("\x1b[2J"), std::string::npos);  // cleared and drawn whole
  EXPECT_NE(after.find("Enter your option?"), std::string::npos);
  EXPECT_FALSE(io.screenHidden);
}

}  // namespace
}  // namespace pellora
