#pragma once
// A small model of the terminal the renderer drives: it understands exactly the sequences a
// VT/ANSI terminal would get from us, and fails the test on anything else.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "charset/cp437.h"
#include "charset/utf8.h"
#include "support/csi_sequence.h"
#include "terminal/screen/screen.h"

namespace pellora::testing {

class VtModel {
 public:
  VtModel() {
    for (int code = 0; code < 256; ++code) {  // a blank is code 32, not 0
      glyphs_[std::string(cp437ToUtf8(static_cast<std::uint8_t>(code)))] =
          static_cast<std::uint8_t>(code);
    }
    for (auto& line : cells) line.fill(Cell{32, 7});
  }

  void feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte == 0x1b) {
        i = sequence(bytes, i);
      } else if (byte == '\r') {
        column = 1, ++i;
      } else if (byte == '\n') {
        lineFeed(), ++i;
      } else if (byte == '\a') {
        ++bells, ++i;
      } else if (byte < 0x20 || byte == 0x7f) {
        ADD_FAILURE() << "control byte " << int(byte) << " sent to the terminal";
        ++i;
      } else {
        i = glyph(bytes, i);
      }
    }
  }

  Grid cells{};
  int row = 1, column = 1;
  std::uint8_t attr = 7;
  int top = 1, bottom = 25;
  bool autowrap = true, cursorVisible = true;
  int cursorShape = 0;
  int bells = 0;

 private:
  std::size_t sequence(std::string_view bytes, std::size_t i) {
    // Save and restore the cursor.
    if (i + 1 < bytes.size() && bytes[i + 1] == '7') {
      savedRow_ = row, savedColumn_ = column;
      return i + 2;
    }
    if (i + 1 < bytes.size() && bytes[i + 1] == '8') {
      row = savedRow_, column = savedColumn_;
      return i + 2;
    }
    if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
      ADD_FAILURE() << "ESC not followed by [ at " << i;
      return i + 1;
    }
    const CsiSequence csi = readCsi(bytes.substr(i));
    if (csi.length == 0) {
      ADD_FAILURE() << "unfinished sequence";
      return bytes.size();
    }
    apply(csi);
    return i + csi.length;
  }

  void apply(const CsiSequence& csi) {
    const char final = csi.final;
    const std::vector<int>& params = csi.params;
    const int n = csiParam(params, 0, 1);
    if (csi.privateMode) {
      ASSERT_TRUE(final == 'h' || final == 'l');
      if (n == 25) cursorVisible = final == 'h';
      if (n == 7) autowrap = final == 'h';
      return;
    }
    if (csi.space) {
      ASSERT_EQ(final, 'q');
      cursorShape = params.empty() ? 0 : params[0];
      return;
    }
    if (moveCursor(csi, 25, 80, row, column)) return;
    switch (final) {
      case 'J':
        erase(params.empty() ? 0 : params[0]);
        ++clears;
        break;
      case 'K':
        ASSERT_EQ(params, std::vector<int>{2});
        cells[row - 1].fill(Cell{32, blankAttr()});
        break;
      case 'X':  // erase characters from the cursor, which stays
        for (int c = column; c < column + n && c <= 80; ++c) {
          cells[row - 1][c - 1] = Cell{32, blankAttr()};
        }
        break;
      case 'm':
        sgr(params);
        break;
      case 'r':
        top = csiParam(params, 0, 1);
        bottom = csiParam(params, 1, 25);
        row = column = 1;
        break;
      default:
        ADD_FAILURE() << "unexpected sequence final " << final;
    }
  }

  // mode 2 the whole screen, 1 from its start to the cursor, 0 from the cursor to its end
  void erase(int mode) {
    ASSERT_TRUE(mode >= 0 && mode <= 2);
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) {
        if (mode == 1 && (r > row || (r == row && c > column))) continue;
        if (mode == 0 && (r < row || (r == row && c < column))) continue;
        cells[r - 1][c - 1] = Cell{32, blankAttr()};
      }
    }
  }

  // Clears and scrolls fill in the background in force.
  std::uint8_t blankAttr() const { return attr & 0x70; }

  void sgr(const std::vector<int>& params) {
    static constexpr int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // ANSI to PC colour bits
    for (int p : params.empty() ? std::vector<int>{0} : params) {
      if (p == 0) {
        attr = 7;
      } else if (p == 5) {
        attr |= 0x80;
      } else if (p >= 30 && p <= 37) {
        attr = static_cast<std::uint8_t>((attr & 0xF0) | kPc[p - 30]);
      } else if (p >= 90 && p <= 97) {
        attr = static_cast<std::uint8_t>((attr & 0xF0) | 8 | kPc[p - 90]);
      } else if (p >= 40 && p <= 47) {
        attr = static_cast<std::uint8_t>((attr & 0x8F) | kPc[p - 40] << 4);
      } else {
        ADD_FAILURE() << "unexpected SGR " << p;
      }
    }
  }

  void lineFeed() {
    if (row == bottom) {
      for (int r = top; r < bottom; ++r) cells[r - 1] = cells[r];
      cells[bottom - 1].fill(Cell{32, blankAttr()});
      ++scrolls;
    } else {
      row = std::min(row + 1, 25);
    }
  }

  std::size_t glyph(std::string_view bytes, std::size_t i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = std::max<std::size_t>(utf8SequenceLength(lead), 1);
    const auto found = glyphs_.find(std::string(bytes.substr(i, length)));
    if (found == glyphs_.end()) {
      ADD_FAILURE() << "not a code page 437 glyph at " << i;
    } else {
      cells[row - 1][column - 1] = Cell{found->second, attr};
      if (column < 80) {
        ++column;
      } else if (autowrap) {
        ADD_FAILURE() << "wrote column 80 with autowrap on";
      }
    }
    return i + length;
  }

  std::map<std::string, std::uint8_t> glyphs_;
  int savedRow_ = 1, savedColumn_ = 1;

 public:
  int clears = 0, scrolls = 0;
};

}  // namespace pellora::testing
