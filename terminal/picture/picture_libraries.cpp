#include "terminal/picture/picture_libraries.h"

#include <optional>

#include "devices/system/library_functions.h"

namespace pellora {
namespace {

std::optional<PictureLibraries> load() {
  // Kept open for the rest of the process, as the pictures drawn may be drawn again.
  void* chafa = ::dlopen(PELLORA_LIBCHAFA, RTLD_NOW | RTLD_LOCAL);
  void* png = ::dlopen(PELLORA_LIBPNG, RTLD_NOW | RTLD_LOCAL);
  if (chafa == nullptr || png == nullptr) return std::nullopt;
  PictureLibraries libraries;
  // glib's function comes with libchafa, which needs glib itself.
  if (!allBound({
          bindFunction(chafa, "chafa_canvas_config_new", libraries.canvasConfigNew),
          bindFunction(chafa, "chafa_canvas_config_unref", libraries.canvasConfigUnref),
          bindFunction(chafa, "chafa_canvas_config_set_geometry",
                       libraries.canvasConfigSetGeometry),
          bindFunction(chafa, "chafa_canvas_config_set_cell_geometry",
                       libraries.canvasConfigSetCellGeometry),
          bindFunction(chafa, "chafa_canvas_config_set_pixel_mode",
                       libraries.canvasConfigSetPixelMode),
          bindFunction(chafa, "chafa_canvas_new", libraries.canvasNew),
          bindFunction(chafa, "chafa_canvas_unref", libraries.canvasUnref),
          bindFunction(chafa, "chafa_canvas_draw_all_pixels", libraries.canvasDrawAllPixels),
          bindFunction(chafa, "chafa_canvas_print", libraries.canvasPrint),
          bindFunction(chafa, "chafa_term_db_get_default", libraries.termDbGetDefault),
          bindFunction(chafa, "chafa_term_db_get_fallback_info", libraries.termDbGetFallbackInfo),
          bindFunction(chafa, "chafa_term_info_unref", libraries.termInfoUnref),
          bindFunction(chafa, "g_string_free", libraries.stringFree),
          bindFunction(png, "png_image_begin_read_from_memory", libraries.imageBeginReadFromMemory),
          bindFunction(png, "png_image_finish_read", libraries.imageFinishRead),
          bindFunction(png, "png_image_free", libraries.imageFree),
      })) {
    return std::nullopt;
  }
  return libraries;
}

}  // namespace

const PictureLibraries* pictureLibraries() {
  static const std::optional<PictureLibraries> libraries = load();
  return libraries ? &*libraries : nullptr;
}

}  // namespace pellora
