#pragma once
// The pictures of a PDF release: each image of a page with its place, an image or a whole page
// as PNG bytes. Read through poppler's GLib interface (the C++ one gives no access to a page's
// images) from the same bytes as the document's text.

#include <memory>
#include <string>
#include <vector>

#include "pooltool/import/figure_pages.h"
#include "pooltool/import/pdf_document.h"

namespace pellora::pooltool {

// False when the tool was built without poppler's GLib interface: no figure can be written.
bool pdfPicturesBuiltIn();

class PdfPictures {
 public:
  // A Failure when the pictures cannot be read (or were not built in).
  explicit PdfPictures(const PdfDocument& document);
  ~PdfPictures();
  PdfPictures(const PdfPictures&) = delete;
  PdfPictures& operator=(const PdfPictures&) = delete;

  // The images drawn on page `page` (from 0), in no particular order.
  std::vector<PageImage> images(int page) const;
  // The PNG bytes of an image of a page, or of the whole page; a Failure says why there are none.
  // Either is at most kLargestPictureSide pixels on its longer side.
  std::string imagePng(int page, int imageId) const;
  std::string pagePng(int page) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Larger pictures are made smaller: a figure needs no more to be read or printed, and a page of
// many thousand points drawn at full size would not fit in memory.
inline constexpr int kLargestPictureSide = 4096;

}  // namespace pellora::pooltool
