#include "pooltool/release_input.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "pooltool/figure_pages.h"

namespace pellora::pooltool {

ReleaseInput readRelease(std::string bytes) {
  ReleaseInput release;
  if (!isPdf(bytes)) {
    release.text = std::move(bytes);
    return release;
  }
  release.pdf = openPdf(bytes, release.error);
  if (!release.pdf) return release;
  release.pages = pdfPageTexts(*release.pdf);
  // Each page ends in a form feed, as in the text that pdftotext gives, so that the line
  // numbers of a fault are the lines of that text.
  for (const std::string& page : release.pages) {
    release.text += page;
    release.text += '\f';
  }
  return release;
}

std::vector<FigureFile> writeFigures(const ReleaseInput& release,
                                     const std::vector<std::string>& figures,
                                     const std::string& directory) {
  std::vector<std::string> names;
  for (const std::string& figure : figures) {
    if (!figure.empty() && std::find(names.begin(), names.end(), figure) == names.end()) {
      names.push_back(figure);
    }
  }
  std::vector<FigureFile> files;
  if (names.empty()) return files;
  std::error_code failure;
  if (release.pdf) std::filesystem::create_directories(directory, failure);
  const std::map<std::string, int> pages = figurePages(release.pages, names);
  for (const std::string& name : names) {
    FigureFile file{name, (std::filesystem::path(directory) / (name + ".png")).string(), ""};
    const auto page = pages.find(name);
    if (!release.pdf) {
      file.why = "figures are read from a PDF release only";
    } else if (failure) {
      file.why = "cannot make " + directory + ": " + failure.message();
    } else if (page == pages.end()) {
      file.why = "no page after the last question shows it";
    } else {
      writePdfPagePng(*release.pdf, page->second, file.file, file.why);
    }
    files.push_back(std::move(file));
  }
  return files;
}

std::string figureReport(const ImportReport& report, const std::vector<FigureFile>& files) {
  constexpr std::string_view intro = "Questions that refer to a figure (Pellora shows text only)";
  if (report.figureIds.empty()) return std::string(intro) + ": none.\n";
  std::string out = std::string(intro) + "; open the figure beside it:\n";
  for (std::size_t i = 0; i < report.figureIds.size(); ++i) {
    out += "  " + report.figureIds[i];
    const std::string& figure = i < report.figureNames.size() ? report.figureNames[i] : "";
    const auto file = std::find_if(files.begin(), files.end(),
                                   [&](const FigureFile& f) { return f.figure == figure; });
    if (figure.empty()) {
      out += ": names no figure";
    } else if (file == files.end()) {
      out += ": figure " + figure;
    } else if (!file->why.empty()) {
      out += ": figure " + figure + ", not written: " + file->why;
    } else {
      out += ": " + file->file;
    }
    out += '\n';
  }
  if (files.empty()) {
    out +=
        "(pellora-pool import --figures DIR RELEASE.pdf OUT writes the figures of the PDF "
        "release into DIR)\n";
  }
  return out;
}

}  // namespace pellora::pooltool
