#include "pooltool/import/figure_pages.h"

#include <algorithm>

#include "formats/figures.h"
#include "ground/first_seen.h"
#include "pooltool/import/official_lines.h"

namespace pellora::pooltool {

namespace {

bool holdsQuestion(const std::vector<OfficialLine>& lines) {
  return std::any_of(lines.begin(), lines.end(),
                     [](const OfficialLine& line) { return line.kind == LineKind::QuestionStart; });
}

// The figures named by the lines after the page's last question (all of them on a page without
// one): the question texts cite figures, the note and the captions name them.
std::vector<std::string> namedOutsideQuestions(const std::vector<OfficialLine>& lines) {
  std::size_t from = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == LineKind::QuestionStart) from = lines.size();
    if (lines[i].kind == LineKind::Separator) from = i + 1;
  }
  std::vector<std::string> named;
  for (std::size_t i = from; i < lines.size(); ++i) {
    for (std::string& name : citedFigures(lines[i].text)) {
      appendIfNew(named, std::move(name));
    }
  }
  return named;
}

bool cites(const std::vector<std::string>& cited, const std::string& name) {
  return std::find(cited.begin(), cited.end(), name) != cited.end();
}

}  // namespace

std::vector<FigurePage> figurePages(const std::vector<std::string>& pageTexts) {
  std::vector<std::vector<OfficialLine>> lines;
  int last = -1;
  for (const std::string& text : pageTexts) {
    lines.push_back(readOfficialLines(text, SourceEncoding::Utf8));
    if (holdsQuestion(lines.back())) last = static_cast<int>(lines.size()) - 1;
  }
  std::vector<FigurePage> pages;
  for (int p = std::max(last, 0); p < static_cast<int>(lines.size()); ++p) {
    pages.push_back({p, namedOutsideQuestions(lines[static_cast<std::size_t>(p)]), {}});
  }
  return pages;
}

std::vector<PageImage> inReadingOrder(std::vector<PageImage> images) {
  std::stable_sort(images.begin(), images.end(),
                   [](const PageImage& a, const PageImage& b) { return a.box.y1 < b.box.y1; });
  std::size_t rowStart = 0;
  for (std::size_t i = 0; i <= images.size(); ++i) {
    const bool rowEnds =
        i == images.size() ||
        (i > rowStart &&
         images[i].box.y1 >= (images[rowStart].box.y1 + images[rowStart].box.y2) / 2);
    if (!rowEnds) continue;
    std::stable_sort(images.begin() + static_cast<long>(rowStart),
                     images.begin() + static_cast<long>(i),
                     [](const PageImage& a, const PageImage& b) { return a.box.x1 < b.box.x1; });
    rowStart = i;
  }
  return images;
}

FigurePlan planFigures(const std::vector<FigurePage>& pages,
                       const std::vector<std::string>& cited) {
  FigurePlan plan;
  std::vector<std::string> left;
  for (const std::string& name : cited) {
    if (!cites(left, name)) left.push_back(name);
  }
  std::sort(left.begin(), left.end(), figureNameBefore);
  const auto place = [&](const std::string& name, int page, int imageId) {
    if (!cites(left, name)) return;
    plan.figures.push_back({name, page, imageId});
    left.erase(std::find(left.begin(), left.end(), name));
  };

  std::vector<const FigurePage*> unnamed;
  for (const FigurePage& page : pages) {
    if (page.named.empty()) {
      unnamed.push_back(&page);
    } else if (page.named.size() == page.images.size()) {
      for (std::size_t i = 0; i < page.named.size(); ++i) {
        place(page.named[i], page.page, page.images[i].id);
      }
    } else if (page.named.size() == 1) {
      place(page.named.front(), page.page, -1);
    } else {
      // Names and pictures that do not agree on a page that names them: the page is written
      // whole, and its figures are left to the others' count, which then cannot agree either.
      unnamed.push_back(&page);
    }
  }

  std::vector<std::pair<int, int>> pictures;  // page, image
  for (const FigurePage* page : unnamed) {
    for (const PageImage& image : page->images) pictures.emplace_back(page->page, image.id);
  }
  if (left.size() == pictures.size()) {
    const std::vector<std::string> names = left;
    for (std::size_t i = 0; i < names.size(); ++i) {
      place(names[i], pictures[i].first, pictures[i].second);
    }
  } else if (!left.empty()) {
    plan.unmatched = left;
    plan.picturesLeft = pictures.size();
    for (const FigurePage* page : unnamed) {
      if (!page->images.empty() || pictures.empty()) plan.wholePages.push_back(page->page);
    }
  }
  std::sort(plan.figures.begin(), plan.figures.end(),
            [](const FigureSource& a, const FigureSource& b) {
              return figureNameBefore(a.figure, b.figure);
            });
  return plan;
}

std::string wholePageFileName(int page) {
  return "figures-on-page-" + std::to_string(page + 1) + ".png";
}

}  // namespace pellora::pooltool
