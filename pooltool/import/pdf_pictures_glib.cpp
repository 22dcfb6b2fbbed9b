#include <cairo.h>
#include <poppler.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "pooltool/failure.h"
#include "pooltool/import/pdf_pictures.h"

namespace pellora::pooltool {

namespace {

// A whole page drawn at this resolution is sharp enough to read and print.
constexpr double kPageDotsPerInch = 150.0;

struct SurfaceFree {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;
struct ContextFree {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using Context = std::unique_ptr<cairo_t, ContextFree>;
// Pages and the document are GLib objects, each let go of by its reference.
struct ObjectFree {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using Page = std::unique_ptr<PopplerPage, ObjectFree>;
using Document = std::unique_ptr<PopplerDocument, ObjectFree>;

[[noreturn]] void notDrawn(const std::string& why) {
  throw Failure(why, kFindings);
}

// A new white surface of `width` x `height` pixels; a Failure when the library cannot make it.
Surface canvas(int width, int height) {
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    notDrawn("the picture library cannot make a picture of " + std::to_string(width) + " x " +
             std::to_string(height) + " pixels");
  }
  return surface;
}

// A white surface of `width` x `height` pixels with `paint` drawn on it at `scale`; a Failure that
// names `what` when the library cannot draw it.
template <typename Paint>
Surface drawnOnWhite(int width, int height, double scale, const std::string& what, Paint paint) {
  Surface surface = canvas(width, height);
  const Context draw(cairo_create(surface.get()));
  cairo_set_source_rgb(draw.get(), 1, 1, 1);
  cairo_paint(draw.get());
  cairo_scale(draw.get(), scale, scale);
  paint(draw.get());
  if (cairo_status(draw.get()) != CAIRO_STATUS_SUCCESS) notDrawn(what + " could not be drawn");
  cairo_surface_flush(surface.get());
  return surface;
}

// Whether every pixel of `surface` is of one colour: what a damaged image stream decodes to
// (a filter that cannot decode its data gives no pixel at all, and the rest is blank).
bool singleColour(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return false;
  // RGB24 leaves the top byte of each pixel unused.
  const std::uint32_t mask = format == CAIRO_FORMAT_RGB24 ? 0x00ffffffu : 0xffffffffu;
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  if (data == nullptr || width < 1 || height < 1) return false;
  std::uint32_t first = 0;
  std::memcpy(&first, data, sizeof first);
  first &= mask;
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      std::uint32_t pixel = 0;
      std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
      if ((pixel & mask) != first) return false;
    }
  }
  return true;
}

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The PNG bytes of what the library handed back, checked: no picture, an empty one or a single
// pixel is not a figure.
std::string pngOf(cairo_surface_t* surface) {
  if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    notDrawn("the PDF library gave no picture of it");
  }
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  if (width < 2 || height < 2) {
    notDrawn("the PDF library gave a picture of " + std::to_string(width) + " x " +
             std::to_string(height) + " pixels");
  }
  if (singleColour(surface)) {
    notDrawn("its picture is of a single colour, nothing drawn on it (a damaged image?)");
  }
  std::string png;
  if (cairo_surface_write_to_png_stream(surface, append, &png) != CAIRO_STATUS_SUCCESS ||
      png.empty()) {
    notDrawn("the picture could not be made into PNG");
  }
  return png;
}

// The scale that brings `width` x `height` within kLargestPictureSide, at most `wanted`.
double boundedScale(double width, double height, double wanted) {
  return std::min(wanted, kLargestPictureSide / std::max({width, height, 1.0}));
}

int pixels(double length, double scale) {
  return std::max(1, static_cast<int>(std::lround(length * scale)));
}

}  // namespace

bool pdfPicturesBuiltIn() {
  return true;
}

struct PdfPictures::State {
  Document document;
  Page page(int index) const {
    if (index < 0 || index >= poppler_document_get_n_pages(document.get())) {
      notDrawn("the document has no page " + std::to_string(index + 1));
    }
    Page page(poppler_document_get_page(document.get(), index));
    if (!page) notDrawn("the PDF library cannot read page " + std::to_string(index + 1));
    return page;
  }
};

PdfPictures::PdfPictures(const PdfDocument& document) : state_(std::make_unique<State>()) {
  const std::string_view bytes = pdfBytes(document);
  // The document's bytes outlive this reading of them.
  GBytes* data = g_bytes_new_static(bytes.data(), bytes.size());
  GError* error = nullptr;
  state_->document.reset(poppler_document_new_from_bytes(data, nullptr, &error));
  g_bytes_unref(data);
  if (!state_->document) {
    const std::string why = error != nullptr ? error->message : "no reason given";
    if (error != nullptr) g_error_free(error);
    notDrawn("the PDF library cannot read its pictures: " + why);
  }
}

PdfPictures::~PdfPictures() = default;

std::vector<PageImage> PdfPictures::images(int page) const {
  const Page shown = state_->page(page);
  GList* mapping = poppler_page_get_image_mapping(shown.get());
  std::vector<PageImage> images;
  for (GList* item = mapping; item != nullptr; item = item->next) {
    const auto* image = static_cast<const PopplerImageMapping*>(item->data);
    const PopplerRectangle& area = image->area;
    images.push_back({image->image_id,
                      {std::min(area.x1, area.x2), std::min(area.y1, area.y2),
                       std::max(area.x1, area.x2), std::max(area.y1, area.y2)}});
  }
  poppler_page_free_image_mapping(mapping);
  return images;
}

std::string PdfPictures::imagePng(int page, int imageId) const {
  const Page shown = state_->page(page);
  const Surface image(poppler_page_get_image(shown.get(), imageId));
  if (!image || cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return pngOf(nullptr);
  const int width = cairo_image_surface_get_width(image.get());
  const int height = cairo_image_surface_get_height(image.get());
  const double scale = boundedScale(width, height, 1.0);
  if (scale >= 1.0) return pngOf(image.get());
  const Surface smaller = drawnOnWhite(pixels(width, scale), pixels(height, scale), scale,
                                       "the picture", [&](cairo_t* draw) {
                                         cairo_set_source_surface(draw, image.get(), 0, 0);
                                         cairo_paint(draw);
                                       });
  return pngOf(smaller.get());
}

std::string PdfPictures::pagePng(int page) const {
  const Page shown = state_->page(page);
  double width = 0, height = 0;
  poppler_page_get_size(shown.get(), &width, &height);
  if (!(width > 0 && height > 0)) notDrawn("the page has no size");
  const double scale = boundedScale(width, height, kPageDotsPerInch / 72.0);
  const Surface surface =
      drawnOnWhite(pixels(width, scale), pixels(height, scale), scale, "the page",
                   [&](cairo_t* draw) { poppler_page_render(shown.get(), draw); });
  return pngOf(surface.get());
}

}  // namespace pellora::pooltool
