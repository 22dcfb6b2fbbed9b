// Built without libpng: pictures are sent only as the PNG files they are.

#include "terminal/picture/picture_file.h"

namespace pellora {

bool decodePicture(Picture&) {
  return false;
}

}  // namespace pellora
