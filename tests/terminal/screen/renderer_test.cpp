#include "terminal/screen/renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "charset/glyphs.h"
#include "ground/print_items.h"
#include "terminal/screen/terminal.h"
#include "vt_model.h"

namespace pellora {
namespace {

using testing::VtModel;

bool isBlank(std::uint8_t code) {
  return code == 32 || code == 0;
}

// What the user sees: a blank shows only its background.
void expectShows(const VtModel& terminal, const Console& console) {
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const Cell want = console.grid[row][column];
      const Cell got = terminal.cells[row][column];
      if (isBlank(want.code)) {
        ASSERT_EQ(got.code, 32) << "row " << row + 1 << " column " << column + 1;
        ASSERT_EQ(got.attr & 0x70, want.attr & 0x70)
            << "row " << row + 1 << " column " << column + 1;
      } else {
        ASSERT_EQ(got, want) << "row " << row + 1 << " column " << column + 1;
      }
    }
  }
  if (console.cursorShown) {
    EXPECT_TRUE(terminal.cursorVisible);
    EXPECT_EQ(terminal.row, console.cursorRow);
    EXPECT_EQ(terminal.column, std::min(console.cursorColumn, kScreenColumns));
    EXPECT_EQ(terminal.cursorShape, console.insertCursor ? 2 : 4);
  } else {
    EXPECT_FALSE(terminal.cursorVisible);
  }
}

// The cells alone, whatever the cursor.
void expectShowsText(const VtModel& terminal, Console console) {
  console.cursorShown = false;
  VtModel cellsOnly = terminal;
  cellsOnly.cursorVisible = false;
  expectShows(cellsOnly, console);
}

// At the end of the session: the cells before the cursor as the screen left them, the cells from
// the cursor on, where the shell goes on, blank in the terminal's own colours.
void expectLastScreenAboveTheCursor(const VtModel& terminal, Console console) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (row > console.cursorRow || (row == console.cursorRow && column >= console.cursorColumn)) {
        console.grid[row - 1][column - 1] = Cell{32, 0};
      }
    }
  }
  expectShowsText(terminal, console);
}

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override { terminal.feed(kTerminalStart); }

  std::string update() {
    std::string bytes = renderer.update(console);
    terminal.feed(bytes);
    return bytes;
  }

  void write(std::string_view text) {
    for (char byte : text) writeScreenByte(console, static_cast<std::uint8_t>(byte));
  }

  // A screen as the program draws one: yellow on blue, some text in bright white.
  void drawQuestionScreen() {
    setColours(console, 14, 1);
    clearScreen(console);
    ScreenSink sink(console);
    printString(sink, "Question #", Separator::Semicolon);
    printNumber(sink, 12, Separator::EndOfStatement);
    setColours(console, 15, 1);
    printString(sink, "Which is the answer?", Separator::EndOfStatement);
    setColours(console, 14, 1);
    for (char letter : std::string("ABCD")) {
      printString(sink, std::string(1, letter) + ". an answer text", Separator::EndOfStatement);
    }
  }

  Console console;
  Renderer renderer;
  VtModel terminal;
};

TEST_F(RendererTest, FirstUpdateClearsAndDrawsEverything) {
  drawQuestionScreen();
  const std::string bytes = update();
  EXPECT_NE(bytes.find("\x1b[2J"), std::string::npos);
  expectShows(terminal, console);
  EXPECT_FALSE(terminal.autowrap);
}

TEST_F(RendererTest, UnchangedScreenSendsNothing) {
  drawQuestionScreen();
  update();
  EXPECT_EQ(update(), "");
  console.cursorShown = true;
  update();
  EXPECT_EQ(update(), "");
}

