#pragma once
// Reading the screen grid in tests: rows and columns counted from 1.

#include <cstdint>
#include <string>

#include "terminal/screen/screen.h"

namespace pellora::testing {

// The 80 codes of a row.
inline std::string rowText(const Console& console, int row) {
  std::string text;
  for (const Cell& cell : console.grid.at(static_cast<std::size_t>(row - 1))) {
    text.push_back(static_cast<char>(cell.code));
  }
  return text;
}

// The row without its trailing blanks.
inline std::string rowTextTrimmed(const Console& console, int row) {
  std::string text = rowText(console, row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The 25 trimmed rows joined by '\n'.
inline std::string screenText(const Console& console) {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row > 1) text.push_back('\n');
    text += rowTextTrimmed(console, row);
  }
  return text;
}

// `length` cells of `row` from `column`.
inline std::string cellsText(const Console& console, int row, int column, int length) {
  return rowText(console, row)
      .substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length));
}

inline std::uint8_t attributeAt(const Console& console, int row, int column) {
  return console.grid.at(static_cast<std::size_t>(row - 1))
      .at(static_cast<std::size_t>(column - 1))
      .attr;
}

}  // namespace pellora::testing
