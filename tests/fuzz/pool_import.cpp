// The import of a release and the check of a pool over arbitrary bytes: each ends with its own
// findings, never a crash, and a pool that the import writes holds exactly its group header
// lines and five lines for each question.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "pooltool/check.h"
#include "pooltool/figure_pages.h"
#include "pooltool/import.h"

namespace {

using pellora::fuzz::require;

std::size_t countLines(std::string_view pool) {
  std::size_t lines = 0;
  for (std::size_t at = pool.find("\r\n"); at != std::string_view::npos;
       at = pool.find("\r\n", at + 2)) {
    ++lines;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const pellora::pooltool::ImportResult result = pellora::pooltool::importOfficial(bytes);
  if (result.converted()) {
    const auto& report = result.report;
    require(
        countLines(result.pool) == static_cast<std::size_t>(report.groups + 5 * report.questions),
        "a written pool is its headers and five lines per question");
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
