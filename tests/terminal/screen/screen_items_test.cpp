// The print items on the screen: the fit rule, the zones and the column advance on 80 columns.

#include <gtest/gtest.h>

#include <string>

#include "ground/number_text.h"
#include "ground/print_items.h"
#include "support/grid_text.h"
#include "terminal/screen/screen.h"

namespace pellora {
namespace {

using testing::rowTextTrimmed;

class ScreenItems : public ::testing::Test {
 protected:
  Console console;
  ScreenSink sink{console};
};

TEST_F(ScreenItems, EightyByteItemLeavesWrapPending) {
  const std::string full(80, 'a');
  printString(sink, full, Separator::EndOfStatement);
  printString(sink, "next", Separator::EndOfStatement);
  EXPECT_EQ(rowTextTrimmed(console, 1), full);
  EXPECT_EQ(rowTextTrimmed(console, 2), "next");
  EXPECT_EQ(console.cursorRow, 3);
}

TEST_F(ScreenItems, EightyByteItemThenSemicolonItemGoesToNextRow) {
  printString(sink, std::string(80, 'a'), Separator::Semicolon);
  EXPECT_EQ(console.cursorColumn, 81);
  EXPECT_EQ(sink.column(), 80);
  printString(sink, "b", Separator::EndOfStatement);
  EXPECT_EQ(rowTextTrimmed(console, 2), "b");
}

TEST_F(ScreenItems, NinetyByteItemWrapsOntoNextRow) {
  const std::string text = std::string(80, 'a') + std::string(10, 'b');
  printString(sink, text, Separator::EndOfStatement);
  EXPECT_EQ(rowTextTrimmed(console, 1), std::string(80, 'a'));
  EXPECT_EQ(rowTextTrimmed(console, 2), std::string(10, 'b'));
  EXPECT_EQ(console.cursorRow, 3);
}

TEST_F(ScreenItems, FitRuleAfterAdvanceToColumnFour) {
  advanceToColumn(sink, 4);
  printString(sink, std::string(78, 'x'), Separator::EndOfStatement);
  EXPECT_EQ(console.grid[0][2].code, 32);
  EXPECT_EQ(rowTextTrimmed(console, 1), "");
  EXPECT_EQ(rowTextTrimmed(console, 2), std::string(78, 'x'));

  advanceToColumn(sink, 4);
  printString(sink, std::string(77, 'y'), Separator::Semicolon);
  EXPECT_EQ(rowTextTrimmed(console, 3), "   " + std::string(77, 'y'));
  EXPECT_EQ(console.cursorColumn, 81);
}

TEST_F(ScreenItems, QuestionNumberFitsUpTo999) {
  struct Case {
    float number;
    int row, column;  // where the number item starts
  };
  for (Case c : {Case{999, 1, 76}, Case{1000, 2, 1}}) {
    Console fresh;
    ScreenSink screen(fresh);
    advanceToColumn(screen, 66);
    printString(screen, "Question #", Separator::Semicolon);
    printNumber(screen, c.number, Separator::EndOfStatement);
    EXPECT_EQ(rowTextTrimmed(fresh, 1).substr(65, 10), "Question #") << c.number;
    const std::string row = rowTextTrimmed(fresh, c.row);
    EXPECT_EQ(row.substr(c.column - 1), numberText(c.number)) << c.number;
  }
}

TEST_F(ScreenItems, ElevenIdsFitOnARow) {
  for (int i = 0; i < 12; ++i) {
    printString(sink, "T1A0" + std::to_string(i % 10), Separator::Semicolon);
    printString(sink, "  ", Separator::Semicolon);
  }
  EXPECT_EQ(rowTextTrimmed(console, 1).size(), 75u);  // 11 ids and their gaps, the last gap trimmed
  EXPECT_EQ(rowTextTrimmed(console, 2), "T1A01");
}

TEST_F(ScreenItems, CommaMovesToNextZone) {
  printString(sink, "Total Questions :", Separator::Semicolon);
  printNumber(sink, 35, Separator::Comma);
  printString(sink, "Total Wrong Answers", Separator::EndOfStatement);
  EXPECT_EQ(rowTextTrimmed(console, 1), "Total Questions : 35        Total Wrong Answers");
  EXPECT_EQ(rowTextTrimmed(console, 1).find("Total Wrong"), 28u);  // column 29
}

TEST_F(ScreenItems, CommaAtColumnFiftySevenOrLaterEndsLine) {
  struct Case {
    int startColumn;
    int row, column;  // where the cursor ends
  };
  for (Case c : {Case{56, 1, 57}, Case{57, 2, 1}, Case{70, 2, 1}, Case{1, 1, 15}}) {
    Console fresh;
    ScreenSink screen(fresh);
    advanceToColumn(screen, static_cast<std::int16_t>(c.startColumn));
    printString(screen, "", Separator::Comma);
    EXPECT_EQ(fresh.cursorRow, c.row) << c.startColumn;
    EXPECT_EQ(fresh.cursorColumn, c.column) << c.startColumn;
  }
}

TEST_F(ScreenItems, AdvanceToColumn) {
  struct Case {
    int from;    // column the sink stands in
    int target;  // advanceToColumn argument
    int row, column;
  };
  const Case cases[] = {
      {10, 10, 1, 10},  // already there: nothing written
      {10, 5, 2, 5},    // left of it: line ended first
      {10, 0, 2, 1},   {10, 1, 2, 1}, {1, 0, 1, 1},   {1, 1, 1, 1},   {1, 81, 1, 1},
      {10, 81, 2, 1},  {1, -5, 1, 1}, {1, 80, 1, 80}, {1, 161, 1, 1}, {1, 85, 1, 5},
  };
  for (const Case& c : cases) {
    Console fresh;
    ScreenSink screen(fresh);
    printString(screen, std::string(c.from - 1, 'z'), Separator::Semicolon);
    advanceToColumn(screen, static_cast<std::int16_t>(c.target));
    EXPECT_EQ(fresh.cursorRow, c.row) << c.from << " -> " << c.target;
    EXPECT_EQ(fresh.cursorColumn, c.column) << c.from << " -> " << c.target;
  }
}

TEST_F(ScreenItems, AdvanceToSameColumnWritesNothing) {
  printString(sink, "abc", Separator::Semicolon);
  console.grid[0][3].code = '#';
  advanceToColumn(sink, 4);
  EXPECT_EQ(console.grid[0][3].code, '#');
}

TEST_F(ScreenItems, NumberItemTrailingBlankCountsInFitRule) {
  advanceToColumn(sink, 78);
  printNumber(sink, 5, Separator::Semicolon);
  EXPECT_EQ(rowTextTrimmed(console, 1).substr(77), " 5");
  EXPECT_EQ(console.cursorColumn, 81);

  Console fresh;
  ScreenSink screen(fresh);
  advanceToColumn(screen, 79);
  printNumber(screen, 5, Separator::Semicolon);
  EXPECT_EQ(rowTextTrimmed(fresh, 1), "");
  EXPECT_EQ(rowTextTrimmed(fresh, 2), " 5");
}

TEST_F(ScreenItems, BlanksTakeCurrentAttribute) {
  setColours(console, 14, 1);
  clearScreen(console);
  advanceToColumn(sink, 5);
  printString(sink, "Hi", Separator::EndOfStatement);
  EXPECT_EQ(console.grid[0][0].attr, 30);
  EXPECT_EQ(console.grid[0][4].attr, 30);
  EXPECT_EQ(console.grid[24][79].attr, 30);
}

}  // namespace
}  // namespace pellora
