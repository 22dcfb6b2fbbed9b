#include "terminal/picture/picture_bytes.h"

#include <array>
#include <string_view>

namespace pellora {
namespace {

// Kitty takes at most 4096 bytes of payload per escape code.
constexpr std::size_t kChunk = 4096;

std::string base64(std::string_view bytes) {
  constexpr std::string_view digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::array<unsigned, 3> b{};
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    for (std::size_t k = 0; k < n; ++k) b[k] = static_cast<unsigned char>(bytes[i + k]);
    const unsigned triple = b[0] << 16 | b[1] << 8 | b[2];
    out += digits[triple >> 18 & 63];
    out += digits[triple >> 12 & 63];
    out += n > 1 ? digits[triple >> 6 & 63] : '=';
    out += n > 2 ? digits[triple & 63] : '=';
  }
  return out;
}

}  // namespace

std::string cursorAt(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string kittyPicture(const Picture& picture, const PicturePlace& place, int id) {
  const std::string payload = base64(picture.png);
  // Transmit and show at once, PNG, scaled to the cells, the cursor left where it is, quiet.
  std::string out = cursorAt(place.row, place.column);
  const std::string keys = "a=T,f=100,t=d,i=" + std::to_string(id) +
                           ",c=" + std::to_string(place.columns) +
                           ",r=" + std::to_string(place.rows) + ",C=1,q=2";
  for (std::size_t from = 0; from < payload.size() || from == 0; from += kChunk) {
    const bool last = from + kChunk >= payload.size();
    out += "\x1b_G";
    if (from == 0) out += keys + ",";
    out += last ? "m=0;" : "m=1;";
    out.append(payload, from, kChunk);
    out += "\x1b\\";
  }
  return out;
}

std::string kittyRemoval(int id) {
  return "\x1b_Ga=d,d=I,i=" + std::to_string(id) + ",q=2\x1b\\";
}

std::string cellsErased(const PicturePlace& place) {
  std::string out = "\x1b[0m";
  for (int row = place.row; row < place.row + place.rows; ++row)
    out += cursorAt(row, place.column) + "\x1b[K";
  return out;
}

}  // namespace pellora
