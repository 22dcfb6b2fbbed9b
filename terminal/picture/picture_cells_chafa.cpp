// Sixel images, through libchafa.

#include <chafa.h>

#include <memory>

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
struct TermInfoFree {
  void operator()(ChafaTermInfo* info) const { lib().termInfoUnref(info); }
};

}  // namespace

bool cellPicturesBuiltIn() {
  return pictureLibraries() != nullptr;
}

std::string sixelPicture(Picture& picture, const PictureFit& fit) {
  if (!decodePicture(picture)) return "";
  // A canvas of one-pixel cells is the image in exactly the fitted pixels: libchafa fills the
  // canvas whole and makes its height a multiple of six, which the fit already is.
  const std::unique_ptr<ChafaCanvasConfig, ConfigFree> config(lib().canvasConfigNew());
  lib().canvasConfigSetGeometry(config.get(), fit.pixels.width, fit.pixels.height);
  lib().canvasConfigSetCellGeometry(config.get(), 1, 1);
  lib().canvasConfigSetPixelMode(config.get(), CHAFA_PIXEL_MODE_SIXELS);
  const std::unique_ptr<ChafaCanvas, CanvasFree> canvas(lib().canvasNew(config.get()));
  lib().canvasDrawAllPixels(canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, picture.rgba.data(),
                            picture.size.width, picture.size.height, picture.size.width * 4);
  const std::unique_ptr<ChafaTermInfo, TermInfoFree> info(
      lib().termDbGetFallbackInfo(lib().termDbGetDefault()));
  GString* text = lib().canvasPrint(canvas.get(), info.get());
  std::string out = cursorAt(fit.place.row, fit.place.column);
  out.append(text->str, text->len);
  lib().stringFree(text, TRUE);
  return out;
}

}  // namespace pellora
