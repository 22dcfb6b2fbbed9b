#pragma once
// What the import reads from a release file: its text as it stands, or the text of a PDF's
// pages; and, from a PDF, the pictures of its figures.

#include <string>
#include <vector>

#include "pooltool/import.h"
#include "pooltool/pdf_document.h"

namespace pellora::pooltool {

struct ReleaseInput {
  std::string text;                // the text the import reads
  std::vector<std::string> pages;  // PDF: the text of each page
  PdfHandle pdf;                   // PDF: the open document, whose pages show the figures
  std::string error;               // not empty: the file cannot be read as a release
};

ReleaseInput readRelease(std::string bytes);

struct FigureFile {
  std::string figure;  // "T-1"
  std::string file;    // where it was written
  std::string why;     // not empty: it was not written, and why
};

// Writes each named figure of a PDF release into `directory` as "T-1.png", creating the
// directory when it is missing.
std::vector<FigureFile> writeFigures(const ReleaseInput& release,
                                     const std::vector<std::string>& figures,
                                     const std::string& directory);

// The report's lines on the questions that refer to a figure: for each, the file to open beside
// the program, when `files` holds it.
std::string figureReport(const ImportReport& report, const std::vector<FigureFile>& files);

}  // namespace pellora::pooltool
