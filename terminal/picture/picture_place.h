#pragma once
// Where on the terminal a picture goes, and how large: in space that the 80 x 25 screen never
// writes to, in whole pixels that never pass that space.

#include <optional>
#include <span>

#include "terminal/screen/terminal.h"

namespace pellora {

// A block of terminal cells, counted from 1.
struct PicturePlace {
  int row = 1, column = 1;
  int rows = 0, columns = 0;
  friend bool operator==(const PicturePlace&, const PicturePlace&) = default;
};

using PictureSize = PixelSize;  // of a picture

// What a picture is fitted by: the pixels of a cell (for text art the dots a character draws),
// the largest picture the terminal shows (0 x 0: no bound), the step its height goes by (sixel
// draws six rows at a time), and the fewest pixels its longer side needs to be read (0: the
// cells alone decide).
struct FitRules {
  PixelSize cell;
  PixelSize largest;
  int heightStep = 1;
  int fewestOnLongerSide = 0;
};

// A picture fitted into a space: the cells it covers, and its size in pixels, which is at most
// those cells' pixels.
struct PictureFit {
  PicturePlace place;
  PixelSize pixels;
  friend bool operator==(const PictureFit&, const PictureFit&) = default;
};

// The picture made as large as `space` holds at its own proportions, from the space's top left
// cell; nullopt when it would be too small to make out.
std::optional<PictureFit> fitInto(const PicturePlace& space, PictureSize picture,
                                  const FitRules& rules);

// The space beside the 80 x 25 screen (from column 82) and the one below it (from row 27), never
// the terminal's last row (a picture that reaches it can scroll the terminal); a space that is
// not there has no rows.
PicturePlace spaceBeside(TerminalSize terminal);
PicturePlace spaceBelow(TerminalSize terminal);

// The picture beside or below the screen, whichever shows it larger. Nullopt when neither space
// takes a picture of a readable size, as on a terminal of 80 x 25.
//
// Only space outside the screen is taken: a question's prompts can always reach row 24 (the
// answer line takes up to four rows for its 255 bytes, then three lines after a miss and the
// "Press Enter" line, up to four), so within the screen no row is free of text for the whole of
// a question.
std::optional<PictureFit> fitBesideScreen(TerminalSize terminal, PictureSize picture,
                                          const FitRules& rules);

// The picture in whichever of `spaces` shows it largest (the first of equals).
std::optional<PictureFit> fitLargest(std::span<const PicturePlace> spaces, PictureSize picture,
                                     const FitRules& rules);

}  // namespace pellora
