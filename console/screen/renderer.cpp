#include "console/screen/renderer.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace pellora {
namespace {

constexpr std::string_view kCsi = "\x1b[";
constexpr int kUnderlineCursor = 4;
constexpr int kBlockCursor = 2;

// The PC orders its colour bits blue-green-red, ANSI red-green-blue.
int ansiColour(int pc) {
  return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2);
}

// A full reset before the colours, so nothing of an earlier state can leak into the cell.
std::string sgr(std::uint8_t attr) {
  std::string text(kCsi);
  text += "0;";
  if (attr & 0x80) text += "5;";
  text += std::to_string(((attr & 0x08) ? 90 : 30) + ansiColour(attr & 7));
  text += ';';
  text += std::to_string(40 + ansiColour((attr >> 4) & 7));
  text += 'm';
  return text;
}

std::string cursorPosition(int row, int column) {
  std::string text(kCsi);
  if (row != 1 || column != 1) text += std::to_string(row);
  if (column != 1) text += ";" + std::to_string(column);
  text += 'H';
  return text;
}

// A relative move by `count` with the final byte `direction` (A up, B down, C right, D left).
std::string relativeMove(int count, char direction) {
  std::string text(kCsi);
  if (count != 1) text += std::to_string(count);
  text += direction;
  return text;
}

bool isBlank(std::uint8_t code) {
  return code == 32 || code == 0;
}

// Blanks show only their background: one in another foreground or blinking looks the same.
bool looksSame(Cell a, Cell b) {
  if (a == b) return true;
  return isBlank(a.code) && isBlank(b.code) && (a.attr & 0x70) == (b.attr & 0x70);
}

}  // namespace

void Renderer::invalidate() {
  valid_ = false;
  attr_ = -1;
  row_ = column_ = -1;
  // After a stop and continue the terminal may have been reset in between: take nothing for
  // granted.
  cursorVisible_ = -1;
  cursorShape_ = -1;
}

std::string Renderer::update(const Console& console) {
  std::string out;
  // Hidden before drawing, so the cursor is not seen running over the screen.
  if (!console.cursorShown && cursorVisible_ != 0) {
    out += "\x1b[?25l";
    cursorVisible_ = 0;
  }
  if (!valid_ || console.clears != clears_) {
    // The terminal clears in the background colour in force: set the clear's colours first.
    clearAll(out, console.clearAttribute);
    valid_ = true;
  } else if (console.scrolls != scrolls_) {
    scrollRegion(out, console, console.scrolls - scrolls_);
  }
  clears_ = console.clears;
  scrolls_ = console.scrolls;
  drawChanges(out, console);
  for (; bells_ < console.bells; ++bells_) out += '\a';
  bells_ = console.bells;
  updateCursor(out, console);
  return out;
}

std::string Renderer::finalUpdate(const Console& console) {
  std::string out = update(console);
  moveTo(out, console.cursorRow, std::min(console.cursorColumn, kScreenColumns));
  return out;
}

void Renderer::clearAll(std::string& out, std::uint8_t attr) {
  setAttribute(out, attr);
  out += "\x1b[2J";
  for (auto& row : shown_) row.fill(Cell{32, attr});
}

// Moves rows 1-24 up on the terminal too, leaving row 25 in place, and blanks the rows that
// come in; the diff then only has to draw what is new.
void Renderer::scrollRegion(std::string& out, const Console& console, long count) {
  const std::uint8_t blankAttr = console.grid[kScrollingRows - 1][kScreenColumns - 1].attr;
  setAttribute(out, blankAttr);
  if (count >= kScrollingRows) {
    // Everything in the area has gone: erase it from its start to the end of row 24.
    moveTo(out, kScrollingRows, kScreenColumns);
    out += "\x1b[1J";
    for (int row = 0; row < kScrollingRows; ++row) shown_[row].fill(Cell{32, blankAttr});
    return;
  }
  const int lines = static_cast<int>(count);
  out += "\x1b[1;24r\x1b[24H";
  out.append(lines, '\n');
  out += "\x1b[2K";
  for (int i = 1; i < lines; ++i) out += "\x1b[A\x1b[2K";
  out += "\x1b[r";
  // Setting the scroll region homes the cursor on most terminals; do not rely on it.
  row_ = column_ = -1;
  std::copy(shown_.begin() + lines, shown_.begin() + kScrollingRows, shown_.begin());
  for (int row = kScrollingRows - lines; row < kScrollingRows; ++row) {
    shown_[row].fill(Cell{32, blankAttr});
  }
}

