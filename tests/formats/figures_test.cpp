// Which figures a question text cites, and the order of figure names.

#include "formats/figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pellora {
namespace {

struct CitationCase {
  const char* text;
  std::vector<std::string> cited;
};

TEST(CitedFigures, AreTheWordFigureAndANameOfTheReleasesForm) {
  const CitationCase cases[] = {
      {"What is shown in figure T-1?", {"T-1"}},
      {"In Figure G7-1, which symbol is a diode?", {"G7-1"}},
      {"Figure E6-3.", {"E6-3"}},
      {"Figure E6-3, part 2", {"E6-3"}},
      {"Refigured values", {}},
      {"What is component 4 in figure  T-10", {"T-10"}},
      {"Compare Figure E6-1 with Figure E6-2 and figure E6-1 again", {"E6-1", "E6-2"}},
      {"Which noise figure did the club preamp show?", {}},
      {"In the figure below", {}},
      {"A figure-eight pattern", {}},
      {"figureT-1 has no blank", {}},
      {"FIGURE T-1 is not how the releases write it", {}},
      {"Prefigure T-1 and configure T-1 are other words", {}},
      {"figure t-1 or figure T1 or figure T- or figure -1", {}},
      {"figure T-1A and figure T-1_ are longer words", {}},
      {"figure E10-2, figure T-1's", {"E10-2", "T-1"}},
      {"figure", {}},
      {"", {}},
  };
  for (const CitationCase& c : cases) EXPECT_EQ(citedFigures(c.text), c.cited) << c.text;
}

TEST(FigureName, IsALetterDigitsADashAndANumber) {
  for (const char* name : {"T-1", "G7-1", "E6-3", "E10-12"}) EXPECT_TRUE(isFigureName(name));
  for (const char* name : {"", "T", "T-", "t-1", "T1", "-1", "T-1.", "TT-1", "T-1A"}) {
    EXPECT_FALSE(isFigureName(name)) << name;
  }
}

TEST(FigureNames, GoByTheNumberBeforeTheDashThenAfterIt) {
  std::vector<std::string> names = {"E9-3", "E6-2", "E10-1", "E5-1", "E6-10", "E6-1", "E9-1"};
  std::sort(names.begin(), names.end(), figureNameBefore);
  EXPECT_EQ(names,
            (std::vector<std::string>{"E5-1", "E6-1", "E6-2", "E6-10", "E9-1", "E9-3", "E10-1"}));
  std::vector<std::string> technician = {"T-2", "T-3", "T-1"};
  std::sort(technician.begin(), technician.end(), figureNameBefore);
  EXPECT_EQ(technician, (std::vector<std::string>{"T-1", "T-2", "T-3"}));
  EXPECT_FALSE(figureNameBefore("T-1", "T-1"));
  EXPECT_EQ(figureFileName("E6-3"), "E6-3.png");
}

}  // namespace
}  // namespace pellora
