#include "terminal/picture/picture_place.h"

#include <algorithm>

#include "terminal/screen/screen.h"

namespace pellora {
namespace {

// Smaller than this a figure's labels cannot be made out.
constexpr int kFewestColumns = 20;
constexpr int kFewestRows = 8;

// The picture made as large as fits `columns` x `rows`, at its own proportions.
std::optional<PicturePlace> fitInto(int row, int column, int rows, int columns, PictureSize picture,
                                    int cellWidth, int cellHeight) {
  if (rows < kFewestRows || columns < kFewestColumns) return std::nullopt;
  // Cells the picture covers at one pixel per pixel, as fractions.
  const double wide = static_cast<double>(picture.width) / cellWidth;
  const double high = static_cast<double>(picture.height) / cellHeight;
  const double scale = std::min(columns / wide, rows / high);
  PicturePlace place{row, column, std::clamp(static_cast<int>(high * scale), 1, rows),
                     std::clamp(static_cast<int>(wide * scale), 1, columns)};
  if (place.rows < kFewestRows / 2 || place.columns < kFewestColumns / 2) return std::nullopt;
  return place;
}

}  // namespace

std::optional<PicturePlace> placePicture(TerminalSize terminal, PictureSize picture, int cellWidth,
                                         int cellHeight) {
  if (picture.width <= 0 || picture.height <= 0 || cellWidth <= 0 || cellHeight <= 0) {
    return std::nullopt;
  }
  const int lastRow = terminal.rows - 1;  // the terminal's last row stays free
  // One blank column or row between the screen and the picture.
  const int besideColumn = kScreenColumns + 2;
  const auto beside = fitInto(1, besideColumn, lastRow, terminal.columns - besideColumn + 1,
                              picture, cellWidth, cellHeight);
  const int belowRow = kScreenRows + 2;
  const auto below = fitInto(belowRow, 1, lastRow - belowRow + 1, terminal.columns, picture,
                             cellWidth, cellHeight);
  if (!beside) return below;
  if (!below) return beside;
  const auto area = [](const PicturePlace& place) { return place.rows * place.columns; };
  return area(*below) > area(*beside) ? below : beside;
}

}  // namespace pellora
