#pragma once
// The sizes the images of a PDF declare, read from its bytes before the PDF library is asked to
// draw any: it draws an image whole, so an image that declares a size past the bound on figures
// would take all the memory and time there are.

#include <string_view>
#include <vector>

#include "formats/figures.h"

namespace pellora::pooltool {

// The width and height that each image object of `pdf` gives as numbers in its dictionary, in the
// order of the file. An image is a stream, and no stream is kept inside a compressed object
// stream, so every image's dictionary stands in the file's bytes as written. A size given by
// reference is read from its object where that stands in the bytes too; one inside a compressed
// object stream is not read.
std::vector<FigurePixels> declaredImageSizes(std::string_view pdf);

}  // namespace pellora::pooltool
