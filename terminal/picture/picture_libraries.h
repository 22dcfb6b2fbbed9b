#pragma once
// libchafa (with glib) and libpng, loaded when a figure is first to be drawn in cells. A start of
// the program loads neither: mapping them and the libraries they bring takes longer than all the
// rest of a start.

#include <chafa.h>
#include <png.h>

namespace pellora {

struct PictureLibraries {
  decltype(&chafa_canvas_config_new) canvasConfigNew;
  decltype(&chafa_canvas_config_unref) canvasConfigUnref;
  decltype(&chafa_canvas_config_set_geometry) canvasConfigSetGeometry;
  decltype(&chafa_canvas_config_set_cell_geometry) canvasConfigSetCellGeometry;
  decltype(&chafa_canvas_config_set_pixel_mode) canvasConfigSetPixelMode;
  decltype(&chafa_canvas_new) canvasNew;
  decltype(&chafa_canvas_unref) canvasUnref;
  decltype(&chafa_canvas_draw_all_pixels) canvasDrawAllPixels;
  decltype(&chafa_canvas_print) canvasPrint;
  decltype(&chafa_term_db_get_default) termDbGetDefault;
  decltype(&chafa_term_db_get_fallback_info) termDbGetFallbackInfo;
  decltype(&chafa_term_info_unref) termInfoUnref;
  decltype(&g_string_free) stringFree;
  decltype(&png_image_begin_read_from_memory) imageBeginReadFromMemory;
  decltype(&png_image_finish_read) imageFinishRead;
  decltype(&png_image_free) imageFree;
};

// The libraries, loaded at the first call; nullptr, then and later, when either cannot be loaded.
const PictureLibraries* pictureLibraries();

}  // namespace pellora
