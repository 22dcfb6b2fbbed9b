// The main menu, in-process: its grid cell for cell, a bad line, and the ways out.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/case_names.h"
#include "support/program_run.h"

namespace pellora {
namespace {

using testing::ProgramScript;
using testing::runScripted;
using testing::screenText;
using testing::TempDir;

constexpr std::uint8_t kYellowOnBlue = 30;
constexpr std::uint8_t kWhiteOnBlue = 31;

// A blank screen in `attr` with texts put at their places.
struct ExpectedScreen {
  explicit ExpectedScreen(std::uint8_t attr) {
    for (auto& row : console.grid) row.fill(Cell{32, attr});
  }
  void put(int row, int column, std::string_view text, std::uint8_t attr) {
    for (char c : text) {
      console.grid[row - 1][column - 1] = Cell{static_cast<std::uint8_t>(c), attr};
      ++column;
    }
  }
  Console console;
};

Console firstMenu(const ProgramScript& script) {
  TempDir dir;
  const auto result = runScripted(dir.path(), script);
  EXPECT_EQ(result.status, 0);
  EXPECT_FALSE(result.keyWaits.empty());
  return result.keyWaits.empty() ? Console{} : result.keyWaits.front();
}

TEST(MainMenu, IsDrawnCellForCell) {
  ExpectedScreen expected(kYellowOnBlue);
  // Column advances write their blanks in the colours of the moment.
  expected.put(1, 1, std::string(29, ' ') + "Pellora Version " PELLORA_VERSION, kYellowOnBlue);
  expected.put(2, 1,
               std::string(8, ' ') + "Amateur Radio FCC License Preparation for Elements 2, 3 & 4 ",
               kYellowOnBlue);
  const std::string pad(14, ' ');
  const std::pair<int, std::string_view> rows[] = {
      {5, "Options"},
      {7, "1) Practice every element 2 question"},
      {8, "2) Take an element 2 practice exam"},
      {9, "3) Print an element 2 practice exam to Printer or File"},
      {11, "4) Practice every element 3 question"},
      {12, "5) Take an element 3 practice exam"},
      {13, "6) Print an element 3 practice exam to Printer or File"},
      {15, "7) Practice every element 4 question"},
      {16, "8) Take an element 4 practice exam"},
      {17, "9) Print an element 4 practice exam to Printer or File"},
      {18, "0) Exit program"},
      {20, "Enter your option "},
  };
  for (const auto& [row, text] : rows) expected.put(row, 1, pad + std::string(text), kWhiteOnBlue);
  expected.put(22, 1, "  If you find this program has helped you get an Amateur Radio License,",
               kYellowOnBlue);
  // The prompt comes after the colours went back to yellow: "? " at columns 32-33.
  expected.put(20, 32, "? ", kYellowOnBlue);

  const Console menu = firstMenu({.keys = "0\r"});
  // Row 3 and row 23 hold texts of our choosing: check they start where they must and fit.
  expected.console.grid[2] = menu.grid[2];
  expected.console.grid[22] = menu.grid[22];
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell want = expected.console.grid[row - 1][column - 1];
      const Cell got = menu.grid[row - 1][column - 1];
      EXPECT_EQ(got, want) << "row " << row << " column " << column << ": got '"
                           << static_cast<char>(got.code) << "'/" << int(got.attr);
    }
  }
  const std::string text = screenText(menu);
  EXPECT_EQ(testing::rowText(menu, 3).substr(0, 19), std::string(19, ' '));
  EXPECT_NE(testing::rowText(menu, 3)[19], ' ');
  EXPECT_EQ(testing::rowText(menu, 23).substr(0, 24), "  Please donate $2 to:  ");
  EXPECT_NE(testing::rowText(menu, 23)[24], ' ');
  EXPECT_EQ(menu.cursorRow, 20);
  EXPECT_EQ(menu.cursorColumn, 34);
  EXPECT_TRUE(menu.cursorShown);
}

TEST(MainMenu, ABadLineIsRedoneTwoRowsBelow) {
  TempDir dir;
  const auto result = runScripted(dir.path(), {.keys = "abc\r0\r", .keyChunk = 1});
  // One wait per key: the fifth is the wait for the line after the bad one.
  ASSERT_EQ(result.keyWaits.size(), 6u);
  const Console& again = result.keyWaits[4];
  EXPECT_EQ(testing::rowText(again, 22).substr(0, 16), "Redo from starth");
  EXPECT_EQ(testing::rowText(again, 23).substr(0, 3), "? P");
  EXPECT_EQ(again.cursorRow, 23);
  EXPECT_EQ(again.cursorColumn, 3);
}

// Every number that is not an option, and an empty line, clears the screen and ends.
class MainMenuEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(MainMenuEnd, ClearsTheScreenAndEndsWithStatusZero) {
  TempDir dir;
  const auto result = runScripted(dir.path(), {.keys = std::string(GetParam()) + "\r"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(screenText(result.finalScreen), std::string(24, '\n'));
  EXPECT_EQ(result.finalScreen.grid[0][0], (Cell{32, kYellowOnBlue}));
  EXPECT_EQ(result.standardOutput, "");
}

INSTANTIATE_TEST_SUITE_P(NotAnOption, MainMenuEnd,
                         ::testing::Values("0", "", "10", "-1", "1.5", "  0  ", "&H0"),
                         testing::namedByText());

// Options that compare equal to a number select it: " 3" and "3.0" are option 3.
class MainMenuChoice : public ::testing::TestWithParam<const char*> {};

TEST_P(MainMenuChoice, SelectsThePrintMenu) {
  TempDir dir;
  dir.write("tech.txt", "");
  const auto result =
      runScripted(dir.path(), {.keys = std::string(GetParam()) + "\r4\r0\r", .keyChunk = 1});
  bool printMenuShown = false;
  for (const Console& wait : result.keyWaits) {
    if (screenText(wait).find("4) Return to Main Menu") != std::string::npos) printMenuShown = true;
  }
  EXPECT_TRUE(printMenuShown);
}

INSTANTIATE_TEST_SUITE_P(EqualToThree, MainMenuChoice, ::testing::Values("3", " 3", "3.0", "3!"),
                         testing::namedByText());

}  // namespace
}  // namespace pellora
