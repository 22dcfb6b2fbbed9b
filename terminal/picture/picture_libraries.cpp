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
  // glib's two functions come with libchafa, which needs glib itself.
  if (!allBound({
          bindFunction(chafa, "chafa_canvas_config_new", libraries.canvasConfigNew),
          bindFunction(chafa, "chafa_canvas_config_unref", libraries.canvasConfigUnref),
          bindFunction(chafa, "chafa_canvas_config_set_geometry",
                       libraries.canvasConfigSetGeometry),
          bindFunction(chafa, "chafa_canvas_config_set_cell_geometry",
                       libraries.canvasConfigSetCellGeometry),
          bindFunction(chafa, "chafa_canvas_config_set_pixel_mode",
                       libraries.canvasConfigSetPixelMode),
          bindFunction(chafa, "chafa_canvas_config_set_canvas_mode",
                       libraries.canvasConfigSetCanvasMode),
          bindFunction(chafa, "chafa_canvas_config_set_symbol_map",
                       libraries.canvasConfigSetSymbolMap),
          bindFunction(chafa, "chafa_canvas_new", libraries.canvasNew),
          bindFunction(chafa, "chafa_canvas_unref", libraries.canvasUnref),
          bindFunction(chafa, "chafa_canvas_draw_all_pixels", libraries.canvasDrawAllPixels),
          bindFunction(chafa, "chafa_canvas_print", libraries.canvasPrint),
          bindFunction(chafa, "chafa_canvas_get_raw_colors_at", libraries.canvasGetRawColorsAt),
          bindFunction(chafa, "chafa_canvas_get_char_at", libraries.canvasGetCharAt),
          bindFunction(chafa, "chafa_symbol_map_new", libraries.symbolMapNew),
          bindFunction(chafa, "chafa_symbol_map_unref", libraries.symbolMapUnref),
          bindFunction(chafa, "chafa_symbol_map_add_by_tags", libraries.symbolMapAddByTags),
          bindFunction(chafa, "chafa_term_db_get_default", libraries.termDbGetDefault),
          bindFunction(chafa, "chafa_term_db_get_fallback_info", libraries.termDbGetFallbackInfo),
          bindFunction(chafa, "chafa_term_info_unref", libraries.termInfoUnref),
          bindFunction(chafa, "g_string_free", libraries.stringFree),
          bindFunction(chafa, "g_unichar_iswide", libraries.unicharIsWide),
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
