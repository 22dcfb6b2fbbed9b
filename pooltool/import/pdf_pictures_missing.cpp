// Built without poppler's GLib interface: the text of a PDF is read, its figures are not.

#include "pooltool/failure.h"
#include "pooltool/import/pdf_pictures.h"

namespace pellora::pooltool {

bool pdfPicturesBuiltIn() {
  return false;
}

struct PdfPictures::State {};

PdfPictures::PdfPictures(const PdfDocument&) {
  throw Failure(
      "this pellora-pool was built without poppler's GLib interface (libpoppler-glib-dev), "
      "which figures are read with",
      kFindings);
}

PdfPictures::~PdfPictures() = default;

std::vector<PageImage> PdfPictures::images(int) const {
  return {};
}

std::string PdfPictures::imagePng(int, int) const {
  return "";
}

std::string PdfPictures::pagePng(int) const {
  return "";
}

}  // namespace pellora::pooltool
