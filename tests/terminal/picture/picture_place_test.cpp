// Where a picture goes and how large: outside the 80 x 25 screen, as large as the space lets it
// be, in whole pixels that never pass the space.

#include "terminal/picture/picture_place.h"

#include <gtest/gtest.h>

#include <optional>

namespace pellora {
namespace {

struct FitCase {
  const char* name;
  TerminalSize terminal;  // rows, columns
  PictureSize picture;    // pixels
  FitRules rules;
  std::optional<PictureFit> fit;
};

constexpr FitRules kCells10x20{{10, 20}, {}, 1, 0};
constexpr FitRules kSixelGuessed{{6, 13}, {1000, 1000}, 6, 0};
constexpr FitRules kBraille{{2, 4}, {}, 1, 200};

TEST(FitBesideScreen, BesideOrBelowTheScreenAtItsProportions) {
  const FitCase cases[] = {
      {"NoSpaceAt80x25", {25, 80}, {160, 120}, kCells10x20, std::nullopt},
      {"BesideOnAWideTerminal",
       {40, 130},
       {160, 120},
       kCells10x20,
       {{{1, 82, 19, 49}, {490, 367}}}},
      {"BelowOnATallTerminal", {60, 80}, {160, 120}, kCells10x20, {{{27, 1, 30, 80}, {800, 600}}}},
      {"TooNarrowBeside", {25, 100}, {160, 120}, kCells10x20, std::nullopt},
      {"TooLowBelow", {33, 80}, {160, 120}, kCells10x20, std::nullopt},
      {"TheLargerOfTheTwo", {60, 130}, {160, 120}, kCells10x20, {{{27, 1, 33, 88}, {880, 660}}}},
      {"ATallPictureBeside", {40, 130}, {200, 800}, kCells10x20, {{{1, 82, 39, 20}, {195, 780}}}},
      {"NoPicture", {40, 130}, {0, 120}, kCells10x20, std::nullopt},
      // Sixel: the height in sixes, within the geometry the terminal reported.
      {"SixelRows", {50, 200}, {480, 318}, kSixelGuessed, {{{1, 82, 36, 119}, {714, 468}}}},
      {"SixelGeometry",
       {50, 200},
       {480, 318},
       {{6, 13}, {400, 300}, 6, 0},
       {{{1, 82, 21, 67}, {400, 264}}}},
      // Text art in braille dots, not at all where the labels would be too small to read.
      {"TextArtTooSmall", {40, 130}, {480, 318}, kBraille, std::nullopt},
      {"TextArtLargeEnough", {50, 250}, {480, 318}, kBraille, {{{1, 82, 49, 148}, {295, 196}}}},
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(fitBesideScreen(c.terminal, c.picture, c.rules), c.fit) << c.name;
  }
}

// In every size from 81 x 25 up: beyond the screen, above the last row, within the terminal,
// the pixels within the cells it covers, which are as few as hold them.
TEST(FitBesideScreen, NeverOverTheScreenOrOnTheLastRow) {
  const PictureSize pictures[] = {{480, 318}, {1200, 300}, {200, 900}, {31, 21}};
  const FitRules rules[] = {kCells10x20, kSixelGuessed, kBraille, {{9, 17}, {}, 6, 0}};
  int fits = 0;
  for (int rows = 25; rows <= 90; rows += 5) {
    for (int columns = 81; columns <= 260; columns += 7) {
      for (const PictureSize picture : pictures) {
        for (const FitRules& rule : rules) {
          const TerminalSize terminal{rows, columns};
          const auto fit = fitBesideScreen(terminal, picture, rule);
          if (!fit) continue;
          ++fits;
          const PicturePlace& place = fit->place;
          const std::string where = std::to_string(columns) + "x" + std::to_string(rows);
          EXPECT_TRUE(place.row > 26 || place.column > 81) << where;
          EXPECT_LE(place.row + place.rows - 1, rows - 1) << where;
          EXPECT_LE(place.column + place.columns - 1, columns) << where;
          EXPECT_LE(fit->pixels.width, place.columns * rule.cell.width) << where;
          EXPECT_GT(fit->pixels.width, (place.columns - 1) * rule.cell.width) << where;
          EXPECT_LE(fit->pixels.height, place.rows * rule.cell.height) << where;
          EXPECT_GT(fit->pixels.height, (place.rows - 1) * rule.cell.height) << where;
          EXPECT_EQ(fit->pixels.height % rule.heightStep, 0) << where;
        }
      }
    }
  }
  EXPECT_GT(fits, 1000);
}

}  // namespace
}  // namespace pellora
