#include "terminal/screen/screen.h"

#include <gtest/gtest.h>

#include "ground/run_error.h"
#include "support/grid_text.h"

namespace pellora {
namespace {

using testing::rowTextTrimmed;

struct Position {
  int row, column;
};

void place(Console& console, Position at) {
  console.cursorRow = at.row;
  console.cursorColumn = at.column;
}

TEST(ScreenOutput, CursorControlCodes) {
  struct Case {
    std::uint8_t code;
    Position from, to;
  };
  const Case cases[] = {
      {7, {5, 5}, {5, 5}},    {9, {1, 1}, {1, 9}},      {9, {1, 8}, {1, 9}},  {9, {1, 9}, {1, 17}},
      {9, {1, 74}, {1, 81}},  {9, {1, 81}, {2, 9}},     {10, {3, 7}, {4, 1}}, {13, {3, 81}, {4, 1}},
      {10, {25, 4}, {24, 1}}, {11, {9, 9}, {1, 1}},     {12, {9, 9}, {1, 1}}, {28, {3, 5}, {3, 6}},
      {28, {3, 80}, {4, 1}},  {28, {24, 80}, {24, 80}}, {29, {3, 5}, {3, 4}}, {29, {3, 1}, {2, 80}},
      {29, {1, 1}, {1, 1}},   {30, {3, 5}, {2, 5}},     {30, {1, 5}, {1, 5}}, {31, {3, 5}, {4, 5}},
      {31, {24, 5}, {24, 5}},
  };
  for (const Case& c : cases) {
    Console console;
    place(console, c.from);
    writeScreenByte(console, c.code);
    EXPECT_EQ(console.cursorRow, c.to.row) << int(c.code) << " from " << c.from.column;
    EXPECT_EQ(console.cursorColumn, c.to.column) << int(c.code) << " from " << c.from.column;
  }
}

TEST(ScreenOutput, BellCountsAndDrawsNothing) {
  Console console;
  writeScreenByte(console, 7);
  EXPECT_EQ(console.bells, 1);
  EXPECT_EQ(rowTextTrimmed(console, 1), "");
}

TEST(ScreenOutput, TabWritesBlanksInCurrentAttribute) {
  Console console;
  console.grid[0][3].code = 'x';
  place(console, {1, 3});
  console.attribute = 30;
  writeScreenByte(console, 9);
  EXPECT_EQ(console.grid[0][3], (Cell{32, 30}));
  EXPECT_EQ(console.grid[0][7], (Cell{32, 30}));
}

TEST(ScreenOutput, OtherCodesAreDrawnAsCharacters) {
  for (int code : {0, 1, 6, 8, 14, 26, 27, 127, 128, 255}) {
    Console console;
    console.attribute = 31;
    writeScreenByte(console, static_cast<std::uint8_t>(code));
    EXPECT_EQ(console.grid[0][0], (Cell{static_cast<std::uint8_t>(code), 31})) << code;
    EXPECT_EQ(console.cursorColumn, 2) << code;
  }
}

TEST(ScreenOutput, WrapPendingAfterColumnEighty) {
  Console console;
  place(console, {2, 80});
  writeScreenByte(console, 'a');
  EXPECT_EQ(console.cursorColumn, 81);
  EXPECT_EQ(console.cursorRow, 2);
  writeScreenByte(console, 'b');
  EXPECT_EQ(console.grid[2][0].code, 'b');
  EXPECT_EQ(console.cursorRow, 3);
  EXPECT_EQ(console.cursorColumn, 2);
}

TEST(ScreenOutput, LineEndBlanksNothing) {
  Console console;
  console.grid[1][5].code = 'k';
  screenLineEnd(console);
  EXPECT_EQ(console.grid[1][5].code, 'k');
}

class Scrolling : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int row = 1; row <= kScreenRows; ++row) {
      console.grid[row - 1][0].code = static_cast<std::uint8_t>('A' + row - 1);
    }
    console.attribute = 30;
  }
  Console console;
};

