// Built without libchafa: no sixel images (and without libpng no text art either).

#include "terminal/picture/picture_bytes.h"

namespace pellora {

bool cellPicturesBuiltIn() {
  return false;
}

std::string sixelPicture(Picture&, const PictureFit&) {
  return "";
}

}  // namespace pellora
