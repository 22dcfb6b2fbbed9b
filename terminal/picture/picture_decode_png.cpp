// PNG pixels through libpng's simplified interface.

#include <new>

#include "terminal/picture/picture_file.h"
#include "terminal/picture/picture_libraries.h"

namespace pellora {

bool decodePicture(Picture& picture) {
  if (!picture.rgba.empty()) return true;
  const PictureLibraries* libraries = pictureLibraries();
  if (libraries == nullptr) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!libraries->imageBeginReadFromMemory(&image, picture.png.data(), picture.png.size())) {
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  // The header read again by libpng must agree with the one the size was taken from.
  if (static_cast<int>(image.width) != picture.size.width ||
      static_cast<int>(image.height) != picture.size.height) {
    libraries->imageFree(&image);
    return false;
  }
  // Within the bound on figures, which the size was checked against; still, a run that has not the
  // memory for it goes on without the picture.
  std::vector<std::uint8_t> pixels;
  try {
    pixels.resize(PNG_IMAGE_SIZE(image));
  } catch (const std::bad_alloc&) {
    libraries->imageFree(&image);
    return false;
  }
  if (!libraries->imageFinishRead(&image, nullptr, pixels.data(), 0, nullptr)) {
    libraries->imageFree(&image);
    return false;
  }
  picture.rgba = std::move(pixels);
  return true;
}

}  // namespace pellora
