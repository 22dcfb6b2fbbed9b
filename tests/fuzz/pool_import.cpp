// The import of a release and the check of a pool over arbitrary bytes: each ends with its own
// findings, never a crash, and a pool that the import writes holds exactly its subelement
// heading lines, its group header lines and five lines for each question.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "pool/pool_line.h"
#include "pooltool/check.h"
#include "pooltool/figure_pages.h"
#include "pooltool/import.h"

namespace {

using pellora::fuzz::require;

struct LineCount {
  std::size_t all = 0;
  std::size_t headings = 0;  // subelement headings, each just before a group header
};

LineCount countLines(std::string_view pool) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0, end = pool.find("\r\n"); end != std::string_view::npos;
       start = end + 2, end = pool.find("\r\n", start)) {
    lines.push_back(pool.substr(start, end - start));
  }
  LineCount count{lines.size(), 0};
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].starts_with("SUBELEMENT ") && pellora::isGroupHeader(lines[i + 1])) {
      ++count.headings;
    }
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const pellora::pooltool::ImportResult result = pellora::pooltool::importOfficial(bytes);
  if (result.converted()) {
    const auto& report = result.report;
    const LineCount lines = countLines(result.pool);
    require(lines.all == lines.headings + static_cast<std::size_t>(report.groups) +
                             5 * static_cast<std::size_t>(report.questions),
            "a written pool is its headings, its headers and five lines per question");
    require(result.pool.size() >= 2 && result.pool.ends_with("\r\n"),
            "every line of a written pool ends in CR LF");
    require(report.figureIds.size() == report.figureNames.size(),
            "each question that refers to a figure has its figure's name");
    pellora::pooltool::checkPool(result.pool);
  } else {
    require(result.pool.empty(), "nothing is written when the release has a fault");
  }
  pellora::pooltool::checkPool(bytes);
  pellora::pooltool::figurePages({std::string(bytes)}, {"T-1"});
  return 0;
}
