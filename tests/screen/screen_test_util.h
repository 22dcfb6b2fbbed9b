#pragma once
// Reading the grid back as text in the screen tests.

#include <string>

#include "console/screen.h"

namespace pellora::testing {

// The codes of a row (1-based) as text, trailing blanks dropped.
inline std::string rowText(const Console& console, int row) {
  std::string text;
  for (const Cell& cell : console.grid[row - 1]) text += static_cast<char>(cell.code);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace pellora::testing
