#pragma once
// The control sequences ESC [ ... as the terminal models of the tests read them, and the cursor
// moves among them, so that every model reads them alike.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pellora::testing {

struct CsiSequence {
  char final = 0;
  std::vector<int> params;
  bool privateMode = false;  // ESC [ ? ...
  bool space = false;        // an intermediate space, as in the cursor shape's ESC [ n SP q
  std::size_t length = 0;    // its bytes from the ESC through the final byte; 0 when cut short
};

// The sequence at the front of `bytes`, which begin with ESC [.
inline CsiSequence readCsi(std::string_view bytes) {
  CsiSequence csi;
  std::size_t j = 2;
  if (j < bytes.size() && bytes[j] == '?') csi.privateMode = true, ++j;
  std::string number;
  for (; j < bytes.size(); ++j) {
    const char c = bytes[j];
    if (c >= '0' && c <= '9') {
      number += c;
    } else if (c == ';') {
      csi.params.push_back(number.empty() ? 0 : std::stoi(number));
      number.clear();
    } else if (c == ' ') {
      csi.space = true;
    } else {
      break;
    }
  }
  if (j >= bytes.size()) return csi;
  if (!number.empty()) csi.params.push_back(std::stoi(number));
  csi.final = bytes[j];
  csi.length = j + 1;
  return csi;
}

// Parameter `index`, or `fallback` where it is left out or 0.
inline int csiParam(const std::vector<int>& params, std::size_t index, int fallback) {
  return index < params.size() && params[index] != 0 ? params[index] : fallback;
}

// Moves the cursor (rows and columns from 1) for the finals H, A, B, C and D, held to a screen
// of `rows` by `columns`; false for any other final.
inline bool moveCursor(const CsiSequence& csi, int rows, int columns, int& row, int& column) {
  const int n = csiParam(csi.params, 0, 1);
  switch (csi.final) {
    case 'H':
      row = std::clamp(n, 1, rows);
      column = std::clamp(csiParam(csi.params, 1, 1), 1, columns);
      return true;
    case 'A':
      row = std::max(row - n, 1);
      return true;
    case 'B':
      row = std::min(row + n, rows);
      return true;
    case 'C':
      column = std::min(column + n, columns);
      return true;
    case 'D':
      column = std::max(column - n, 1);
      return true;
    default:
      return false;
  }
}

}  // namespace pellora::testing
