// Built when the PDF library was not found: a PDF release is refused with its own message.

#include "pooltool/failure.h"
#include "pooltool/import/pdf_document.h"

namespace pellora::pooltool {

struct PdfDocument {};

void PdfDocumentClose::operator()(PdfDocument* document) const {
  delete document;
}

bool pdfInputBuiltIn() {
  return false;
}

namespace {

constexpr std::string_view kNotBuiltIn = "PDF input was not built into this pellora-pool";

}  // namespace

PdfHandle openPdf(std::string_view, const std::string& name) {
  throw Failure(
      "cannot read " + name + ": " + std::string(kNotBuiltIn) +
      "\npellora-pool: convert it to text and import that instead:\n  pdftotext -layout " + name +
      " RELEASE.txt");
}

std::vector<std::string> pdfPageTexts(const PdfDocument&) {
  return {};
}

std::string_view pdfBytes(const PdfDocument&) {
  return {};
}

}  // namespace pellora::pooltool
