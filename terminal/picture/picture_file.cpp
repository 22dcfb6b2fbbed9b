#include "terminal/picture/picture_file.h"

#include <fstream>
#include <iterator>

#include "formats/figures.h"

namespace pellora {

std::optional<PictureSize> pngSize(std::string_view bytes) {
  const std::optional<FigurePixels> size = pngHeaderSize(bytes);
  if (!size || !figurePixelsFault(*size).empty()) return std::nullopt;
  return PictureSize{static_cast<int>(size->width), static_cast<int>(size->height)};
}

PictureLoad loadPicture(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t length = std::filesystem::file_size(file, error);
  if (error) return {std::nullopt, error.message()};
  // Looked at before a byte is read: a file of gigabytes is never read whole.
  if (std::string fault = figureBytesFault(length); !fault.empty()) return {std::nullopt, fault};
  std::ifstream in(file, std::ios::binary);
  Picture picture;
  picture.png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return {std::nullopt, "it cannot be read"};
  const std::optional<FigurePixels> size = pngHeaderSize(picture.png);
  if (!size) return {std::nullopt, "it is no PNG file"};
  if (std::string fault = figurePixelsFault(*size); !fault.empty()) return {std::nullopt, fault};
  picture.size = PictureSize{static_cast<int>(size->width), static_cast<int>(size->height)};
  return {std::move(picture), ""};
}

}  // namespace pellora
