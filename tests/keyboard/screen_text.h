#pragma once
// Reading the grid in the keyboard tests: rows and columns from 1.

#include <string>

#include "console/screen.h"

namespace pellora::testing {

inline std::string rowText(const Console& console, int row) {
  std::string text;
  for (const Cell& cell : console.grid[row - 1]) text += static_cast<char>(cell.code);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// `length` cells of `row` from `column`.
inline std::string cellsText(const Console& console, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length; ++c) {
    text += static_cast<char>(console.grid[row - 1][c - 1].code);
  }
  return text;
}

}  // namespace pellora::testing
