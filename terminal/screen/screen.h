#pragma once
// The 80 x 25 text screen. This grid is the truth; the renderer only shows it on a terminal.

#include <array>
#include <cstdint>
#include <source_location>

#include "ground/print_items.h"

namespace pellora {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kScrollingRows = 24;           // rows 1-24 scroll; row 25 never does
inline constexpr std::uint8_t kStartAttribute = 7;  // light grey on black

struct Cell {
  std::uint8_t code = 32;               // code page 437
  std::uint8_t attr = kStartAttribute;  // bits 0-3 foreground, 4-6 background, 7 blink
  friend bool operator==(Cell, Cell) = default;
};

// grid[row - 1][column - 1]
using Grid = std::array<std::array<Cell, kScreenColumns>, kScreenRows>;

struct Console {
  Grid grid{};
  int cursorRow = 1;     // 1-25
  int cursorColumn = 1;  // 1-81; 81 means a wrap is pending
  std::uint8_t attribute = kStartAttribute;
  bool cursorShown = false;
  bool insertCursor = false;  // shape while shown: block in insert mode, underline otherwise
  // Event counters that let the renderer send cheap sequences instead of redrawing cells.
  long bells = 0;                                 // bells sounded so far
  long scrolls = 0;                               // times rows 1-24 moved up
  long clears = 0;                                // times the whole screen was cleared
  std::uint8_t clearAttribute = kStartAttribute;  // attribute of the last clear
};

// The screen character output: control codes act, every other code is drawn as a character.
void writeScreenByte(Console& console, std::uint8_t code);
// The line end on the screen (codes 10 and 13, and end of statement).
void screenLineEnd(Console& console);
void clearScreen(Console& console);
// Raise "Illegal function call" outside foreground 0-31, background 0-15.
void setColours(Console& console, int foreground, int background,
                std::source_location where = std::source_location::current());
// Raise "Illegal function call" outside row 1-25, column 1-80.
void moveCursor(Console& console, int row, int column,
                std::source_location where = std::source_location::current());

// The screen as a print sink.
class ScreenSink final : public PrintSink {
 public:
  explicit ScreenSink(Console& console) : console_(console) {}
  std::uint8_t column() const override;
  int lineWidth() const override { return kScreenColumns; }

 private:
  void putByte(std::uint8_t code, const std::source_location&) override {
    writeScreenByte(console_, code);
  }
  void putLineEnd(const std::source_location&) override { screenLineEnd(console_); }

  Console& console_;
};

}  // namespace pellora
