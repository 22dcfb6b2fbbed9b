#include "pooltool/figure_pages.h"

#include <algorithm>

#include "pooltool/official_lines.h"
#include "pooltool/text_scan.h"

namespace pellora::pooltool {

std::optional<std::string> figureReferredTo(std::string_view text, std::size_t& from) {
  constexpr std::string_view word = "figure";
  const std::size_t found = findWord(text, word, from);
  if (found == std::string_view::npos) return std::nullopt;
  std::size_t at = found + word.size();
  if (at < text.size() && text[at] == ' ') ++at;
  std::size_t end = at;
  while (end < text.size() && (isUpper(text[end]) || isDigit(text[end]) || text[end] == '-')) {
    ++end;
  }
  while (end > at && text[end - 1] == '-') --end;
  from = std::max(end, found + word.size());
  const std::string_view name = text.substr(at, end - at);
  if (name.empty() || !isUpper(name[0]) || name.find('-') == std::string_view::npos) return "";
  return std::string(name);
}

std::optional<std::string> figureReferredTo(std::string_view text) {
  std::size_t from = 0;
  return figureReferredTo(text, from);
}

namespace {

struct PageLook {
  bool hasQuestion = false;
  bool hasText = false;  // more than blank lines and a page number
  std::vector<std::string> figuresNamed;
};

PageLook look(const std::string& pageText) {
  PageLook page;
  for (const OfficialLine& line : readOfficialLines(pageText, SourceEncoding::Utf8)) {
    if (line.kind == LineKind::QuestionStart) page.hasQuestion = true;
    if (line.kind != LineKind::Blank && line.kind != LineKind::PageNumber) page.hasText = true;
    std::size_t from = 0;
    while (const auto name = figureReferredTo(line.text, from)) {
      if (!name->empty()) page.figuresNamed.push_back(*name);
    }
  }
  return page;
}

}  // namespace

std::map<std::string, int> figurePages(const std::vector<std::string>& pageTexts,
                                       const std::vector<std::string>& figures) {
  std::vector<PageLook> pages;
  int afterQuestions = 0;
  for (const std::string& text : pageTexts) {
    pages.push_back(look(text));
    if (pages.back().hasQuestion) afterQuestions = static_cast<int>(pages.size());
  }
  std::map<std::string, int> found;
  std::vector<std::string> unnamed;
  for (const std::string& figure : figures) {
    if (figure.empty() || found.contains(figure)) continue;
    for (int p = afterQuestions; p < static_cast<int>(pages.size()); ++p) {
      const auto& named = pages[static_cast<std::size_t>(p)].figuresNamed;
      if (std::find(named.begin(), named.end(), figure) != named.end()) {
        found[figure] = p;
        break;
      }
    }
    if (!found.contains(figure) &&
        std::find(unnamed.begin(), unnamed.end(), figure) == unnamed.end()) {
      unnamed.push_back(figure);
    }
  }
  // Figures drawn as pictures without a caption in text: one such page shows all of them; as
  // many such pages as figures show one each, in order; any other count cannot be told apart.
  std::vector<int> bare;
  for (int p = afterQuestions; p < static_cast<int>(pages.size()); ++p) {
    if (!pages[static_cast<std::size_t>(p)].hasText) bare.push_back(p);
  }
  if (bare.size() == 1) {
    for (const std::string& figure : unnamed) found[figure] = bare.front();
  } else if (bare.size() == unnamed.size()) {
    for (std::size_t i = 0; i < unnamed.size(); ++i) found[unnamed[i]] = bare[i];
  }
  return found;
}

}  // namespace pellora::pooltool
