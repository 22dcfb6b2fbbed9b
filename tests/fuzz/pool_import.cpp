// The import of a release, the check of a pool and the image sizes a PDF declares, over arbitrary
// bytes: each ends with its own findings, never a crash. A pool that the import writes is, line
// by line, subelement headings and groups (a header and five lines for each of its questions),
// and the check calls it clean.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/pool_file.h"
#include "fuzz_check.h"
#include "pooltool/check/check.h"
#include "pooltool/import/figure_pages.h"
#include "pooltool/import/import.h"
#include "pooltool/import/pdf_image_sizes.h"

namespace {

using pellora::fuzz::require;

struct Outline {
  std::size_t headers = 0;
  std::size_t records = 0;
  std::size_t strays = 0;  // lines that are neither a heading nor part of a group
};

// Reads the pool as the program's formats say it is laid out.
Outline outlineOf(std::string_view pool) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0, end = pool.find(pellora::kLineEnd); end != std::string_view::npos;
       start = end + pellora::kLineEnd.size(), end = pool.find(pellora::kLineEnd, start)) {
    lines.push_back(pool.substr(start, end - start));
  }
  Outline outline;
  for (std::size_t i = 0; i < lines.size();) {
    if (pellora::isGroupHeader(lines[i])) {
      ++outline.headers;
      const auto size = static_cast<std::size_t>(pellora::groupSize(lines[i]));
      outline.records += size;
      i += 1 + size * pellora::kLinesPerRecord;
    } else {
      if (!pellora::readSubelementHeading(lines[i])) ++outline.strays;
      ++i;
    }
  }
  return outline;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The image sizes a PDF declares, read from any bytes before a PDF library sees them.
  for (const pellora::FigurePixels& declared : pellora::pooltool::declaredImageSizes(bytes)) {
    require(declared.width >= 0 && declared.height >= 0, "a declared size is a count");
  }
  const pellora::pooltool::ImportResult result = pellora::pooltool::importOfficial(bytes);
  if (result.converted()) {
    const auto& report = result.report;
    const Outline outline = outlineOf(result.pool);
    require(outline.strays == 0 && outline.headers == static_cast<std::size_t>(report.groups) &&
                outline.records == static_cast<std::size_t>(report.questions),
            "a written pool is its headings, its headers and five lines per question");
    require(result.pool.size() >= 2 && result.pool.ends_with("\r\n"),
            "every line of a written pool ends in CR LF");
    require(report.figureIds.size() == report.figureNames.size(),
            "each question that refers to a figure has its figure's name");
    const pellora::pooltool::CheckResult checked = pellora::pooltool::checkPool(result.pool);
    require(checked.clean(), "every pool the import writes is one the check calls clean");
  } else {
    require(result.pool.empty(), "nothing is written when the release has a fault");
  }
  pellora::pooltool::checkPool(bytes);
  pellora::pooltool::planFigures(pellora::pooltool::figurePages({std::string(bytes)}),
                                 {"T-1", "E6-2"});
  return 0;
}
