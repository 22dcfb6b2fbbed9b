// The line editor driven one key at a time on a Console, without a terminal.

#include "terminal/keyboard/line_editor.h"

#include <gtest/gtest.h>

#include "support/grid_text.h"
#include "support/key_values.h"

namespace pellora {
namespace {

using testing::ch;
using testing::named;

using testing::cellsText;
using testing::rowTextTrimmed;

class LineEditorTest : public ::testing::Test {
 protected:
  // The line starts at row 5, column 10 unless a test moves the cursor first.
  void start(int row = 5, int column = 10) {
    console.cursorRow = row;
    console.cursorColumn = column;
    editor = startLine(console);
  }
  EditResult press(Key key, bool lineFeedIsEnter = false) {
    return feedKey(editor, console, key, lineFeedIsEnter);
  }
  void type(std::string_view text) {
    for (char c : text) press(ch(static_cast<std::uint8_t>(c)));
  }
  // Columns 10 to 29 of row 5, where the test lines are drawn.
  std::string shown() const { return cellsText(console, 5, 10, 20); }
  void expectCursor(int row, int column) const {
    EXPECT_EQ(console.cursorRow, row);
    EXPECT_EQ(console.cursorColumn, column);
  }

  Console console;
  LineEditor editor;
};

TEST_F(LineEditorTest, TypingEchoesAndMovesOn) {
  start();
  type(
      "ab\x01"
      "c");  // Ctrl-A is typed as a character
  EXPECT_EQ(editor.buffer,
            "ab\x01"
            "c");
  EXPECT_EQ(shown(),
            "ab\x01"
            "c                ");
  expectCursor(5, 14);
  EXPECT_EQ(console.bells, 0);
}

TEST_F(LineEditorTest, OverwriteThenInsertMode) {
  start();
  type("abcd");
  press(named(KeyName::Home));
  type("X");
  EXPECT_EQ(editor.buffer, "Xbcd");
  EXPECT_FALSE(console.insertCursor);
  press(named(KeyName::Insert));
  EXPECT_TRUE(console.insertCursor);
  type("Y");
  EXPECT_EQ(editor.buffer, "XYbcd");
  EXPECT_EQ(shown(), "XYbcd               ");
  expectCursor(5, 12);
  press(ch(18));  // Ctrl-R switches back
  EXPECT_FALSE(console.insertCursor);
  type("Z");
  EXPECT_EQ(editor.buffer, "XYZcd");
}

TEST_F(LineEditorTest, DeletionsRedrawTheRestAndBlankTheFreedCell) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    std::string buffer;
    std::size_t position;
  };
  const std::vector<Case> cases{
      {"Backspace at the end", {named(KeyName::Backspace)}, "abcd", 4},
      {"Backspace in the middle", {named(KeyName::Left), named(KeyName::Left), ch(8)}, "abde", 2},
      {"Backspace at the start deletes under the cursor",
       {named(KeyName::Home), named(KeyName::Backspace)},
       "bcde",
       0},
      {"Del", {named(KeyName::Home), named(KeyName::Right), named(KeyName::Delete)}, "acde", 1},
      {"Del at the end does nothing", {named(KeyName::Delete)}, "abcde", 5},
      {"Ctrl-End",
       {named(KeyName::Home), named(KeyName::Right), named(KeyName::Right),
        named(KeyName::CtrlEnd)},
       "ab",
       2},
      {"Ctrl-E", {named(KeyName::Home), named(KeyName::Right), ch(5)}, "a", 1},
      {"Esc", {named(KeyName::Escape)}, "", 0},
      {"Ctrl-U", {named(KeyName::Left), ch(21)}, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console = Console{};
    start();
    type("abcde");
    for (Key key : c.keys) press(key);
    EXPECT_EQ(editor.buffer, c.buffer);
    EXPECT_EQ(editor.position, c.position);
    EXPECT_EQ(shown(), c.buffer + std::string(20 - c.buffer.size(), ' '));
    expectCursor(5, 10 + static_cast<int>(c.position));
  }
}

TEST_F(LineEditorTest, CursorMoves) {
  start();
  type("one two  three");
  const std::vector<std::pair<Key, std::size_t>> moves{
      {named(KeyName::CtrlLeft), 9},
      {named(KeyName::CtrlLeft), 4},
      {ch(2), 0},
      {ch(2), 0},
      {named(KeyName::CtrlRight), 4},
      {ch(6), 9},
      {ch(6), 14},
      {named(KeyName::Home), 0},
      {named(KeyName::End), 14},
      {ch(11), 0},
      {ch(14), 14},
      {named(KeyName::Left), 13},
      {ch(29), 12},
      {ch(28), 13},
      {named(KeyName::Right), 14},
  };
  for (const auto& [key, position] : moves) {
    press(key);
    EXPECT_EQ(editor.position, position);
    expectCursor(5, 10 + static_cast<int>(position));
  }
  press(named(KeyName::Home));
  press(named(KeyName::Left));
  EXPECT_EQ(editor.position, 0u);
  EXPECT_EQ(editor.buffer, "one two  three");
}

TEST_F(LineEditorTest, RightAtTheEndTypesABlank) {
  start();
  type("a");
  press(named(KeyName::Right));
  EXPECT_EQ(editor.buffer, "a ");
  expectCursor(5, 12);
}

TEST_F(LineEditorTest, TabTypesBlanksToTheNextMultipleOfEight) {
  start();
  type("ab");
  press(ch(9));
  EXPECT_EQ(editor.buffer, "ab      ");
  press(ch(9));
  EXPECT_EQ(editor.buffer.size(), 16u);
  press(named(KeyName::Home));
  press(named(KeyName::Insert));
  press(ch(9));  // inserted before the text in insert mode
  EXPECT_EQ(editor.buffer.substr(0, 10), "        ab");
}

TEST_F(LineEditorTest, TheByteAfter255RingsAndIsDropped) {
  start(1, 1);
  type(std::string(255, 'x'));
  EXPECT_EQ(console.bells, 0);
  type("y");
  EXPECT_EQ(console.bells, 1);
  EXPECT_EQ(editor.buffer, std::string(255, 'x'));
  EXPECT_EQ(rowTextTrimmed(console, 4), std::string(15, 'x'));
  // Overwriting a full line still works; inserting does not.
  press(named(KeyName::Home));
  type("y");
  EXPECT_EQ(editor.buffer[0], 'y');
  press(named(KeyName::Insert));
  type("z");
  EXPECT_EQ(console.bells, 2);
  EXPECT_EQ(editor.buffer.size(), 255u);
}

TEST_F(LineEditorTest, KeysWithoutAFunction) {
  start();
  type("ab");
  for (Key key : {named(KeyName::Up), named(KeyName::Down), named(KeyName::PageUp),
                  named(KeyName::PageDown), named(KeyName::Unknown), ch(7), ch(12), ch(20)}) {
    press(key);
  }
  EXPECT_EQ(console.bells, 8);
  press(Key{KeyName::Function, 1});
  press(Key{KeyName::Function, 12});
  EXPECT_EQ(press(ch(10)), EditResult::Continue);  // Ctrl-J
  EXPECT_EQ(console.bells, 8);
  EXPECT_EQ(editor.buffer, "ab");
  EXPECT_EQ(shown(), "ab                  ");
}

TEST_F(LineEditorTest, EnterAndBreak) {
  start();
  type("abc");
  press(named(KeyName::Left));
  EXPECT_EQ(press(named(KeyName::Enter)), EditResult::Done);
  expectCursor(5, 12);                               // where the editing position was
  EXPECT_EQ(press(ch(10), true), EditResult::Done);  // a line feed of piped input
  EXPECT_EQ(press(ch(3)), EditResult::Break);
}

TEST_F(LineEditorTest, APendingWrapIsTakenFirst) {
  console.grid[3][0].code = 'q';
  start(3, 81);
  EXPECT_EQ(editor.startRow, 4);
  EXPECT_EQ(editor.startColumn, 1);
  expectCursor(4, 1);
  EXPECT_EQ(rowTextTrimmed(console, 4), "");  // the start cell was cleared
}

TEST_F(LineEditorTest, ALineThatScrollsTheScreenKeepsItsPlace) {
  console.grid[23][0].code = 'r';
  start(24, 75);
  type("abcdefghij");
  EXPECT_EQ(console.scrolls, 1);
  EXPECT_EQ(editor.startRow, 23);
  EXPECT_EQ(cellsText(console, 23, 75, 6), "abcdef");
  EXPECT_EQ(rowTextTrimmed(console, 24), "ghij");
  expectCursor(24, 5);
  // Inserting at the start redraws both rows where they are now.
  press(named(KeyName::Home));
  expectCursor(23, 75);
  press(named(KeyName::Insert));
  type("X");
  EXPECT_EQ(cellsText(console, 23, 75, 6), "Xabcde");
  EXPECT_EQ(rowTextTrimmed(console, 24), "fghij");
  press(named(KeyName::Delete));
  press(named(KeyName::Delete));
  EXPECT_EQ(cellsText(console, 23, 75, 6), "Xcdefg");
  EXPECT_EQ(rowTextTrimmed(console, 24), "hij");
  EXPECT_EQ(console.scrolls, 1);
}

TEST_F(LineEditorTest, AFullLastColumnLeavesTheWrapToTheNextByte) {
  start(5, 79);
  type("ab");
  expectCursor(5, 81);
  press(named(KeyName::Left));
  expectCursor(5, 80);
  press(named(KeyName::End));
  type("c");
  EXPECT_EQ(rowTextTrimmed(console, 6), "c");
  press(named(KeyName::Backspace));
  EXPECT_EQ(rowTextTrimmed(console, 6), "");
  expectCursor(5, 81);
}

}  // namespace
}  // namespace pellora
