#include "terminal/screen/screen.h"

#include <algorithm>

#include "ground/run_error.h"

namespace pellora {
namespace {

// Draws one code as a character at the cursor; a pending wrap is taken first.
void drawCharacter(Console& console, std::uint8_t code) {
  if (console.cursorColumn > kScreenColumns) screenLineEnd(console);
  console.grid[console.cursorRow - 1][console.cursorColumn - 1] = Cell{code, console.attribute};
  ++console.cursorColumn;
}

void scrollUp(Console& console) {
  std::copy(console.grid.begin() + 1, console.grid.begin() + kScrollingRows, console.grid.begin());
  console.grid[kScrollingRows - 1].fill(Cell{32, console.attribute});
  ++console.scrolls;
}

void tab(Console& console) {
  do {
    drawCharacter(console, 32);
  } while ((console.cursorColumn - 1) % 8 != 0);
}

// Column 81 (wrap pending) counts as being past column 80 for the cursor moves.
void cursorRight(Console& console) {
  if (console.cursorColumn < kScreenColumns) {
    ++console.cursorColumn;
  } else if (console.cursorRow < kScrollingRows) {
    ++console.cursorRow;
    console.cursorColumn = 1;
  }
}

void cursorLeft(Console& console) {
  if (console.cursorColumn > 1) {
    --console.cursorColumn;
  } else if (console.cursorRow > 1) {
    --console.cursorRow;
    console.cursorColumn = kScreenColumns;
  }
}

void cursorUp(Console& console) {
  if (console.cursorRow > 1) --console.cursorRow;
}

void cursorDown(Console& console) {
  if (console.cursorRow < kScrollingRows) ++console.cursorRow;
}

void home(Console& console) {
  console.cursorRow = 1;
  console.cursorColumn = 1;
}

void bell(Console& console) {
  ++console.bells;
}

using ControlAction = void (*)(Console&);

struct ControlCode {
  std::uint8_t code;
  ControlAction action;
};

// The codes that act instead of being drawn; every other code is a character.
constexpr ControlCode kControlCodes[] = {
    {7, bell},           {9, tab},          {10, screenLineEnd}, {11, home},     {12, clearScreen},
    {13, screenLineEnd}, {28, cursorRight}, {29, cursorLeft},    {30, cursorUp}, {31, cursorDown},
};

}  // namespace

void writeScreenByte(Console& console, std::uint8_t code) {
  for (const ControlCode& control : kControlCodes) {
    if (control.code == code) {
      control.action(console);
      return;
    }
  }
  drawCharacter(console, code);
}

void screenLineEnd(Console& console) {
  console.cursorColumn = 1;
  if (console.cursorRow == kScreenRows) console.cursorRow = kScrollingRows;
  if (console.cursorRow == kScrollingRows) {
    scrollUp(console);
  } else {
    ++console.cursorRow;
  }
}

void clearScreen(Console& console) {
  for (auto& row : console.grid) row.fill(Cell{32, console.attribute});
  home(console);
  ++console.clears;
  console.clearAttribute = console.attribute;
}

void setColours(Console& console, int foreground, int background, std::source_location where) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15) {
    raise(ErrorKind::IllegalFunctionCall, where);
  }
  int attribute = (background % 8) * 16 + foreground % 16;
  if (foreground >= 16) attribute += 128;
  console.attribute = static_cast<std::uint8_t>(attribute);
}

void moveCursor(Console& console, int row, int column, std::source_location where) {
  if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) {
    raise(ErrorKind::IllegalFunctionCall, where);
  }
  console.cursorRow = row;
  console.cursorColumn = column;
}

std::uint8_t ScreenSink::column() const {
  return static_cast<std::uint8_t>(console_.cursorColumn - 1);
}

}  // namespace pellora
