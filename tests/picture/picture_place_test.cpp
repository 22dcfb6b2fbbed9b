// Where a picture goes: outside the 80 x 25 screen, as large as the space lets it be.

#include "terminal/picture/picture_place.h"

#include <gtest/gtest.h>

#include <optional>

namespace pellora {
namespace {

struct PlaceCase {
  const char* name;
  TerminalSize terminal;  // rows, columns
  PictureSize picture;    // pixels
  std::optional<PicturePlace> place;
};

TEST(PlacePicture, BesideOrBelowTheScreenAtItsProportions) {
  const PlaceCase cases[] = {
      {"NoSpaceAt80x25", {25, 80}, {160, 120}, std::nullopt},
      // Cells of 10 x 20: 160 x 120 pixels are 16 x 6 cells, 8 : 3.
      {"BesideOnAWideTerminal", {40, 130}, {160, 120}, PicturePlace{1, 82, 18, 49}},
      {"BelowOnATallTerminal", {60, 80}, {160, 120}, PicturePlace{27, 1, 30, 80}},
      {"TooNarrowBeside", {25, 100}, {160, 120}, std::nullopt},
      {"TooLowBelow", {33, 80}, {160, 120}, std::nullopt},
      {"TheLargerOfTheTwo", {60, 130}, {160, 120}, PicturePlace{27, 1, 33, 88}},
      {"ATallPictureBeside", {40, 130}, {200, 800}, PicturePlace{1, 82, 39, 19}},
      {"NoPicture", {40, 130}, {0, 120}, std::nullopt},
  };
  for (const PlaceCase& c : cases) {
    EXPECT_EQ(placePicture(c.terminal, c.picture, 10, 20), c.place) << c.name;
  }
}

TEST(PlacePicture, KeepsTheTerminalsLastRowFree) {
  const auto place = placePicture({40, 200}, {400, 1000}, 10, 20);
  ASSERT_TRUE(place);
  EXPECT_EQ(place->row + place->rows - 1, 39);
}

}  // namespace
}  // namespace pellora
