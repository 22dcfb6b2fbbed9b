#pragma once
// The bytes that draw a picture on the terminal, and those that take it away. Each picture is
// placed with an absolute cursor position; the caller keeps the cursor and colours around it.

#include <optional>
#include <string>

#include "terminal/picture/picture_file.h"
#include "terminal/picture/picture_place.h"

namespace pellora {

// The absolute cursor position of a cell, row and column from 1.
std::string cursorAt(int row, int column);

// Kitty's graphics protocol: the PNG file as it is, in base64 chunks, scaled by the terminal to
// the cells of `place`, kept under `id` and answered by no reply.
std::string kittyPicture(const Picture& picture, const PicturePlace& place, int id);
std::string kittyRemoval(int id);

// The cells of `place` blanked to the terminal's right edge (a picture drawn in cells).
std::string cellsErased(const PicturePlace& place);

// False when the program was built without libchafa (and libpng): pictures are then shown on
// kitty terminals only.
bool cellPicturesBuiltIn();
// A sixel image of `fit`'s pixels (its height a multiple of six), at its place. "" when the
// picture cannot be decoded.
std::string sixelPicture(Picture& picture, const PictureFit& fit);

// A block of a picture's pixels.
struct PixelBox {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const PixelBox&, const PixelBox&) = default;
};
// The dots one character of text art draws: braille's 2 x 4, or in ASCII 1 x 2 ('\'', '.', ':').
PixelSize textArtDots(bool utf8);
// The box around a decoded picture's ink (the pixels darker than its paper); nullopt when it has
// none.
std::optional<PixelBox> inkBox(const Picture& picture);
// Text art of the ink within `box`, in `fit`'s dots: each dot drawn where its part of the picture
// holds ink, in the terminal's own colours, so that the lines stand at full contrast on its
// background whatever its colours are.
std::string textArtPicture(const Picture& picture, const PixelBox& box, const PictureFit& fit,
                           bool utf8);

}  // namespace pellora
