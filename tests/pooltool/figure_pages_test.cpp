// Which page of a release shows which figure, and the figure names that question texts give.

#include "pooltool/figure_pages.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace pellora::pooltool {
namespace {

TEST(FigureReferredTo, NamesTheFigureAfterTheWord) {
  EXPECT_EQ(figureReferredTo("What is shown in figure T-1?"), "T-1");
  EXPECT_EQ(figureReferredTo("Figure E6-3, part 2"), "E6-3");
  EXPECT_EQ(figureReferredTo("In the figure below"), "");
  EXPECT_EQ(figureReferredTo("A figure-eight pattern"), "");
  EXPECT_EQ(figureReferredTo("Refigured values"), std::nullopt);
}

const std::string kQuestionPage =
    "T1A01 (A)\nWhat does figure T-1 show?\nA. a\nB. b\nC. c\nD. d\n~~\n";

struct PagesCase {
  const char* name;
  std::vector<std::string> pages;
  std::vector<std::string> figures;
  std::map<std::string, int> found;
};

class FigurePages : public ::testing::TestWithParam<PagesCase> {};

TEST_P(FigurePages, FindsThePageOfEachFigure) {
  EXPECT_EQ(figurePages(GetParam().pages, GetParam().figures), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FigurePages,
    ::testing::Values(PagesCase{"CaptionAfterTheQuestions",
                                {kQuestionPage, "Figure T-2\n\n12\n", "Figure T-1\n"},
                                {"T-1", "T-2"},
                                {{"T-1", 2}, {"T-2", 1}}},
                      PagesCase{"QuestionPageThatNamesItIsNotIt", {kQuestionPage}, {"T-1"}, {}},
                      PagesCase{"SeveralOnOnePage",
                                {kQuestionPage, "Figure T-1 Figure T-2\nFigure T-3\n"},
                                {"T-1", "T-2", "T-3"},
                                {{"T-1", 1}, {"T-2", 1}, {"T-3", 1}}},
                      PagesCase{"OnePictureWithoutTextShowsThemAll",
                                {kQuestionPage, "\n  40  \n"},
                                {"T-1", "T-2"},
                                {{"T-1", 1}, {"T-2", 1}}},
                      PagesCase{"OnePictureEachInOrder",
                                {kQuestionPage, "", "Page 9 of 10\n", "Closing notes\n"},
                                {"T-1", "T-2"},
                                {{"T-1", 1}, {"T-2", 2}}},
                      PagesCase{"PicturesThatCannotBeToldApart",
                                {kQuestionPage, "", "", ""},
                                {"T-1", "T-2"},
                                {}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace pellora::pooltool
