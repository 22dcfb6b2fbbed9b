#pragma once
// What the import reads from a release file: its text as it stands, or the text of a PDF's
// pages; and, from a PDF, the pictures of its figures.

#include <string>
#include <vector>

#include "formats/figures.h"
#include "pooltool/import/import.h"
#include "pooltool/import/pdf_document.h"

namespace pellora::pooltool {

struct ReleaseInput {
  std::string text;                      // the text the import reads
  std::vector<std::string> pages;        // PDF: the text of each page
  PdfHandle pdf;                         // PDF: the open document, whose pages show the figures
  std::vector<FigurePixels> imageSizes;  // PDF: the sizes its images declare
};

// The release in `bytes`, read from the file `name`: a PDF that cannot be read, or that gives no
// text, is a Failure that names the file.
ReleaseInput readRelease(std::string bytes, const std::string& name);

struct FigureFile {
  std::string figure;  // "T-1"; "" for a figure page written whole
  std::string file;    // where it was written, or was to be
  std::string why;     // not empty: it was not written, and why
};

struct FigureWriting {
  std::vector<FigureFile> files;  // the cited figures in the order of their names, then the
                                  // figure pages written whole
  // The cited figures that no page names, when they are not as many as the pictures left for
  // them (then the figure pages are written whole), and those pictures' count.
  std::vector<std::string> unmatched;
  std::size_t picturesLeft = 0;
  bool complete() const;  // every cited figure written as itself
};

// Writes each cited figure of a PDF release into `directory` as "T-1.png", each file first
// beside its place and then renamed, creating the directory when it is missing.
FigureWriting writeFigures(const ReleaseInput& release, const std::vector<std::string>& figures,
                           const std::string& directory);

// The report's lines on the questions that cite a figure: for each, its file when one was
// written.
std::string figureReport(const ImportReport& report, const FigureWriting& writing);

// The warnings and the error of figures not written: the questions concerned and why; "" when
// every figure was written.
std::string figureTrouble(const ImportReport& report, const FigureWriting& writing);

}  // namespace pellora::pooltool
