#include "terminal/picture/picture_file.h"

#include <fstream>
#include <iterator>

namespace pellora {
namespace {

// A figure is a few hundred kilobytes; a file much larger is not one to send to a terminal, and
// its pixels would not fit in memory a study program should take.
constexpr std::uintmax_t kLargestFile = 16 * 1024 * 1024;
constexpr int kLargestSide = 8192;

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

std::uint32_t bigEndian(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

std::optional<PictureSize> pngSize(std::string_view bytes) {
  // The signature, then the IHDR chunk: length, "IHDR", width, height.
  if (bytes.size() < 24 || !bytes.starts_with(kPngSignature) || bytes.substr(12, 4) != "IHDR") {
    return std::nullopt;
  }
  const std::uint32_t width = bigEndian(bytes, 16), height = bigEndian(bytes, 20);
  if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) {
    return std::nullopt;
  }
  return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<Picture> loadPicture(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t length = std::filesystem::file_size(file, error);
  if (error || length > kLargestFile) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  Picture picture;
  picture.png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  const auto size = pngSize(picture.png);
  if (!size) return std::nullopt;
  picture.size = *size;
  return picture;
}

}  // namespace pellora
