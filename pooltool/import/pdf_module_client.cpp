// The reading of a PDF (pdf_document.h, pdf_pictures.h) through the PDF module, loaded by the
// first call that needs it: the other commands start without the PDF and picture libraries.

#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "pooltool/failure.h"
#include "pooltool/import/pdf_document.h"
#include "pooltool/import/pdf_module.h"
#include "pooltool/import/pdf_pictures.h"
#include "pooltool/modules.h"

#if defined(__SANITIZE_ADDRESS__)
#define PELLORA_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELLORA_LEAK_CHECK 1
#endif
#endif
#if defined(PELLORA_LEAK_CHECK)
// The font library under poppler keeps what it looked up until the process ends; the leak
// checker of a sanitizer build would take that for a leak of ours. It reads this from the
// program, not from a module loaded later.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif

namespace pellora::pooltool {
namespace {

const PelloraPdfModule& pdfModule() {
  return moduleTable<PelloraPdfModule>(kPdfModuleFile, kPdfModuleEntry, "which reads PDF releases");
}

void append(void* into, const char* bytes, std::size_t size) {
  static_cast<std::string*>(into)->append(bytes, size);
}

PelloraBytesTaker into(std::string& bytes) {
  return {append, &bytes};
}

// A call of the module; its failure is thrown here, as the tool's own.
template <typename Call>
void call(Call module) {
  std::string why;
  const int status = module(into(why));
  if (status == kPelloraOutOfMemory) throw std::bad_alloc();
  if (status != 0) throw Failure(why, status);
}

}  // namespace

struct PdfDocument {
  void* inModule = nullptr;
};

void PdfDocumentClose::operator()(PdfDocument* document) const {
  if (document->inModule != nullptr) pdfModule().closeDocument(document->inModule);
  delete document;
}

bool pdfInputBuiltIn() {
  return true;
}

PdfHandle openPdf(std::string_view bytes, const std::string& name) {
  const PelloraPdfModule& module = pdfModule();
  PdfHandle handle(new PdfDocument);
  call([&](PelloraBytesTaker failed) {
    return module.openDocument(bytes.data(), bytes.size(), name.c_str(), &handle->inModule, failed);
  });
  return handle;
}

std::vector<std::string> pdfPageTexts(const PdfDocument& document) {
  std::vector<std::string> texts;
  const PelloraBytesTaker page{[](void* pages, const char* bytes, std::size_t size) {
                                 static_cast<std::vector<std::string>*>(pages)->emplace_back(bytes,
                                                                                             size);
                               },
                               &texts};
  call([&](PelloraBytesTaker failed) {
    return pdfModule().pageTexts(document.inModule, page, failed);
  });
  return texts;
}

bool pdfPicturesBuiltIn() {
  return PELLORA_PDF_PICTURES != 0;
}

struct PdfPictures::State {
  void* inModule = nullptr;
  ~State() {
    if (inModule != nullptr) pdfModule().closePictures(inModule);
  }
};

PdfPictures::PdfPictures(const PdfDocument& document) : state_(std::make_unique<State>()) {
  call([&](PelloraBytesTaker failed) {
    return pdfModule().openPictures(document.inModule, &state_->inModule, failed);
  });
}

PdfPictures::~PdfPictures() = default;

std::vector<PageImage> PdfPictures::images(int page) const {
  std::vector<PageImage> images;
  const PelloraImageTaker image{[](void* found, const PelloraPageImage* plain) {
                                  static_cast<std::vector<PageImage>*>(found)->push_back(
                                      {plain->id, {plain->x1, plain->y1, plain->x2, plain->y2}});
                                },
                                &images};
  call([&](PelloraBytesTaker failed) {
    return pdfModule().pageImages(state_->inModule, page, image, failed);
  });
  return images;
}

std::string PdfPictures::imagePng(int page, int imageId) const {
  std::string png;
  call([&](PelloraBytesTaker failed) {
    return pdfModule().imagePng(state_->inModule, page, imageId, into(png), failed);
  });
  return png;
}

std::string PdfPictures::pagePng(int page) const {
  std::string png;
  call([&](PelloraBytesTaker failed) {
    return pdfModule().pagePng(state_->inModule, page, into(png), failed);
  });
  return png;
}

}  // namespace pellora::pooltool
