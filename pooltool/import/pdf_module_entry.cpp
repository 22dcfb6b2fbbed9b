// The entry of the PDF module: the reading of a PDF (pdf_document.h, pdf_pictures.h) behind the
// plain calls of pdf_module.h. A failure goes back as its message and status, never as a throw.

#include <new>
#include <string>
#include <string_view>

#include "pooltool/failure.h"
#include "pooltool/import/pdf_document.h"
#include "pooltool/import/pdf_module.h"
#include "pooltool/import/pdf_pictures.h"

namespace pellora::pooltool {
namespace {

void give(PelloraBytesTaker taker, std::string_view bytes) {
  taker.take(taker.into, bytes.data(), bytes.size());
}

template <typename Work>
int guarded(PelloraBytesTaker failed, Work work) {
  try {
    work();
    return 0;
  } catch (const Failure& failure) {
    give(failed, failure.what());
    return failure.status;
  } catch (const std::bad_alloc&) {
    return kPelloraOutOfMemory;
  } catch (const std::exception& other) {
    give(failed, std::string("the PDF library failed: ") + other.what());
    return kTrouble;
  }
}

PdfDocument& documentOf(void* document) {
  return *static_cast<PdfDocument*>(document);
}

const PdfPictures& picturesOf(void* pictures) {
  return *static_cast<const PdfPictures*>(pictures);
}

int openDocument(const char* bytes, std::size_t size, const char* name, void** document,
                 PelloraBytesTaker failed) {
  return guarded(failed, [&] { *document = openPdf({bytes, size}, name).release(); });
}

void closeDocument(void* document) {
  PdfDocumentClose()(static_cast<PdfDocument*>(document));
}

int pageTexts(void* document, PelloraBytesTaker page, PelloraBytesTaker failed) {
  return guarded(failed, [&] {
    for (const std::string& text : pdfPageTexts(documentOf(document))) give(page, text);
  });
}

int openPictures(void* document, void** pictures, PelloraBytesTaker failed) {
  return guarded(failed, [&] { *pictures = new PdfPictures(documentOf(document)); });
}

void closePictures(void* pictures) {
  delete static_cast<PdfPictures*>(pictures);
}

int pageImages(void* pictures, int page, PelloraImageTaker image, PelloraBytesTaker failed) {
  return guarded(failed, [&] {
    for (const PageImage& found : picturesOf(pictures).images(page)) {
      const PelloraPageImage plain{found.id, found.box.x1, found.box.y1, found.box.x2,
                                   found.box.y2};
      image.take(image.into, &plain);
    }
  });
}

int imagePng(void* pictures, int page, int imageId, PelloraBytesTaker png,
             PelloraBytesTaker failed) {
  return guarded(failed, [&] { give(png, picturesOf(pictures).imagePng(page, imageId)); });
}

int pagePng(void* pictures, int page, PelloraBytesTaker png, PelloraBytesTaker failed) {
  return guarded(failed, [&] { give(png, picturesOf(pictures).pagePng(page)); });
}

}  // namespace
}  // namespace pellora::pooltool

extern "C" [[gnu::visibility("default")]] const PelloraPdfModule* pelloraPdfModule() {
  using namespace pellora::pooltool;
  static const PelloraPdfModule module{
      pdfPicturesBuiltIn() ? 1 : 0,
      openDocument,
      closeDocument,
      pageTexts,
      openPictures,
      closePictures,
      pageImages,
      imagePng,
      pagePng,
  };
  return &module;
}
