// Built without libpng: pictures are sent only as the PNG files they are.

#include "console/picture/picture_file.h"

namespace pellora {

bool decodePicture(Picture&) {
  return false;
}

}  // namespace pellora
