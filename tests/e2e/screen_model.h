#pragma once
// A terminal of any size for the end-to-end tests of pictures: the text and colours of every
// cell, the pictures it was sent (sixel with the cells its pixels cover, kitty with its cells),
// and every scroll of the whole screen. It understands what the program sends a terminal and
// notes anything else as a fault.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "charset/utf8.h"
#include "support/csi_sequence.h"

namespace pellora::testing {

struct ModelPicture {
  int row = 1, column = 1, rows = 0, columns = 0;  // the cells it covers
  int width = 0, height = 0;                       // its pixels (sixel)
  bool kitty = false;
  int id = 0;
};

class ScreenModel {
 public:
  ScreenModel(int rows, int columns, int cellWidth, int cellHeight)
      : cells(static_cast<std::size_t>(rows), std::vector<Cell>(static_cast<std::size_t>(columns))),
        rows_(rows),
        columns_(columns),
        cellWidth_(cellWidth),
        cellHeight_(cellHeight),
        bottom_(rows) {}

  struct Cell {
    char32_t text = U' ';
    int colours = 0;  // foreground, background and blink as the last SGR left them
    friend bool operator==(const Cell&, const Cell&) = default;
  };

  // Takes the next bytes; a sequence cut at the end waits for the rest.
  void feed(std::string_view bytes) {
    held_.append(bytes);
    std::size_t at = 0;
    while (at < held_.size()) {
      const std::size_t used = step(std::string_view(held_).substr(at));
      if (used == 0) break;
      at += used;
    }
    held_.erase(0, at);
  }

  // The text of `row` from `column`, `length` cells, as UTF-8 of its code points below 128 (any
  // other is '#').
  std::string text(int row, int column, int length) const {
    std::string out;
    for (int c = column; c < column + length && c <= columns_; ++c) {
      const char32_t ch = cells[row - 1][c - 1].text;
      out += ch < 128 ? static_cast<char>(ch) : '#';
    }
    return out;
  }
  bool blank(int row, int column) const { return cells[row - 1][column - 1].text == U' '; }

  std::vector<std::vector<Cell>> cells;
  std::vector<ModelPicture> pictures;  // on the screen now
  int screenScrolls = 0;               // of the whole screen: what must never happen
  int apcStrings = 0, sixelImages = 0, kittyImages = 0;
  std::vector<std::string> faults;

 private:
  // One byte, sequence or character at the start of `bytes`: how many bytes it took, 0 when it
  // is not complete yet.
  std::size_t step(std::string_view bytes) {
    const auto byte = static_cast<unsigned char>(bytes[0]);
    if (byte == 0x1b) return sequence(bytes);
    if (byte == '\r') {
      column_ = 1;
    } else if (byte == '\n') {
      lineFeed();
    } else if (byte == '\a') {
    } else if (byte < 0x20 || byte == 0x7f) {
      faults.push_back("control byte " + std::to_string(byte));
    } else {
      if (bytes.size() < utf8SequenceLength(byte)) return 0;
      const Utf8Char character = decodeUtf8(bytes);
      put(character.codePoint);
      return character.length;
    }
    return 1;
  }

  std::size_t sequence(std::string_view bytes) {
    if (bytes.size() < 2) return 0;
    const char kind = bytes[1];
    if (kind == '7' || kind == '8') {
      if (kind == '7') saved_ = {row_, column_, colours_};
      if (kind == '8') row_ = saved_[0], column_ = saved_[1], colours_ = saved_[2];
      return 2;
    }
    if (kind == 'P' || kind == '_') {  // a string up to ESC backslash
      const std::size_t end = bytes.find("\x1b\\", 2);
      if (end == std::string_view::npos) return 0;
      const std::string_view body = bytes.substr(2, end - 2);
      kind == 'P' ? sixel(body) : apc(body);
      return end + 2;
    }
    if (kind != '[') {
      faults.push_back(std::string("ESC ") + kind);
      return 2;
    }
    const CsiSequence csi = readCsi(bytes);
    if (csi.length == 0) return 0;
    apply(csi);
    return csi.length;
  }