TEST_F(Scrolling, LineEndOnRow24ScrollsRowsOneTo24) {
  place(console, {24, 10});
  screenLineEnd(console);
  EXPECT_EQ(console.scrolls, 1);
  EXPECT_EQ(rowTextTrimmed(console, 1), "B");
  EXPECT_EQ(rowTextTrimmed(console, 23), "X");
  EXPECT_EQ(rowTextTrimmed(console, 24), "");
  EXPECT_EQ(console.grid[23][0], (Cell{32, 30}));
  EXPECT_EQ(rowTextTrimmed(console, 25), "Y");
  EXPECT_EQ(console.grid[24][0].attr, kStartAttribute);
  EXPECT_EQ(console.cursorRow, 24);
  EXPECT_EQ(console.cursorColumn, 1);
}

TEST_F(Scrolling, LineEndOnRow25CountsAsRow24) {
  place(console, {25, 10});
  writeScreenByte(console, 13);
  EXPECT_EQ(console.scrolls, 1);
  EXPECT_EQ(rowTextTrimmed(console, 23), "X");
  EXPECT_EQ(rowTextTrimmed(console, 25), "Y");
  EXPECT_EQ(console.cursorRow, 24);
}

TEST_F(Scrolling, WritingColumn80OfRow25KeepsRow25) {
  place(console, {25, 80});
  writeScreenByte(console, 'z');
  EXPECT_EQ(console.scrolls, 0);
  EXPECT_EQ(console.grid[24][79].code, 'z');
  EXPECT_EQ(console.cursorColumn, 81);
}

TEST_F(Scrolling, NoScrollAboveRow24) {
  place(console, {23, 10});
  screenLineEnd(console);
  EXPECT_EQ(console.scrolls, 0);
  EXPECT_EQ(console.cursorRow, 24);
}

TEST(ScreenOperations, ClearScreenUsesCurrentAttribute) {
  Console console;
  console.grid[24][79].code = 'q';
  setColours(console, 14, 1);
  place(console, {7, 7});
  clearScreen(console);
  for (const auto& row : console.grid) {
    for (const Cell& cell : row) ASSERT_EQ(cell, (Cell{32, 30}));
  }
  EXPECT_EQ(console.cursorRow, 1);
  EXPECT_EQ(console.cursorColumn, 1);
  EXPECT_EQ(console.clears, 1);
  EXPECT_EQ(console.clearAttribute, 30);
  EXPECT_EQ(console.attribute, 30);
}

TEST(ScreenOperations, SetColoursAttribute) {
  struct Case {
    int foreground, background, attribute;
  };
  const Case cases[] = {{14, 1, 30},  {15, 1, 31},  {7, 0, 7},    {0, 15, 112},
                        {16, 0, 128}, {31, 7, 255}, {30, 9, 0x9E}};
  for (const Case& c : cases) {
    Console console;
    console.grid[0][0].attr = 99;
    setColours(console, c.foreground, c.background);
    EXPECT_EQ(console.attribute, c.attribute) << c.foreground << "," << c.background;
    EXPECT_EQ(console.grid[0][0].attr, 99);
  }
}

TEST(ScreenOperations, OutOfRangeIsIllegalFunctionCall) {
  struct Case {
    bool colours;
    int a, b;
  };
  const Case cases[] = {{true, -1, 0}, {true, 32, 0},  {true, 0, -1},
                        {true, 0, 16}, {false, 0, 1},  {false, 26, 1},
                        {false, 1, 0}, {false, 1, 81}, {false, -1, -1}};
  for (const Case& c : cases) {
    Console console;
    try {
      if (c.colours) {
        setColours(console, c.a, c.b);
      } else {
        moveCursor(console, c.a, c.b);
      }
      ADD_FAILURE() << "no error for " << c.a << "," << c.b;
    } catch (const RunError& error) {
      EXPECT_EQ(error.kind, ErrorKind::IllegalFunctionCall);
    }
    EXPECT_EQ(console.attribute, kStartAttribute);
    EXPECT_EQ(console.cursorRow, 1);
  }
}

TEST(ScreenOperations, MoveCursorDropsPendingWrap) {
  Console console;
  place(console, {3, 81});
  moveCursor(console, 25, 80);
  EXPECT_EQ(console.cursorRow, 25);
  EXPECT_EQ(console.cursorColumn, 80);
  ScreenSink sink(console);
  EXPECT_EQ(sink.column(), 79);
  moveCursor(console, 1, 1);
  EXPECT_EQ(sink.column(), 0);
}

}  // namespace
}  // namespace pellora
