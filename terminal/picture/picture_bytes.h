#pragma once
// The bytes that draw a picture on the terminal, and those that take it away. Each picture is
// placed with an absolute cursor position; the caller keeps the cursor and colours around it.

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
// A sixel image that fills `place`, for cells of `cellWidth` x `cellHeight` pixels. "" when the
// picture cannot be decoded.
std::string sixelPicture(Picture& picture, const PicturePlace& place, int cellWidth,
                         int cellHeight);
// Text art in the cells of `place`: block and border symbols in 256 colours, or ASCII when the
// terminal's character set is not UTF-8. "" when the picture cannot be decoded.
std::string textArtPicture(Picture& picture, const PicturePlace& place, bool utf8);

}  // namespace pellora
