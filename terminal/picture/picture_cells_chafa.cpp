// Pictures drawn in cells, through libchafa: sixel images and text art.

#include <chafa.h>

#include <memory>

#include "charset/utf8.h"
#include "terminal/picture/picture_bytes.h"
#include "terminal/picture/picture_libraries.h"

namespace pellora {
namespace {

// Asked for only once cellPicturesBuiltIn() has found the libraries.
const PictureLibraries& lib() {
  return *pictureLibraries();
}

struct ConfigFree {
  void operator()(ChafaCanvasConfig* config) const { lib().canvasConfigUnref(config); }
};
struct CanvasFree {
  void operator()(ChafaCanvas* canvas) const { lib().canvasUnref(canvas); }
};
struct SymbolsFree {
  void operator()(ChafaSymbolMap* symbols) const { lib().symbolMapUnref(symbols); }
};
struct TermInfoFree {
  void operator()(ChafaTermInfo* info) const { lib().termInfoUnref(info); }
};
using Config = std::unique_ptr<ChafaCanvasConfig, ConfigFree>;
using Canvas = std::unique_ptr<ChafaCanvas, CanvasFree>;

Config configFor(const PicturePlace& place) {
  Config config(lib().canvasConfigNew());
  lib().canvasConfigSetGeometry(config.get(), place.columns, place.rows);
  return config;
}

Canvas drawn(const Config& config, const Picture& picture) {
  Canvas canvas(lib().canvasNew(config.get()));
  lib().canvasDrawAllPixels(canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, picture.rgba.data(),
                            picture.size.width, picture.size.height, picture.size.width * 4);
  return canvas;
}

// A colour of the 256 as SGR parameters; a negative one is the terminal's own.
std::string colour(int value, bool background) {
  if (value < 0 || value > 255) return background ? "49" : "39";
  return (background ? "48;5;" : "38;5;") + std::to_string(value);
}

}  // namespace

bool cellPicturesBuiltIn() {
  return pictureLibraries() != nullptr;
}

std::string sixelPicture(Picture& picture, const PicturePlace& place, int cellWidth,
                         int cellHeight) {
  if (!decodePicture(picture)) return "";
  Config config = configFor(place);
  lib().canvasConfigSetCellGeometry(config.get(), cellWidth, cellHeight);
  lib().canvasConfigSetPixelMode(config.get(), CHAFA_PIXEL_MODE_SIXELS);
  Canvas canvas = drawn(config, picture);
  const std::unique_ptr<ChafaTermInfo, TermInfoFree> info(
      lib().termDbGetFallbackInfo(lib().termDbGetDefault()));
  GString* text = lib().canvasPrint(canvas.get(), info.get());
  std::string out = cursorAt(place.row, place.column);
  out.append(text->str, text->len);
  lib().stringFree(text, TRUE);
  return out;
}

std::string textArtPicture(Picture& picture, const PicturePlace& place, bool utf8) {
  if (!decodePicture(picture)) return "";
  Config config = configFor(place);
  lib().canvasConfigSetCanvasMode(config.get(), CHAFA_CANVAS_MODE_INDEXED_256);
  const std::unique_ptr<ChafaSymbolMap, SymbolsFree> symbols(lib().symbolMapNew());
  lib().symbolMapAddByTags(
      symbols.get(),
      utf8 ? static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER |
                                          CHAFA_SYMBOL_TAG_SPACE)
           : CHAFA_SYMBOL_TAG_ASCII);
  lib().canvasConfigSetSymbolMap(config.get(), symbols.get());
  Canvas canvas = drawn(config, picture);
  std::string out;
  for (int y = 0; y < place.rows; ++y) {
    out += cursorAt(place.row + y, place.column);
    std::string last;
    for (int x = 0; x < place.columns; ++x) {
      int foreground = -1, background = -1;
      lib().canvasGetRawColorsAt(canvas.get(), x, y, &foreground, &background);
      const std::string sgr =
          "\x1b[0;" + colour(foreground, false) + ";" + colour(background, true) + "m";
      if (sgr != last) out += sgr;
      last = sgr;
      const gunichar symbol = lib().canvasGetCharAt(canvas.get(), x, y);
      // Only printable symbols of one column reach the terminal; anything else is a blank.
      const bool printable = symbol >= 0x20 && symbol != 0x7f && (symbol < 0x80 || utf8) &&
                             (symbol < 0x80 || symbol >= 0xa0) && !lib().unicharIsWide(symbol);
      appendUtf8(out, printable ? static_cast<char32_t>(symbol) : U' ');
    }
  }
  return out + "\x1b[0m";
}

}  // namespace pellora
