// Built without libchafa: no sixel images and no text art.

#include "terminal/picture/picture_bytes.h"

namespace pellora {

bool cellPicturesBuiltIn() {
  return false;
}

std::string sixelPicture(Picture&, const PicturePlace&, int, int) {
  return "";
}

std::string textArtPicture(Picture&, const PicturePlace&, bool) {
  return "";
}

}  // namespace pellora
