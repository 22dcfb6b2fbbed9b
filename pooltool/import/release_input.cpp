#include "pooltool/import/release_input.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "formats/figures.h"
#include "ground/first_seen.h"
#include "pooltool/failure.h"
#include "pooltool/file_output.h"
#include "pooltool/import/figure_pages.h"
#include "pooltool/import/pdf_image_sizes.h"
#include "pooltool/import/pdf_pictures.h"

namespace pellora::pooltool {

ReleaseInput readRelease(std::string bytes, const std::string& name) {
  ReleaseInput release;
  if (!isPdf(bytes)) {
    release.text = std::move(bytes);
    return release;
  }
  release.pdf = openPdf(bytes, name);
  release.imageSizes = declaredImageSizes(bytes);
  release.pages = pdfPageTexts(*release.pdf);
  // A PDF that the library opens but that gives no text at all (no page, or pages whose content
  // is damaged or only pictures) could not be read; a release with text but no question is a
  // finding of the import.
  const bool holdsText = std::any_of(
      release.pages.begin(), release.pages.end(),
      [](const std::string& page) { return page.find_first_not_of(" \t\r\n\f") != page.npos; });
  if (!holdsText) {
    throw Failure("cannot read " + name + ": " +
                  (release.pages.empty() ? "the PDF document has no page"
                                         : "no page of the PDF document holds text (it is "
                                           "damaged, or its pages are only pictures)"));
  }
  // Each page ends in a form feed, as in the text that pdftotext gives, so that the line
  // numbers of a fault are the lines of that text.
  for (const std::string& page : release.pages) {
    release.text += page;
    release.text += '\f';
  }
  return release;
}

bool FigureWriting::complete() const {
  return unmatched.empty() &&
         std::all_of(files.begin(), files.end(), [](const FigureFile& f) { return f.why.empty(); });
}

namespace {

// The picture of each figure the plan places, and each page it writes whole.
void writePlanned(const PdfPictures& pictures, const FigurePlan& plan,
                  const std::filesystem::path& directory, FigureWriting& writing) {
  const auto write = [&](FigureFile& file, auto png) {
    try {
      replaceFile(file.file, png());
    } catch (const Failure& notWritten) {
      file.why = notWritten.what();
    }
  };
  for (FigureFile& file : writing.files) {
    const auto source =
        std::find_if(plan.figures.begin(), plan.figures.end(),
                     [&](const FigureSource& s) { return s.figure == file.figure; });
    if (source == plan.figures.end()) {
      file.why = "its picture is not known (see the warning on the figure pages)";
    } else if (source->imageId < 0) {
      write(file, [&] { return pictures.pagePng(source->page); });
    } else {
      write(file, [&] { return pictures.imagePng(source->page, source->imageId); });
    }
  }
  for (const int page : plan.wholePages) {
    FigureFile file{"", (directory / wholePageFileName(page)).string(), ""};
    write(file, [&] { return pictures.pagePng(page); });
    writing.files.push_back(std::move(file));
  }
}

}  // namespace

FigureWriting writeFigures(const ReleaseInput& release, const std::vector<std::string>& figures,
                           const std::string& directory) {
  std::vector<std::string> names;
  for (const std::string& figure : figures) {
    appendIfNew(names, figure);
  }
  std::sort(names.begin(), names.end(), figureNameBefore);
  FigureWriting writing;
  if (names.empty()) return writing;
  const std::filesystem::path folder(directory);
  for (const std::string& name : names) {
    writing.files.push_back({name, (folder / figureFileName(name)).string(), ""});
  }
  const auto noneWritten = [&](const std::string& why) {
    for (FigureFile& file : writing.files) file.why = why;
    return std::move(writing);
  };
  if (!release.pdf) return noneWritten("figures are read from a PDF release only");
  // The library draws an image whole, however large it says it is: one past the bound on
  // figures is never handed to it. Which page holds it is not known before the library reads
  // the pages, so no picture of such a release is drawn.
  for (const FigurePixels& size : release.imageSizes) {
    if (const std::string fault = figurePixelsFault(size); !fault.empty()) {
      return noneWritten("the release holds an image of " + fault +
                         "; none of its pictures is drawn");
    }
  }
  std::error_code failure;
  std::filesystem::create_directories(folder, failure);
  if (failure) return noneWritten("cannot make " + directory + ": " + failure.message());
  if (!std::filesystem::is_directory(folder, failure)) {
    return noneWritten("cannot make " + directory + ": it is a file");
  }
  try {
    const PdfPictures pictures(*release.pdf);
    std::vector<FigurePage> pages = figurePages(release.pages);
    for (FigurePage& page : pages) page.images = inReadingOrder(pictures.images(page.page));
    const FigurePlan plan = planFigures(pages, names);
    writing.unmatched = plan.unmatched;
    writing.picturesLeft = plan.picturesLeft;
    writePlanned(pictures, plan, folder, writing);
  } catch (const Failure& unread) {
    return noneWritten(unread.what());
  }
  return writing;
}

namespace {

// The questions that cite `figure`, as "T1A01, T1B03".
std::string questionsCiting(const ImportReport& report, const std::vector<std::string>& figures) {
  std::string ids;
  for (std::size_t i = 0; i < report.figureIds.size() && i < report.figureNames.size(); ++i) {
    if (std::find(figures.begin(), figures.end(), report.figureNames[i]) == figures.end()) continue;
    if (ids.find(report.figureIds[i]) != std::string::npos) continue;
    ids += (ids.empty() ? "" : ", ") + report.figureIds[i];
  }
  return ids;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

std::string figureReport(const ImportReport& report, const FigureWriting& writing) {
  constexpr std::string_view intro = "Questions that cite a figure";
  if (report.figureIds.empty()) return std::string(intro) + ": none.\n";
  std::string out = std::string(intro) + ":\n";
  for (std::size_t i = 0; i < report.figureIds.size(); ++i) {
    out += "  " + report.figureIds[i];
    const std::string& figure = i < report.figureNames.size() ? report.figureNames[i] : "";
    const auto file = std::find_if(writing.files.begin(), writing.files.end(),
                                   [&](const FigureFile& f) { return f.figure == figure; });
    if (file == writing.files.end()) {
      out += ": figure " + figure;
    } else if (!file->why.empty()) {
      out += ": figure " + figure + ", not written: " + file->why;
    } else {
      out += ": " + file->file;
    }
    out += '\n';
  }
  for (const FigureFile& page : writing.files) {
    if (page.figure.empty() && page.why.empty())
      out += "  (a figure page whole: " + page.file + ")\n";
  }
  if (writing.files.empty()) {
    out +=
        "(pellora-pool import --figures DIR RELEASE.pdf OUT writes the figures of\n"
        "the PDF release into DIR)\n";
  }
  return out;
}

std::string figureTrouble(const ImportReport& report, const FigureWriting& writing) {
  std::string out;
  if (!writing.unmatched.empty()) {
    out += "warning: " + std::to_string(writing.unmatched.size()) +
           " figures are cited that no page names (" + joined(writing.unmatched) +
           "), but the figure pages hold " + std::to_string(writing.picturesLeft) +
           " pictures for them, so which is which cannot be told; each figure page is written "
           "whole instead; questions concerned: " +
           questionsCiting(report, writing.unmatched) + "\n";
  }
  std::size_t written = 0, cited = 0;
  std::string firstWhy;
  for (const FigureFile& file : writing.files) {
    if (file.figure.empty()) {
      if (!file.why.empty()) out += "warning: " + file.file + " not written: " + file.why + "\n";
      continue;
    }
    ++cited;
    if (file.why.empty()) {
      ++written;
    } else if (firstWhy.empty()) {
      firstWhy = file.why;
    }
  }
  if (cited > 0 && written == 0) {
    out +=
        "none of the " + std::to_string(cited) + " cited figures was written: " + firstWhy + "\n";
  } else if (written < cited) {
    out += "warning: " + std::to_string(cited - written) + " of the " + std::to_string(cited) +
           " cited figures not written (see the report)\n";
  }
  return out;
}

}  // namespace pellora::pooltool
