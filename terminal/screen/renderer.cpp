#include "terminal/screen/renderer.h"

#include <algorithm>
#include <charconv>
#include <iterator>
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

int digits(int value) {
  return value < 10 ? 1 : value < 100 ? 2 : 3;
}

void appendNumber(std::string& out, int value) {
  char text[8];
  const auto end = std::to_chars(std::begin(text), std::end(text), value).ptr;
  out.append(text, end);
}

// The absolute move: the row is left out at the home cell, the column in column 1.
std::size_t cursorPositionLength(int row, int column) {
  return kCsi.size() + (row != 1 || column != 1 ? digits(row) : 0) +
         (column != 1 ? 1 + digits(column) : 0) + 1;
}

void appendCursorPosition(std::string& out, int row, int column) {
  out += kCsi;
  if (row != 1 || column != 1) appendNumber(out, row);
  if (column != 1) {
    out += ';';
    appendNumber(out, column);
  }
  out += 'H';
}

// A relative move by `count` with the final byte `direction` (A up, B down, C right, D left).
std::size_t relativeMoveLength(int count) {
  return kCsi.size() + (count != 1 ? digits(count) : 0) + 1;
}

void appendRelativeMove(std::string& out, int count, char direction) {
  out += kCsi;
  if (count != 1) appendNumber(out, count);
  out += direction;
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

std::string Renderer::update(const Console& console, Beyond beyond) {
  std::string out;
  // Hidden before drawing, so the cursor is not seen running over the screen.
  if (!console.cursorShown && cursorVisible_ != 0) {
    out += "\x1b[?25l";
    cursorVisible_ = 0;
  }
  if (!valid_ || console.clears != clears_) {
    // The terminal clears in the background colour in force: set the clear's colours first.
    if (valid_ && beyond == Beyond::Kept) {
      clearScreenOnly(out, console.clearAttribute);
    } else {
      clearAll(out, console.clearAttribute);
    }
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

std::string Renderer::finalUpdate(const Console& console, Beyond beyond) {
  std::string out = update(console, beyond);
  moveTo(out, console.cursorRow, std::min(console.cursorColumn, kScreenColumns));
  return out;
}

void Renderer::clearAll(std::string& out, std::uint8_t attr) {
  setAttribute(out, attr);
  out += "\x1b[2J";
  for (auto& row : shown_) row.fill(Cell{32, attr});
}

// The 80 x 25 cells blanked and nothing beyond them: a picture there stays. Each row is erased
// by its characters (ECH), which, as the whole clear, fills them in the background in force.
void Renderer::clearScreenOnly(std::string& out, std::uint8_t attr) {
  setAttribute(out, attr);
  for (int row = 1; row <= kScreenRows; ++row) {
    moveTo(out, row, 1);
    out += kCsi;
    appendNumber(out, kScreenColumns);
    out += 'X';
    shown_[row - 1].fill(Cell{32, attr});
  }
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

// The length of the cells from `from` up to `to` of a row as the terminal shows them, when
// sending them again in the colours in force changes nothing and they take fewer than `below`
// bytes; moving over them that way can be the shortest move.
std::optional<std::size_t> Renderer::cellsAgainLength(int row, int from, int to,
                                                      std::size_t below) const {
  if (attr_ < 0) return std::nullopt;
  std::size_t length = 0;
  for (int column = from; column < to; ++column) {
    const Cell cell = shown_[row - 1][column - 1];
    if (!looksSame(Cell{cell.code, static_cast<std::uint8_t>(attr_)}, cell)) return std::nullopt;
    length += glyphs_[cell.code].size();
    if (length >= below) return std::nullopt;
  }
  return length;
}

// The shortest way to the cell: absolute, relative, or over the cells between again. Of moves
// of the same length the first considered is taken; only the one taken is written.
void Renderer::moveTo(std::string& out, int row, int column) {
  if (row == row_ && column == column_) return;
  enum class Move { Absolute, FromStart, Down, Right, Again, Left, Vertical };
  Move best = Move::Absolute;
  std::size_t bestLength = cursorPositionLength(row, column);
  auto consider = [&](Move move, std::size_t length) {
    if (length < bestLength) {
      best = move;
      bestLength = length;
    }
  };
  const std::size_t toColumn = column > 1 ? relativeMoveLength(column - 1) : 0;
  if (row == row_) {
    consider(Move::FromStart, 1 + toColumn);
  } else if (row_ > 0 && row > row_ && row - row_ <= 3) {
    // Line feeds never reach the bottom margin here, so they cannot scroll.
    consider(Move::Down, 1 + static_cast<std::size_t>(row - row_) + toColumn);
  }
  if (column_ > 0) {
    if (row == row_ && column > column_) {
      consider(Move::Right, relativeMoveLength(column - column_));
      if (auto again = cellsAgainLength(row, column_, column, bestLength)) {
        consider(Move::Again, *again);
      }
    } else if (row == row_) {
      consider(Move::Left, relativeMoveLength(column_ - column));
    } else if (column == column_ && row_ > 0) {
      consider(Move::Vertical, relativeMoveLength(row > row_ ? row - row_ : row_ - row));
    }
  }
  switch (best) {
    case Move::Absolute:
      appendCursorPosition(out, row, column);
      break;
    case Move::FromStart:
    case Move::Down:
      out += '\r';
      if (best == Move::Down) out.append(static_cast<std::size_t>(row - row_), '\n');
      if (column > 1) appendRelativeMove(out, column - 1, 'C');
      break;
    case Move::Right:
      appendRelativeMove(out, column - column_, 'C');
      break;
    case Move::Again:
      for (int at = column_; at < column; ++at) out += glyphs_[shown_[row - 1][at - 1].code];
      break;
    case Move::Left:
      appendRelativeMove(out, column_ - column, 'D');
      break;
    case Move::Vertical:
      appendRelativeMove(out, row > row_ ? row - row_ : row_ - row, row > row_ ? 'B' : 'A');
      break;
  }
  row_ = row;
  column_ = column;
}

}  // namespace pellora
