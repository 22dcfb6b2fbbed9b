// A release read from its PDF: the same pool as from its text, and its figure page as PNG.

#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "pooltool/import.h"
#include "pooltool/release_input.h"
#include "support/program_run.h"

namespace pellora::pooltool {
namespace {

// The width and height in the header of a PNG file; zero when it is not one.
std::pair<unsigned, unsigned> pngSize(const std::string& bytes) {
  const std::string signature = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 24 || bytes.compare(0, 8, signature) != 0 || bytes.compare(12, 4, "IHDR")) {
    return {0, 0};
  }
  const auto number = [&](std::size_t at) {
    unsigned value = 0;
    for (std::size_t i = at; i < at + 4; ++i)
      value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
  };
  return {number(16), number(20)};
}

class PdfRelease : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!pdfInputBuiltIn()) GTEST_SKIP() << "built without PDF input";
  }
};

TEST_F(PdfRelease, GivesThePoolOfItsTextAndWritesItsFigure) {
  const ReleaseInput release = readRelease(testing::fixture("general_layout.pdf"));
  ASSERT_TRUE(release.error.empty()) << release.error;
  ASSERT_EQ(release.pages.size(), 3u);
  const ImportResult fromPdf = importOfficial(release.text);
  const ImportResult fromText = importOfficial(testing::fixture("general_layout.txt"));
  ASSERT_TRUE(fromPdf.converted())
      << fromPdf.errors.front().line << ": " << fromPdf.errors.front().what;
  EXPECT_EQ(fromPdf.pool, fromText.pool);
  EXPECT_EQ(fromPdf.report.firstPoolLine, fromText.report.firstPoolLine);

  pellora::testing::TempDir dir;
  const std::string figures = (dir.path() / "figures").string();
  const std::vector<FigureFile> files = writeFigures(release, fromPdf.report.figureNames, figures);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].figure, "G2-1");
  EXPECT_TRUE(files[0].why.empty()) << files[0].why;
  EXPECT_EQ(files[0].file, figures + "/G2-1.png");
  // The whole letter-size page at 150 dots per inch.
  EXPECT_EQ(pngSize(dir.read("figures/G2-1.png")), std::make_pair(1275u, 1650u));
  EXPECT_NE(figureReport(fromPdf.report, files).find("  G2E04: " + figures + "/G2-1.png\n"),
            std::string::npos);
}

TEST_F(PdfRelease, DamagedPdfCannotBeRead) {
  std::string damaged = testing::fixture("general_layout.pdf");
  damaged.resize(200);
  EXPECT_FALSE(readRelease(damaged).error.empty());
  EXPECT_FALSE(readRelease("%PDF-1.4\nnothing more").error.empty());
}

TEST(TextRelease, IsReadAsItStandsAndHasNoFigures) {
  const ReleaseInput release = readRelease("T1A Terms\n");
  EXPECT_TRUE(release.error.empty());
  EXPECT_EQ(release.text, "T1A Terms\n");
  ImportReport report;
  report.figureIds = {"T1A01", "T1A02"};
  report.figureNames = {"T-1", ""};
  pellora::testing::TempDir dir;
  const std::vector<FigureFile> files =
      writeFigures(release, report.figureNames, (dir.path() / "figures").string());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_FALSE(files[0].why.empty());
  EXPECT_FALSE(dir.exists("figures"));
  EXPECT_EQ(figureReport(report, {}),
            "Questions that refer to a figure (Pellora shows text only); open the figure beside "
            "it:\n  T1A01: figure T-1\n  T1A02: names no figure\n(pellora-pool import --figures "
            "DIR RELEASE.pdf OUT writes the figures of the PDF release into DIR)\n");
}

}  // namespace
}  // namespace pellora::pooltool
