#pragma once
// A release published as PDF, read through the platform's PDF library when it was there at
// build time: the text of each page, and a page drawn as a PNG picture.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pellora::pooltool {

inline bool isPdf(std::string_view bytes) {
  return bytes.starts_with("%PDF-");
}

// False when the tool was built without the PDF library: a PDF must then be converted to text.
bool pdfInputBuiltIn();

struct PdfDocument;
struct PdfDocumentClose {
  void operator()(PdfDocument* document) const;
};
using PdfHandle = std::unique_ptr<PdfDocument, PdfDocumentClose>;

// Null, with the reason in `why`, when the bytes are not a PDF that can be read.
PdfHandle openPdf(std::string_view bytes, std::string& why);

// The text of every page in UTF-8, laid out as on the page (as `pdftotext -layout` gives it), so
// that a hyphen at the end of a line stays.
std::vector<std::string> pdfPageTexts(const PdfDocument& document);

// Draws page `page` (from 0) into the PNG file `file`.
bool writePdfPagePng(const PdfDocument& document, int page, const std::string& file,
                     std::string& why);

}  // namespace pellora::pooltool