  void apply(const CsiSequence& csi) {
    const char final = csi.final;
    const std::vector<int>& params = csi.params;
    const int n = csiParam(params, 0, 1);
    if (csi.privateMode || csi.space || final == 't' || final == 'c' || final == 'n')
      return;  // modes, queries
    if (moveCursor(csi, rows_, columns_, row_, column_)) return;
    switch (final) {
      case 'J': {
        const int mode = params.empty() ? 0 : params[0];
        for (int r = 1; r <= rows_; ++r) {
          for (int c = 1; c <= columns_; ++c) {
            const bool before = r < row_ || (r == row_ && c < column_);
            const bool upTo = r < row_ || (r == row_ && c <= column_);
            if (mode == 2 || (mode == 1 && upTo) || (mode == 0 && !before)) erase(r, c);
          }
        }
        break;
      }
      case 'K': {
        const int mode = params.empty() ? 0 : params[0];
        for (int c = 1; c <= columns_; ++c) {
          if (mode == 2 || (mode == 0 && c >= column_) || (mode == 1 && c <= column_)) {
            erase(row_, c);
          }
        }
        break;
      }
      case 'X':
        for (int c = column_; c < column_ + n && c <= columns_; ++c) erase(row_, c);
        break;
      case 'm':
        for (const int p : params.empty() ? std::vector<int>{0} : params) {
          colours_ = p == 0 ? 0 : colours_ * 131 + p;
        }
        break;
      case 'r':
        top_ = csiParam(params, 0, 1);
        bottom_ = csiParam(params, 1, rows_);
        row_ = column_ = 1;
        break;
      default:
        faults.push_back(std::string("CSI ") + final);
    }
  }

  // A cell blanked in the colours in force; a picture over it goes with it.
  void erase(int r, int c) {
    cells[r - 1][c - 1] = Cell{U' ', colours_};
    std::erase_if(pictures, [&](const ModelPicture& p) {
      return !p.kitty && r >= p.row && r < p.row + p.rows && c >= p.column &&
             c < p.column + p.columns;
    });
  }

  void put(char32_t code) {
    cells[row_ - 1][column_ - 1] = Cell{code, colours_};
    if (column_ < columns_) ++column_;
  }

  void lineFeed() {
    if (row_ != bottom_) {
      row_ = std::min(row_ + 1, rows_);
      return;
    }
    if (top_ == 1 && bottom_ == rows_) ++screenScrolls;
    for (int r = top_; r < bottom_; ++r) cells[r - 1] = cells[r];
    cells[bottom_ - 1].assign(static_cast<std::size_t>(columns_), Cell{U' ', colours_});
  }

  // Sixel: the raster attributes give the pixels; the picture covers the cells they fall in,
  // from the cursor down, and the cursor goes to the row below it, which scrolls the screen when
  // the picture reached the last row.
  void sixel(std::string_view body) {
    ++sixelImages;
    const std::size_t raster = body.find('"');
    if (raster == std::string_view::npos) {
      faults.push_back("sixel without raster attributes");
      return;
    }
    std::vector<int> values(1, 0);
    for (std::size_t i = raster + 1; i < body.size(); ++i) {
      if (body[i] == ';') {
        values.push_back(0);
      } else if (body[i] >= '0' && body[i] <= '9') {
        values.back() = values.back() * 10 + (body[i] - '0');
      } else {
        break;
      }
    }
    if (values.size() < 4) {
      faults.push_back("sixel raster attributes without a size");
      return;
    }
    ModelPicture picture{row_,
                         column_,
                         (values[3] + cellHeight_ - 1) / cellHeight_,
                         (values[2] + cellWidth_ - 1) / cellWidth_,
                         values[2],
                         values[3],
                         false,
                         0};
    pictures.push_back(picture);
    const int below = picture.row + picture.rows;
    if (below > rows_) {
      screenScrolls += below - rows_;
      row_ = rows_;
    } else {
      row_ = below;
    }
  }

  // Kitty: "a=T" with its cells "c" and "r" is a picture at the cursor (the cursor stays),
  // "a=d" with "i" takes one away.
  void apc(std::string_view body) {
    ++apcStrings;
    if (!body.starts_with('G')) return;
    const std::string_view keys = body.substr(1, body.find(';') - 1);
    const auto key = [&](std::string_view name) {
      const std::size_t at = ("," + std::string(keys)).find("," + std::string(name) + "=");
      if (at == std::string::npos) return std::string();
      const std::size_t from = at + name.size() + 1;
      return std::string(keys.substr(from, keys.find(',', from) - from));
    };
    const std::string action = key("a");
    if (action == "T") {
      ++kittyImages;
      pictures.push_back({row_, column_, std::stoi("0" + key("r")), std::stoi("0" + key("c")), 0, 0,
                          true, std::stoi("0" + key("i"))});
    } else if (action == "d") {
      const int id = std::stoi("0" + key("i"));
      std::erase_if(pictures, [id](const ModelPicture& p) { return p.kitty && p.id == id; });
    }
  }

  int rows_, columns_, cellWidth_, cellHeight_;
  int row_ = 1, column_ = 1, top_ = 1, bottom_;
  int colours_ = 0;
  std::vector<int> saved_{1, 1, 0};
  std::string held_;
};

}  // namespace pellora::testing
