// Which figures a question text cites, and the order of figure names.

#include "formats/figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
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

namespace pellora {
namespace {

// The header of a PNG file of `width` x `height`: signature, IHDR length, "IHDR", the sizes.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (const std::uint32_t value : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift & 0xff);
  }
  return bytes;
}

TEST(FigureBound, HoldsPixelsAndBytesBeforeAnythingIsDecoded) {
  struct Case {
    FigurePixels size;
    std::string fault;
  };
  const Case cases[] = {
      {{1, 1}, ""},
      {{4096, 4096}, ""},
      {{8192, 2048}, ""},
      {{4097, 4096}, "4097 x 4096 pixels, past the 16777216 pixels (4096 x 4096) of a figure"},
      {{8192, 8192}, "8192 x 8192 pixels, past the 16777216 pixels (4096 x 4096) of a figure"},
      {{8193, 1}, "8193 x 1 pixels, past the 16777216 pixels (4096 x 4096) of a figure"},
      {{1, 100000000}, "1 x 100000000 pixels, past the 16777216 pixels (4096 x 4096) of a figure"},
      {{4294967295, 4294967295},
       "4294967295 x 4294967295 pixels, past the 16777216 pixels (4096 x 4096) of a figure"},
      {{0, 120}, "0 x 120 pixels, no picture at all"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(figurePixelsFault(c.size), c.fault) << c.size.width << " x " << c.size.height;
  }
  EXPECT_EQ(figureBytesFault(kLargestFigureBytes), "");
  EXPECT_EQ(figureBytesFault(3'000'000'000),
            "3000000000 bytes, past the 16777216 bytes (16 MB) of a figure");

  const std::optional<FigurePixels> size = pngHeaderSize(pngHeader(8192, 4294967295));
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 8192);
  EXPECT_EQ(size->height, 4294967295);
  EXPECT_FALSE(pngHeaderSize(pngHeader(10, 10).substr(0, 23)));
  EXPECT_FALSE(pngHeaderSize("GIF89a and more bytes than a header"));
}

TEST(FigureLine, NamesTheFigureAndItsFileInPrintableAscii) {
  EXPECT_EQ(figureLine("T-1", "figures/T-1.png"), "Figure T-1: figures/T-1.png");
  EXPECT_EQ(figureLine("T-1", "figures/T\x1b]0;x\a\xc3\xa9.png"),
            "Figure T-1: figures/T?]0;x???.png");
}

}  // namespace
}  // namespace pellora