void Renderer::drawChanges(std::string& out, const Console& console) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell wanted = console.grid[row - 1][column - 1];
      if (looksSame(wanted, shown_[row - 1][column - 1])) continue;
      moveTo(out, row, column);
      sendCell(out, row, column, wanted);
    }
  }
}

void Renderer::updateCursor(std::string& out, const Console& console) {
  if (!console.cursorShown) return;
  // While a wrap is pending the cursor stays on column 80.
  moveTo(out, console.cursorRow, std::min(console.cursorColumn, kScreenColumns));
  const int shape = console.insertCursor ? kBlockCursor : kUnderlineCursor;
  if (shape != cursorShape_) {
    out += kCsi;
    out += std::to_string(shape) + " q";
    cursorShape_ = shape;
  }
  if (cursorVisible_ != 1) {
    out += "\x1b[?25h";
    cursorVisible_ = 1;
  }
}

void Renderer::setAttribute(std::string& out, std::uint8_t attr) {
  if (attr_ == attr) return;
  out += sgr(attr);
  attr_ = attr;
}

void Renderer::sendCell(std::string& out, int row, int column, Cell cell) {
  // A blank needs only the right background; keep the colours in force when they give it.
  if (isBlank(cell.code) && attr_ >= 0 && looksSame(cell, Cell{32, std::uint8_t(attr_)})) {
    cell.attr = static_cast<std::uint8_t>(attr_);
  }
  setAttribute(out, cell.attr);
  out += glyphs_[cell.code];
  shown_[row - 1][column - 1] = cell;
  // Autowrap is off, so after column 80 the cursor stays there; where exactly is the
  // terminal's business, so take it as unknown.
  column_ = column < kScreenColumns ? column + 1 : -1;
  row_ = row;
}

// The cells from `from` up to `to` of a row as the terminal shows them, when sending them again
// in the colours in force changes nothing; moving over them that way can be the shortest move.
std::optional<std::string> Renderer::cellsAgain(int row, int from, int to) const {
  if (attr_ < 0) return std::nullopt;
  std::string text;
  for (int column = from; column < to; ++column) {
    const Cell cell = shown_[row - 1][column - 1];
    if (!looksSame(Cell{cell.code, static_cast<std::uint8_t>(attr_)}, cell)) return std::nullopt;
    text += glyphs_[cell.code];
  }
  return text;
}

// The shortest way to the cell: absolute, relative, or over the cells between again.
void Renderer::moveTo(std::string& out, int row, int column) {
  if (row == row_ && column == column_) return;
  std::string best = cursorPosition(row, column);
  auto consider = [&best](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  if (row == row_) {
    std::string fromStart = "\r";
    if (column > 1) fromStart += relativeMove(column - 1, 'C');
    consider(fromStart);
  } else if (row_ > 0 && row > row_ && row - row_ <= 3) {
    // Line feeds never reach the bottom margin here, so they cannot scroll.
    std::string down = "\r" + std::string(row - row_, '\n');
    if (column > 1) down += relativeMove(column - 1, 'C');
    consider(down);
  }
  if (column_ > 0) {
    if (row == row_ && column > column_) {
      consider(relativeMove(column - column_, 'C'));
      if (auto again = cellsAgain(row, column_, column)) consider(*again);
    } else if (row == row_) {
      consider(relativeMove(column_ - column, 'D'));
    } else if (column == column_ && row_ > 0) {
      consider(row > row_ ? relativeMove(row - row_, 'B') : relativeMove(row_ - row, 'A'));
    }
  }
  out += best;
  row_ = row;
  column_ = column;
}

}  // namespace pellora
