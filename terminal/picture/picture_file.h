#pragma once
// A figure's picture as read from its PNG file: the file's bytes, its size, and its pixels when
// a picture has to be drawn cell by cell.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/picture/picture_place.h"

namespace pellora {

struct Picture {
  std::string png;
  PictureSize size;
  std::vector<std::uint8_t> rgba;  // 4 bytes a pixel, row by row; empty until decodePicture
};

// The size a PNG file's header gives; nullopt when `bytes` are no PNG file or its picture is past
// the bound on figures (formats/figures.h).
std::optional<PictureSize> pngSize(std::string_view bytes);

struct PictureLoad {
  std::optional<Picture> picture;
  std::string why;  // when there is none: «it is no PNG file»
};

// The PNG file at `file`; none when it cannot be read, is no PNG or is past the bound on figures.
PictureLoad loadPicture(const std::filesystem::path& file);

// Fills in the pixels; false when the file cannot be decoded (or no PNG decoder was built in),
// or there is not the memory for its pixels.
bool decodePicture(Picture& picture);

}  // namespace pellora
