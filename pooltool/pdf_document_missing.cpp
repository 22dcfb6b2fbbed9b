// Built when the PDF library was not found: a PDF release is refused with its own message.

#include "pooltool/pdf_document.h"

namespace pellora::pooltool {

struct PdfDocument {};

void PdfDocumentClose::operator()(PdfDocument* document) const {
  delete document;
}

bool pdfInputBuiltIn() {
  return false;
}

PdfHandle openPdf(std::string_view, std::string& why) {
  why = "PDF input was not built into this pellora-pool";
  return nullptr;
}

std::vector<std::string> pdfPageTexts(const PdfDocument&) {
  return {};
}

bool writePdfPagePng(const PdfDocument&, int, const std::string&, std::string& why) {
  why = "PDF input was not built into this pellora-pool";
  return false;
}

}  // namespace pellora::pooltool