TEST_F(RendererTest, OneChangedCellSendsMoveAndGlyph) {
  drawQuestionScreen();
  update();
  console.grid[9][19].code = 'x';
  EXPECT_EQ(update(), "\x1b[10;20Hx");
  console.grid[9][20].code = 'y';
  console.grid[9][22].code = 'z';
  const std::string bytes = update();
  // The cursor follows on after x; the unchanged blank between is sent again, cheaper than a
  // move.
  EXPECT_EQ(bytes, "y z");
  expectShows(terminal, console);
}

TEST_F(RendererTest, ShortestMoves) {
  update();
  struct Case {
    int row, column;
    const char* bytes;
  };
  // Each from just after the cell written before.
  const Case cases[] = {
      {1, 1, "\x1b[Hx"},       {1, 2, "x"},           {1, 10, "\x1b[7Cx"},
      {2, 1, "\r\nx"},         {4, 1, "\r\n\nx"},     {4, 2, "x"},
      {5, 80, "\x1b[5;80Hx"},  {6, 1, "\r\nx"},       {6, 80, "\x1b[78Cx"},
      {6, 3, "\r\x1b[2Cx"},    {6, 4, "x"},           {25, 80, "\x1b[25;80Hx"},
      {25, 70, "\r\x1b[69Cx"}, {25, 60, "\x1b[11Dx"}, {24, 61, "\x1b[Ax"},
      {24, 64, "  x"},         {1, 65, "\x1b[23Ax"},
  };
  for (const Case& c : cases) {
    console.grid[c.row - 1][c.column - 1].code = 'x';
    EXPECT_EQ(update(), c.bytes) << c.row << "," << c.column;
  }
  expectShows(terminal, console);
}

TEST_F(RendererTest, ControlCodesAreSentAsGlyphs) {
  for (int code = 0; code < 32; ++code)
    console.grid[0][code].code = static_cast<std::uint8_t>(code);
  console.grid[0][32].code = 127;
  const std::string bytes = update();
  EXPECT_NE(bytes.find("\u2190"), std::string::npos);  // code 27
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1b') {
      ASSERT_LT(i + 1, bytes.size());
      EXPECT_EQ(bytes[i + 1], '[') << "raw ESC at " << i;
    }
  }
  expectShows(terminal, console);  // the model fails on any stray control byte
}

TEST_F(RendererTest, ColoursMapToAnsi) {
  struct Case {
    std::uint8_t attr;
    const char* sgr;
  };
  const Case cases[] = {
      {30, "\x1b[0;93;44m"},     {31, "\x1b[0;97;44m"}, {7, "\x1b[0;37;40m"},
      {1, "\x1b[0;34;40m"},      {6, "\x1b[0;33;40m"},  {0x40, "\x1b[0;30;41m"},
      {0xCC, "\x1b[0;5;91;41m"},
  };
  for (const Case& c : cases) {
    Console screen;
    screen.grid[0][0] = Cell{'A', c.attr};
    Renderer fresh;
    screen.clearAttribute = 0x70;  // so the cell needs its own colour change
    EXPECT_NE(fresh.update(screen).find(std::string(c.sgr) + "A"), std::string::npos)
        << int(c.attr);
  }
}

TEST_F(RendererTest, ColourSentOnlyWhenItChanges) {
  setColours(console, 15, 1);
  clearScreen(console);
  write("aaaa");
  setColours(console, 14, 1);
  write("bbbb");
  const std::string bytes = update();
  EXPECT_NE(bytes.find("\x1b[0;97;44m\x1b[2J\x1b[Haaaa\x1b[0;93;44mbbbb"), std::string::npos)
      << bytes;
}

TEST_F(RendererTest, ClearUsesEraseInClearColours) {
  drawQuestionScreen();
  update();
  setColours(console, 7, 0);
  clearScreen(console);
  write("Bye");
  const std::string bytes = update();
  EXPECT_EQ(bytes, "\x1b[0;37;40m\x1b[2J\x1b[HBye");
  expectShows(terminal, console);
}

