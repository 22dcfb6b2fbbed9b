#pragma once
// Where on the terminal a picture goes: in space that the 80 x 25 screen never writes to.

#include <optional>

#include "terminal/screen/terminal.h"

namespace pellora {

// A block of terminal cells, counted from 1.
struct PicturePlace {
  int row = 1, column = 1;
  int rows = 0, columns = 0;
  friend bool operator==(const PicturePlace&, const PicturePlace&) = default;
};

using PictureSize = PixelSize;  // of a picture

// The place for a picture of `picture` pixels on a terminal of `terminal` cells, each
// `cellWidth` x `cellHeight` pixels: beside the 80 x 25 screen (from column 82) or below it
// (from row 27), whichever shows the picture larger, at its own proportions, and never on the
// terminal's last row (a picture that reaches it can scroll the terminal). Nullopt when neither
// space takes a picture of a readable size, as on a terminal of 80 x 25.
//
// Only space outside the screen is taken: a question's prompts can always reach row 24 (the
// answer line takes up to four rows for its 255 bytes, then three lines after a miss and the
// "Press Enter" line, up to four), so within the screen no row is free of text for the whole of
// a question.
std::optional<PicturePlace> placePicture(TerminalSize terminal, PictureSize picture, int cellWidth,
                                         int cellHeight);

}  // namespace pellora
