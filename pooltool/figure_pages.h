#pragma once
// The figures of a release: the names its questions refer to ("figure T-1"), and the pages of
// the published document on which they are drawn.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellora::pooltool {

// The figure a text refers to: "T-1" in "in figure T-1"; "" when the text speaks of a figure
// without naming one; nullopt when it speaks of none. The search starts at `from` and, when a
// figure is found, leaves `from` just after it.
std::optional<std::string> figureReferredTo(std::string_view text, std::size_t& from);
std::optional<std::string> figureReferredTo(std::string_view text);

// The page (from 0) that shows each of `figures`, found among the pages that follow the last
// page with a question: the page whose text names the figure, or else a page without text.
// A figure that no such page shows is left out.
std::map<std::string, int> figurePages(const std::vector<std::string>& pageTexts,
                                       const std::vector<std::string>& figures);

}  // namespace pellora::pooltool