// A picture beyond the screen that stays: the clear erases the 80 x 25 cells only, in the clear's
// colours, and shows the same as the whole clear would. The first frame clears all the same.
TEST_F(RendererTest, ClearThatKeepsWhatIsBeyondTheScreen) {
  const std::string first = renderer.update(console, Renderer::Beyond::Kept);
  EXPECT_NE(first.find("\x1b[2J"), std::string::npos);
  terminal.feed(first);
  drawQuestionScreen();
  terminal.feed(renderer.update(console));
  setColours(console, 7, 1);
  clearScreen(console);
  write("Bye");
  const std::string bytes = renderer.update(console, Renderer::Beyond::Kept);
  terminal.feed(bytes);
  EXPECT_EQ(bytes.find("\x1b[2J"), std::string::npos);
  EXPECT_TRUE(bytes.starts_with("\x1b[0;37;44m\x1b[H\x1b[80X\r\n\x1b[80X")) << bytes;
  expectShows(terminal, console);
  renderer.invalidate();  // after a resize the whole terminal is cleared
  EXPECT_NE(renderer.update(console, Renderer::Beyond::Kept).find("\x1b[2J"), std::string::npos);
}

TEST_F(RendererTest, ScrollUsesTheScrollRegion) {
  clearScreen(console);
  for (int row = 1; row <= 24; ++row) write("line " + std::to_string(row) + "\r");
  moveCursor(console, 25, 1);
  write("status");
  moveCursor(console, 24, 1);
  update();
  const long before = console.scrolls;
  write("\rone\rtwo");
  const std::string bytes = update();
  EXPECT_EQ(console.scrolls - before, 2);
  EXPECT_NE(bytes.find("\x1b[1;24r"), std::string::npos);
  EXPECT_LT(bytes.size(), 60u) << bytes;
  EXPECT_EQ(terminal.scrolls, 2);
  expectShows(terminal, console);
  EXPECT_EQ(terminal.cells[24][0].code, 's');
}

TEST_F(RendererTest, ManyScrollsEraseTheArea) {
  clearScreen(console);
  moveCursor(console, 25, 1);
  write("status");
  for (int i = 0; i < 30; ++i) write("x\r");
  update();
  for (int i = 0; i < 30; ++i) write(std::to_string(i) + "\r");
  update();
  expectShows(terminal, console);
}

TEST_F(RendererTest, Bells) {
  update();
  write("\a\a");
  EXPECT_EQ(update(), "\a\a");
  EXPECT_EQ(terminal.bells, 2);
}

TEST_F(RendererTest, CursorShownAndShapedOnlyOnChange) {
  update();
  moveCursor(console, 3, 7);
  console.cursorShown = true;
  EXPECT_EQ(update(), "\x1b[3;7H\x1b[4 q\x1b[?25h");
  console.insertCursor = true;
  EXPECT_EQ(update(), "\x1b[2 q");
  console.cursorShown = false;
  EXPECT_EQ(update(), "\x1b[?25l");
  console.cursorShown = true;
  EXPECT_EQ(update(), "\x1b[?25h");
  expectShows(terminal, console);
}

TEST_F(RendererTest, PendingWrapShowsCursorOnColumn80) {
  update();
  moveCursor(console, 25, 80);
  write("z");
  console.cursorShown = true;
  update();
  EXPECT_EQ(console.cursorColumn, 81);
  EXPECT_EQ(console.scrolls, 0);
  expectShows(terminal, console);
}

TEST_F(RendererTest, InvalidateRedrawsEverything) {
  drawQuestionScreen();
  update();
  terminal = VtModel();  // the terminal lost what it showed
  terminal.feed(kTerminalStart);
  renderer.invalidate();
  const std::string bytes = update();
  EXPECT_NE(bytes.find("\x1b[2J"), std::string::npos);
  expectShows(terminal, console);
}

