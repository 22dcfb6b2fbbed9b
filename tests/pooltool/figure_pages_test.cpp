// Which picture of a release is which figure: the pages that can show figures, the reading order
// of their pictures, and the match of pictures to the cited names.

#include "pooltool/import/figure_pages.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace pellora::pooltool {
namespace {

PageImage at(int id, double x, double y, double w = 200, double h = 150) {
  return {id, {x, y, x + w, y + h}};
}

std::vector<int> ids(const std::vector<PageImage>& images) {
  std::vector<int> out;
  for (const PageImage& image : images) out.push_back(image.id);
  return out;
}

TEST(ReadingOrder, IsTopToBottomByRowsThenLeftToRight) {
  // Two rows of two, drawn bottom right, top left, bottom left, top right.
  EXPECT_EQ(ids(inReadingOrder({at(5, 330, 500), at(2, 72, 100), at(4, 72, 510), at(3, 330, 90)})),
            (std::vector<int>{2, 3, 4, 5}));
  // One column; a picture a little lower than its neighbour is in its row.
  EXPECT_EQ(ids(inReadingOrder({at(2, 72, 400), at(1, 72, 100)})), (std::vector<int>{1, 2}));
  EXPECT_EQ(ids(inReadingOrder({at(2, 72, 140), at(1, 300, 100), at(3, 72, 300)})),
            (std::vector<int>{2, 1, 3}));
  EXPECT_TRUE(inReadingOrder({}).empty());
}

TEST(ReadingOrder, RowIsHeldToTheMiddleOfItsFirstPicture) {
  // A stair: 2 begins above the middle of 1 (175), 3 above the middle of 2 (215) but below that
  // of 1, so 3 opens the second row.
  EXPECT_EQ(ids(inReadingOrder({at(1, 300, 100), at(2, 400, 140), at(3, 72, 180)})),
            (std::vector<int>{1, 2, 3}));
}

struct PlanCase {
  const char* name;
  std::vector<FigurePage> pages;
  std::vector<std::string> cited;
  std::vector<FigureSource> figures;
  std::vector<std::string> unmatched;
  std::vector<int> wholePages;
};

void PrintTo(const PlanCase& c, std::ostream* out) {
  *out << c.name;
}

class PlanFigures : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanFigures, MatchesPicturesToTheNames) {
  const FigurePlan plan = planFigures(GetParam().pages, GetParam().cited);
  EXPECT_EQ(plan.figures, GetParam().figures);
  EXPECT_EQ(plan.unmatched, GetParam().unmatched);
  EXPECT_EQ(plan.wholePages, GetParam().wholePages);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlanFigures,
    ::testing::Values(
        // One under the note, two on the next page; cited T-2 first.
        PlanCase{"InTheOrderOfTheNames",
                 {{4, {}, {at(7, 72, 600)}}, {5, {}, {at(1, 72, 100), at(2, 330, 100)}}},
                 {"T-2", "T-1", "T-3", "T-2"},
                 {{"T-1", 4, 7}, {"T-2", 5, 1}, {"T-3", 5, 2}},
                 {},
                 {}},
        PlanCase{"ByTheNumbersBeforeAndAfterTheDash",
                 {{9, {}, {at(1, 0, 0), at(2, 0, 300), at(3, 0, 600)}}},
                 {"E9-1", "E10-1", "E6-2"},
                 {{"E6-2", 9, 1}, {"E9-1", 9, 2}, {"E10-1", 9, 3}},
                 {},
                 {}},
        PlanCase{"APageThatNamesItsFigureWins",
                 {{4, {}, {at(1, 0, 0)}}, {5, {"T-6"}, {at(3, 0, 0)}}},
                 {"T-6", "T-1"},
                 {{"T-1", 4, 1}, {"T-6", 5, 3}},
                 {},
                 {}},
        PlanCase{"APageNamingTwoGivesThemInTheOrderItNamesThem",
                 {{5, {"G7-2", "G7-1"}, {at(3, 0, 0), at(4, 0, 300)}}},
                 {"G7-1", "G7-2"},
                 {{"G7-1", 5, 4}, {"G7-2", 5, 3}},
                 {},
                 {}},
        PlanCase{"ANamedPageWithoutOnePictureIsTheFigure",
                 {{5, {"G2-1"}, {}}},
                 {"G2-1"},
                 {{"G2-1", 5, -1}},
                 {},
                 {}},
        PlanCase{"CountsThatDoNotAgree",
                 {{4, {}, {at(1, 0, 0)}},
                  {5, {}, {}},
                  {6, {}, {at(2, 0, 0), at(3, 0, 300)}},
                  {7, {"T-9"}, {at(4, 0, 0)}}},
                 {"T-1", "T-2", "T-9"},
                 {{"T-9", 7, 4}},
                 {"T-1", "T-2"},
                 {4, 6}},
        PlanCase{"NoPictureAtAll", {{4, {}, {}}, {5, {}, {}}}, {"T-1"}, {}, {"T-1"}, {4, 5}},
        PlanCase{"PicturesNobodyCitesAreLeft",
                 {{4, {"T-1"}, {at(1, 0, 0)}}, {5, {}, {at(2, 0, 0)}}},
                 {"T-1"},
                 {{"T-1", 4, 1}},
                 {},
                 {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(FigurePages, AreThePageOfTheLastQuestionAndThoseAfterIt) {
  const std::string questions =
      "T1A01 (A)\nWhat does figure T-1 show?\nA. a\nB. b\nC. c\nD. d\n~~\n";
  const std::vector<FigurePage> pages = figurePages({
      questions,
      "T1A02 (B)\nWhich part of figure T-2 is it?\nA. a\nB. b\nC. c\nD. d\n~~\n"
      "~~~ End of the question pool ~~~\n",
      "Figure T-3 and Figure T-4\n\n12\n",
      "",
  });
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].page, 1);
  EXPECT_TRUE(pages[0].named.empty());  // a question's citation names no picture of the page
  EXPECT_EQ(pages[1].named, (std::vector<std::string>{"T-3", "T-4"}));
  EXPECT_EQ(pages[2].page, 3);
  EXPECT_TRUE(figurePages({}).empty());
}

TEST(FigurePages, AWholePageIsNamedForItsNumberFromOne) {
  EXPECT_EQ(wholePageFileName(11), "figures-on-page-12.png");
}

}  // namespace
}  // namespace pellora::pooltool
