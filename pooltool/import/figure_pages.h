#pragma once
// Which picture of a published release is which figure. The releases print their figures after
// the end-of-pool note, as embedded images, on the note's page and the pages after it; the names
// are part of the pictures, so the pictures are matched to the cited names by their order.

#include <string>
#include <vector>

namespace pellora::pooltool {

// A rectangle on a page, in points from the top left corner.
struct PageBox {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct PageImage {
  int id = 0;  // the PDF library's number for it on its page
  PageBox box;
};

// A page that can show figures: the page of the last question (under the end-of-pool note) and
// every page after it.
struct FigurePage {
  int page = 0;                    // from 0
  std::vector<std::string> named;  // the figures its text names, outside any question, in order
  std::vector<PageImage> images;   // in reading order
};

// The pages from the one that holds the last question on, with the figures their own text names;
// their images are for the caller to fill in.
std::vector<FigurePage> figurePages(const std::vector<std::string>& pageTexts);

// The reading order of pictures on a page: top to bottom by rows, left to right within a row. A
// row is opened by its topmost picture; a later one is in that row when it begins above the
// middle of the picture that opened it (not of the one just before it, so that a stair of
// pictures each a little lower than the last does not become one long row).
std::vector<PageImage> inReadingOrder(std::vector<PageImage> images);

struct FigureSource {
  std::string figure;  // "T-1"
  int page = 0;
  int imageId = -1;  // -1: the page itself is the figure
  friend bool operator==(const FigureSource&, const FigureSource&) = default;
};

struct FigurePlan {
  std::vector<FigureSource> figures;  // the cited figures whose pictures are known
  // When the cited figures that no page names are not as many as the pictures left for them:
  // those figures, the pictures counted, and the pages to write whole instead.
  std::vector<std::string> unmatched;
  std::size_t picturesLeft = 0;
  std::vector<int> wholePages;
};

// Matches the `cited` figures to pictures. A page whose text names its figures gives them its
// pictures in reading order (one name and not one picture: the page is that figure). The other
// figures, in the order of their names (figureNameBefore), take the other pictures in reading
// order, page by page, when the two counts agree.
FigurePlan planFigures(const std::vector<FigurePage>& pages, const std::vector<std::string>& cited);

// The file of a figure page written whole: "figures-on-page-12.png" (pages from 1).
std::string wholePageFileName(int page);

}  // namespace pellora::pooltool