// The last frame leaves the cursor at the console's cursor, and the session's restore keeps it
// there while it gives the terminal back.
TEST_F(RendererTest, FinalUpdateAndRestoreLeaveTheCursorBelowTheLastScreen) {
  drawQuestionScreen();
  update();
  terminal.feed(renderer.finalUpdate(console));
  terminal.feed(kTerminalRestore);
  EXPECT_TRUE(terminal.autowrap);
  EXPECT_TRUE(terminal.cursorVisible);
  EXPECT_EQ(terminal.cursorShape, 0);
  EXPECT_EQ(terminal.attr, 7);
  EXPECT_EQ(terminal.top, 1);
  EXPECT_EQ(terminal.bottom, 25);
  EXPECT_EQ(terminal.row, console.cursorRow);
  EXPECT_EQ(terminal.column, console.cursorColumn);
  expectLastScreenAboveTheCursor(terminal, console);
  EXPECT_EQ(kTerminalRestore.rfind("\x1b[0m", 0), 0u);
}

// The screen cleared in blue at the end (the main menu's way out): everything is in the
// terminal's own colours again, so that what the shell writes next is too.
TEST_F(RendererTest, RestoreAfterAClearInBlueLeavesTheTerminalsOwnColours) {
  drawQuestionScreen();
  update();
  clearScreen(console);
  terminal.feed(renderer.finalUpdate(console));
  terminal.feed(kTerminalRestore);
  expectLastScreenAboveTheCursor(terminal, console);
  terminal.feed("$ ");
  EXPECT_EQ(terminal.attr, 7) << "the shell's prompt in the terminal's own colours";
}

// Bytes near the least possible: text, one move per run, a colour change per attribute change.
TEST_F(RendererTest, FullScreenOfTextCostsLittleMoreThanTheText) {
  setColours(console, 14, 1);
  clearScreen(console);
  ScreenSink sink(console);
  std::size_t text = 0;
  for (int row = 1; row <= 24; ++row) {
    const std::string line(70, static_cast<char>('a' + row % 26));
    printString(sink, line, row == 24 ? Separator::Semicolon : Separator::EndOfStatement);
    text += line.size();
  }
  const std::size_t bytes = update().size();
  EXPECT_LT(bytes, text + 24 * 6 + 30);
}

// Any sequence of screen operations ends up on the terminal as it is in the grid.
TEST_F(RendererTest, RandomOperationsAlwaysShowTheGrid) {
  std::mt19937 random(20240611);
  auto pick = [&random](int n) { return static_cast<int>(random() % n); };
  for (int round = 0; round < 300; ++round) {
    const int operations = pick(40);
    for (int i = 0; i < operations; ++i) {
      switch (pick(12)) {
        case 0:
          setColours(console, pick(32), pick(16));
          break;
        case 1:
          moveCursor(console, 1 + pick(25), 1 + pick(80));
          break;
        case 2:
          if (pick(10) == 0) clearScreen(console);
          break;
        case 3:
          screenLineEnd(console);
          break;
        case 4:
          console.cursorShown = !console.cursorShown;
          console.insertCursor = pick(2) == 1;
          break;
        case 5:
          writeScreenByte(console, static_cast<std::uint8_t>(pick(256)));
          break;
        default:
          write(std::string(pick(30), static_cast<char>('A' + pick(26))));
      }
    }
    if (pick(50) == 0) renderer.invalidate();
    update();
    ASSERT_NO_FATAL_FAILURE(expectShows(terminal, console)) << "round " << round;
  }
}

TEST(Renderer, UnderAsciiNoCellSendsAByteAbove127) {
  Console console;
  for (int code = 0; code < 256; ++code) {
    console.grid[code / 80][code % 80] = Cell{static_cast<std::uint8_t>(code), 7};
  }
  const GlyphTable ascii = GlyphTable::forCodeset("ANSI_X3.4-1968");
  Renderer renderer(ascii);
  const std::string bytes = renderer.update(console);
  for (const char byte : bytes) ASSERT_LT(static_cast<unsigned char>(byte), 0x80);
  EXPECT_NE(bytes.find("CueaaaaceeeiiiAA"), std::string::npos);
}

}  // namespace
}  // namespace pellora
