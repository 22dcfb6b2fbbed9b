#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <limits>

#include "pooltool/failure.h"
#include "pooltool/import/pdf_document.h"

namespace pellora::pooltool {

struct PdfDocument {
  std::string bytes;  // the library reads from them for as long as the document is open
  std::unique_ptr<poppler::document> document;
};

void PdfDocumentClose::operator()(PdfDocument* document) const {
  delete document;
}

bool pdfInputBuiltIn() {
  return true;
}

namespace {

// The library's own complaints about a damaged file would come between the tool's messages.
void quiet(const std::string&, void*) {}

}  // namespace

PdfHandle openPdf(std::string_view bytes, const std::string& name) {
  const auto refuse = [&](std::string_view why) {
    throw Failure("cannot read " + name + ": " + std::string(why));
  };
  poppler::set_debug_error_function(quiet, nullptr);
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    refuse("the file is too large for the PDF library");
  }
  PdfHandle handle(new PdfDocument{std::string(bytes), nullptr});
  handle->document.reset(poppler::document::load_from_raw_data(
      handle->bytes.data(), static_cast<int>(handle->bytes.size())));
  if (!handle->document) refuse("not a PDF document that can be read");
  if (handle->document->is_locked()) refuse("the PDF document is locked with a password");
  return handle;
}

std::vector<std::string> pdfPageTexts(const PdfDocument& document) {
  std::vector<std::string> texts;
  const int pages = document.document->pages();
  for (int i = 0; i < pages; ++i) {
    const std::unique_ptr<poppler::page> page(document.document->create_page(i));
    if (!page) {
      texts.emplace_back();
      continue;
    }
    const poppler::byte_array utf8 =
        page->text(poppler::rectf(), poppler::page::physical_layout).to_utf8();
    texts.emplace_back(utf8.begin(), utf8.end());
  }
  return texts;
}

std::string_view pdfBytes(const PdfDocument& document) {
  return document.bytes;
}

}  // namespace pellora::pooltool
