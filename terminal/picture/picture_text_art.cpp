// Text art of a line drawing: its ink as braille dots (or ASCII dots), cropped to the drawing.

#include <algorithm>
#include <cstdint>

#include "charset/utf8.h"
#include "terminal/picture/picture_bytes.h"

namespace pellora {
namespace {

// Darker than this, composed on white paper, is ink: the grey edge of a line drawn smooth
// counts, paper with a tint does not.
constexpr int kInkBelow = 160;

// The bit of each dot of a braille cell (U+2800 and up), by column then row.
constexpr std::uint8_t kBrailleBits[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
constexpr char32_t kBrailleBlank = 0x2800;

// ASCII by the two dots of a cell: none, top, bottom, both.
constexpr char kAsciiDots[4] = {' ', '\'', '.', ':'};

bool isInk(const Picture& picture, int x, int y) {
  const std::uint8_t* pixel =
      &picture.rgba[(static_cast<std::size_t>(y) * picture.size.width + x) * 4];
  const int alpha = pixel[3];
  const auto onPaper = [alpha](int value) { return (value * alpha + 255 * (255 - alpha)) / 255; };
  const int light =
      (299 * onPaper(pixel[0]) + 587 * onPaper(pixel[1]) + 114 * onPaper(pixel[2])) / 1000;
  return light < kInkBelow;
}

// The part of `from`..`from + length` that dot `dot` of `dots` stands for: at least one pixel.
std::pair<int, int> span(int from, int length, int dot, int dots) {
  const int begin = from + static_cast<int>(std::int64_t{dot} * length / dots);
  const int end = from + static_cast<int>(std::int64_t{dot + 1} * length / dots);
  return {begin, std::max(end, begin + 1)};
}

// A dot is ink when a fifth of its pixels are: a thin line made smaller stays, specks go.
bool dotIsInk(const Picture& picture, std::pair<int, int> xs, std::pair<int, int> ys) {
  int ink = 0;
  for (int y = ys.first; y < ys.second; ++y) {
    for (int x = xs.first; x < xs.second; ++x) ink += isInk(picture, x, y) ? 1 : 0;
  }
  return ink > 0 && ink * 5 >= (xs.second - xs.first) * (ys.second - ys.first);
}

}  // namespace

PixelSize textArtDots(bool utf8) {
  return utf8 ? PixelSize{2, 4} : PixelSize{1, 2};
}

std::optional<PixelBox> inkBox(const Picture& picture) {
  if (picture.rgba.empty()) return std::nullopt;
  int left = picture.size.width, top = picture.size.height, right = -1, bottom = -1;
  for (int y = 0; y < picture.size.height; ++y) {
    for (int x = 0; x < picture.size.width; ++x) {
      if (!isInk(picture, x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return std::nullopt;
  return PixelBox{left, top, right - left + 1, bottom - top + 1};
}

std::string textArtPicture(const Picture& picture, const PixelBox& box, const PictureFit& fit,
                           bool utf8) {
  const PixelSize dots = textArtDots(utf8);
  std::string out;
  for (int row = 0; row < fit.place.rows; ++row) {
    out += cursorAt(fit.place.row + row, fit.place.column);
    if (row == 0) out += "\x1b[0m";  // the terminal's own colours: its foreground on its background
    for (int column = 0; column < fit.place.columns; ++column) {
      unsigned bits = 0;
      for (int dx = 0; dx < dots.width; ++dx) {
        for (int dy = 0; dy < dots.height; ++dy) {
          const int x = column * dots.width + dx, y = row * dots.height + dy;
          if (x >= fit.pixels.width || y >= fit.pixels.height) continue;
          if (!dotIsInk(picture, span(box.x, box.width, x, fit.pixels.width),
                        span(box.y, box.height, y, fit.pixels.height))) {
            continue;
          }
          bits |= utf8 ? kBrailleBits[dx][dy] : 1u << dy;
        }
      }
      if (!utf8) {
        out += kAsciiDots[bits];
      } else if (bits == 0) {
        out += ' ';  // some fonts draw the blank braille cell as dots
      } else {
        appendUtf8(out, kBrailleBlank + bits);
      }
    }
  }
  return out;
}

}  // namespace pellora
