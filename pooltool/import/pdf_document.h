#pragma once
// A release published as PDF, read through the platform's PDF library when it was there at
// build time: the text of each page (its pictures: pdf_pictures.h).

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

// The document in `bytes`, read from the file `name`: bytes that are not a PDF that can be read
// are a Failure that names the file.
PdfHandle openPdf(std::string_view bytes, const std::string& name);

// The text of every page in UTF-8, laid out as on the page (as `pdftotext -layout` gives it), so
// that a hyphen at the end of a line stays.
std::vector<std::string> pdfPageTexts(const PdfDocument& document);

// The bytes the document was read from, for another reading of them (its pictures).
std::string_view pdfBytes(const PdfDocument& document);

}  // namespace pellora::pooltool
