#include "terminal/picture/picture_place.h"

#include <algorithm>
#include <cstdint>

#include "terminal/screen/screen.h"

namespace pellora {
namespace {

// Smaller than this a figure's labels cannot be made out.
constexpr int kFewestColumns = 20;
constexpr int kFewestRows = 8;

int cellsFor(int pixels, int cell) {
  return (pixels + cell - 1) / cell;
}

std::int64_t area(const PictureFit& fit) {
  return std::int64_t{fit.pixels.width} * fit.pixels.height;
}

}  // namespace

std::optional<PictureFit> fitInto(const PicturePlace& space, PictureSize picture,
                                  const FitRules& rules) {
  if (picture.width <= 0 || picture.height <= 0 || rules.cell.width <= 0 ||
      rules.cell.height <= 0 || space.rows < kFewestRows || space.columns < kFewestColumns) {
    return std::nullopt;
  }
  std::int64_t wide = std::int64_t{space.columns} * rules.cell.width;
  std::int64_t high = std::int64_t{space.rows} * rules.cell.height;
  if (rules.largest.width > 0 && rules.largest.height > 0) {
    wide = std::min<std::int64_t>(wide, rules.largest.width);
    high = std::min<std::int64_t>(high, rules.largest.height);
  }
  // The larger scale that keeps both sides within the space, in whole pixels rounded down.
  std::int64_t width = wide, height = wide * picture.height / picture.width;
  if (height > high) {
    height = high;
    width = high * picture.width / picture.height;
  }
  const int step = std::max(rules.heightStep, 1);
  height -= height % step;
  if (width <= 0 || height <= 0 || std::max(width, height) < rules.fewestOnLongerSide) {
    return std::nullopt;
  }
  PictureFit fit{{space.row, space.column, cellsFor(static_cast<int>(height), rules.cell.height),
                  cellsFor(static_cast<int>(width), rules.cell.width)},
                 {static_cast<int>(width), static_cast<int>(height)}};
  if (fit.place.rows < kFewestRows / 2 || fit.place.columns < kFewestColumns / 2) {
    return std::nullopt;
  }
  return fit;
}

PicturePlace spaceBeside(TerminalSize terminal) {
  // One blank column between the screen and the picture.
  const int column = kScreenColumns + 2;
  if (terminal.columns < column || terminal.rows < 2) return {1, column, 0, 0};
  return {1, column, terminal.rows - 1, terminal.columns - column + 1};
}

PicturePlace spaceBelow(TerminalSize terminal) {
  // One blank row between the screen and the picture; the last row stays free.
  const int row = kScreenRows + 2;
  if (terminal.rows <= row || terminal.columns < 1) return {row, 1, 0, 0};
  return {row, 1, terminal.rows - row, terminal.columns};
}

std::optional<PictureFit> fitLargest(std::span<const PicturePlace> spaces, PictureSize picture,
                                     const FitRules& rules) {
  std::optional<PictureFit> best;
  for (const PicturePlace& space : spaces) {
    const auto fit = fitInto(space, picture, rules);
    if (fit && (!best || area(*fit) > area(*best))) best = fit;
  }
  return best;
}

std::optional<PictureFit> fitBesideScreen(TerminalSize terminal, PictureSize picture,
                                          const FitRules& rules) {
  const PicturePlace spaces[] = {spaceBeside(terminal), spaceBelow(terminal)};
  return fitLargest(spaces, picture, rules);
}

}  // namespace pellora
