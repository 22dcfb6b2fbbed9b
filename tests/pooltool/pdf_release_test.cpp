// A release read from its PDF: the same pool as from its text, and its figures as PNG files.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "fixture.h"
#include "pooltool/failure.h"
#include "pooltool/import/import.h"
#include "pooltool/import/pdf_pictures.h"
#include "pooltool/import/release_input.h"
#include "support/bounded_run.h"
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
  const ReleaseInput release = readRelease(testing::fixture("general_layout.pdf"), "release.pdf");
  ASSERT_EQ(release.pages.size(), 3u);
  const ImportResult fromPdf = importOfficial(release.text);
  const ImportResult fromText = importOfficial(testing::fixture("general_layout.txt"));
  ASSERT_TRUE(fromPdf.converted())
      << fromPdf.errors.front().line << ": " << fromPdf.errors.front().what;
  EXPECT_EQ(fromPdf.pool, fromText.pool);
  EXPECT_EQ(fromPdf.report.firstPoolLine, fromText.report.firstPoolLine);
  if (!pdfPicturesBuiltIn()) GTEST_SKIP() << "built without the PDF library's pictures";

  pellora::testing::TempDir dir;
  const std::string figures = (dir.path() / "figures").string();
  const FigureWriting writing = writeFigures(release, fromPdf.report.figureNames, figures);
  ASSERT_EQ(writing.files.size(), 1u);
  EXPECT_EQ(writing.files[0].figure, "G2-1");
  EXPECT_TRUE(writing.files[0].why.empty()) << writing.files[0].why;
  EXPECT_EQ(writing.files[0].file, figures + "/G2-1.png");
  EXPECT_TRUE(writing.complete());
  // The page names its figure: its picture, the embedded image itself, not the page.
  EXPECT_EQ(pngSize(dir.read("figures/G2-1.png")), std::make_pair(64u, 48u));
  EXPECT_NE(figureReport(fromPdf.report, writing).find("  G2E04: " + figures + "/G2-1.png\n"),
            std::string::npos);
  EXPECT_EQ(figureTrouble(fromPdf.report, writing), "");
}

// The figures of a release whose pictures carry their names: one under the note, four on the
// next page in two rows of two, one on a page that names it.
struct FigureReleaseRun {
  explicit FigureReleaseRun(const std::string& fixture)
      : release(readRelease(testing::fixture(fixture), fixture)),
        result(importOfficial(release.text)),
        writing(
            writeFigures(release, result.report.figureNames, (dir.path() / "figures").string())) {}
  pellora::testing::TempDir dir;
  ReleaseInput release;
  ImportResult result;
  FigureWriting writing;
};

TEST_F(PdfRelease, WritesEachFigureAsItsOwnPictureInTheOrderOfTheNames) {
  if (!pdfPicturesBuiltIn()) GTEST_SKIP() << "built without the PDF library's pictures";
  const FigureReleaseRun run("figure_release.pdf");
  ASSERT_TRUE(run.result.converted());
  // «noise figure» cites nothing.
  EXPECT_EQ(run.result.report.figureIds,
            (std::vector<std::string>{"T1A01", "T1A03", "T1A04", "T1A05", "T1A06", "T1A07"}));
  EXPECT_TRUE(run.writing.complete());
  ASSERT_EQ(run.writing.files.size(), 6u);
  // Picture n of the fixture is 30 + n by 20 + n pixels.
  for (unsigned n = 1; n <= 6; ++n) {
    const std::string name = "T-" + std::to_string(n);
    EXPECT_EQ(run.writing.files[n - 1].figure, name);
    EXPECT_EQ(pngSize(run.dir.read("figures/" + name + ".png")), std::make_pair(30 + n, 20 + n))
        << name;
  }
  const std::string report = figureReport(run.result.report, run.writing);
  EXPECT_NE(report.find("  T1A01: " + (run.dir.path() / "figures/T-3.png").string() + "\n"),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find("T1A02"), std::string::npos);
  // Nothing is left beside the files.
  std::size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(run.dir.path() / "figures")) {
    EXPECT_TRUE(entry.path().extension() == ".png") << entry.path();
    ++entries;
  }
  EXPECT_EQ(entries, 6u);
}

TEST_F(PdfRelease, CountsThatDoNotAgreeGiveTheFigurePagesWhole) {
  if (!pdfPicturesBuiltIn()) GTEST_SKIP() << "built without the PDF library's pictures";
  const FigureReleaseRun run("figure_release_short.pdf");
  EXPECT_FALSE(run.writing.complete());
  EXPECT_EQ(run.writing.unmatched, (std::vector<std::string>{"T-1", "T-2", "T-3", "T-4", "T-5"}));
  EXPECT_EQ(run.writing.picturesLeft, 4u);
  // The page that names its figure still gives it.
  EXPECT_EQ(pngSize(run.dir.read("figures/T-6.png")), std::make_pair(36u, 26u));
  EXPECT_FALSE(run.dir.exists("figures/T-1.png"));
  // Pages 2 and 3, whole, at 150 dots per inch.
  EXPECT_EQ(pngSize(run.dir.read("figures/figures-on-page-2.png")), std::make_pair(1275u, 1650u));
  EXPECT_EQ(pngSize(run.dir.read("figures/figures-on-page-3.png")), std::make_pair(1275u, 1650u));
  const std::string trouble = figureTrouble(run.result.report, run.writing);
  EXPECT_NE(trouble.find("5 figures are cited that no page names (T-1, T-2, T-3, T-4, T-5), but "
                         "the figure pages hold 4 pictures"),
            std::string::npos)
      << trouble;
  EXPECT_NE(trouble.find("questions concerned: T1A01, T1A03, T1A04, T1A05, T1A06"),
            std::string::npos)
      << trouble;
}

TEST_F(PdfRelease, AFiguresPathThatIsAFileWritesNoneAndSaysWhy) {
  if (!pdfPicturesBuiltIn()) GTEST_SKIP() << "built without the PDF library's pictures";
  pellora::testing::TempDir dir;
  dir.write("figures", "a file");
  const ReleaseInput release = readRelease(testing::fixture("figure_release.pdf"), "r.pdf");
  const ImportResult result = importOfficial(release.text);
  const FigureWriting writing =
      writeFigures(release, result.report.figureNames, (dir.path() / "figures").string());
  EXPECT_FALSE(writing.complete());
  for (const FigureFile& file : writing.files) EXPECT_NE(file.why, "") << file.figure;
  EXPECT_NE(figureTrouble(result.report, writing)
                .find("none of the 6 cited figures was written: "
                      "cannot make "),
            std::string::npos);
}

// An image that declares 100000000 x 100000000 pixels would keep the library drawing it until
// the memory ran out: it is refused before the library is asked, with the reason, status 1.
TEST_F(PdfRelease, AnImagePastTheBoundIsRefusedBeforeItIsDrawn) {
  if (!pdfPicturesBuiltIn()) GTEST_SKIP() << "built without the PDF library's pictures";
  EXPECT_TRUE(pellora::testing::endsWithin(std::chrono::seconds(60), [] {
    const FigureReleaseRun run("figure_release_absurd.pdf");
    const std::string why =
        "the release holds an image of 100000000 x 100000000 pixels, past the 16777216 pixels "
        "(4096 x 4096) of a figure; none of its pictures is drawn";
    if (run.writing.files.size() != 6 || run.writing.complete()) return 1;
    for (const FigureFile& file : run.writing.files) {
      if (file.why != why) return 2;
    }
    if (figureTrouble(run.result.report, run.writing) !=
        "none of the 6 cited figures was written: " + why + "\n") {
      return 3;
    }
    return run.dir.exists("figures") ? 4 : 0;
  }));
}

// A damaged image stream (FlateDecode over pixels that are not compressed) decodes to a blank
// picture: it is refused with the reason, the other figures are written, status 1.
TEST_F(PdfRelease, AnImageOfASingleColourIsRefused) {
  if (!pdfPicturesBuiltIn()) GTEST_SKIP() << "built without the PDF library's pictures";
  const FigureReleaseRun run("figure_release_damaged.pdf");
  ASSERT_EQ(run.writing.files.size(), 6u);
  EXPECT_FALSE(run.writing.complete());
  for (const FigureFile& file : run.writing.files) {
    if (file.figure == "T-4") {
      EXPECT_EQ(file.why,
                "its picture is of a single colour, nothing drawn on it (a damaged image?)");
      EXPECT_FALSE(run.dir.exists("figures/T-4.png"));
    } else {
      EXPECT_EQ(file.why, "") << file.figure;
    }
  }
  EXPECT_EQ(figureTrouble(run.result.report, run.writing),
            "warning: 1 of the 6 cited figures not written (see the report)\n");
  pellora::testing::TempDir dir;
  dir.write("release.pdf", testing::fixture("figure_release_damaged.pdf"));
  const testing::ToolOutput tool = testing::runToolOn(
      {"import", "--figures", (dir.path() / "figures").string(),
       (dir.path() / "release.pdf").string(), (dir.path() / "tech.txt").string()});
  EXPECT_EQ(tool.status, 1) << tool.err;
  EXPECT_TRUE(testing::contains(tool.out,
                                "T1A06: figure T-4, not written: its picture is of a "
                                "single colour"))
      << tool.out;
}

TEST_F(PdfRelease, FiguresWrittenAwayFromThePoolSayWherePelloraLooks) {
  if (!pdfPicturesBuiltIn()) GTEST_SKIP() << "built without the PDF library's pictures";
  pellora::testing::TempDir dir;
  dir.write("release.pdf", testing::fixture("figure_release.pdf"));
  const testing::ToolOutput tool = testing::runToolOn(
      {"import", "--figures", (dir.path() / "pictures").string(),
       (dir.path() / "release.pdf").string(), (dir.path() / "tech.txt").string()});
  EXPECT_EQ(tool.status, 0) << tool.err;
  EXPECT_TRUE(dir.exists("pictures/T-1.png"));
  EXPECT_TRUE(testing::contains(tool.out, "(pellora shows a question's figure from " +
                                              (dir.path() / "figures").string() +
                                              "/;\nmove the files there to see them beside "
                                              "the questions)\n"))
      << tool.out;
}

// A PDF of one page `side` points square that draws one line.
std::string squarePage(int side) {
  const std::string content = "0 0 m 100 100 l S";
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  const auto object = [&](const std::string& body) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  object("<< /Type /Catalog /Pages 2 0 R >>");
  object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(side) + " " +
         std::to_string(side) + "] /Contents 4 0 R >>");
  object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
         "\nendstream");
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 5\n0000000000 65535 f \n";
  for (const std::size_t at : offsets) {
    std::string number = std::to_string(at);
    pdf += std::string(10 - number.size(), '0') + number + " 00000 n \n";
  }
  return pdf + "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) +
         "\n%%EOF\n";
}

TEST_F(PdfRelease, AHugePageIsDrawnSmallerAndWhatTheLibraryGivesIsChecked) {
  if (!pdfPicturesBuiltIn()) GTEST_SKIP() << "built without the PDF library's pictures";
  for (const int side : {8000, 14400}) {
    const PdfHandle document = openPdf(squarePage(side), "square.pdf");
    const PdfPictures pictures(*document);
    const std::string png = pictures.pagePng(0);
    EXPECT_EQ(pngSize(png), std::make_pair(4096u, 4096u)) << side;
    EXPECT_THROW(pictures.imagePng(0, 0), Failure) << side;  // the page has no image
    EXPECT_THROW(pictures.pagePng(1), Failure) << side;      // nor a second page
  }
}

TEST_F(PdfRelease, DamagedPdfCannotBeRead) {
  std::string damaged = testing::fixture("general_layout.pdf");
  damaged.resize(200);
  EXPECT_THROW(readRelease(damaged, "damaged.pdf"), Failure);
  EXPECT_THROW(readRelease("%PDF-1.4\nnothing more", "damaged.pdf"), Failure);
}

TEST(TextRelease, IsReadAsItStandsAndHasNoFigures) {
  const ReleaseInput release = readRelease("T1A Terms\n", "release.txt");
  EXPECT_EQ(release.text, "T1A Terms\n");
  ImportReport report;
  report.figureIds = {"T1A01", "T1A02"};
  report.figureNames = {"T-2", "T-1"};
  pellora::testing::TempDir dir;
  const FigureWriting writing =
      writeFigures(release, report.figureNames, (dir.path() / "figures").string());
  ASSERT_EQ(writing.files.size(), 2u);
  EXPECT_EQ(writing.files[0].figure, "T-1");
  EXPECT_EQ(writing.files[0].why, "figures are read from a PDF release only");
  EXPECT_FALSE(writing.complete());
  EXPECT_FALSE(dir.exists("figures"));
  EXPECT_EQ(figureReport(report, {}),
            "Questions that cite a figure:\n  T1A01: figure T-2\n  T1A02: figure T-1\n"
            // Two lines, so that an 80-column terminal shows each whole.
            "(pellora-pool import --figures DIR RELEASE.pdf OUT writes the figures of\n"
            "the PDF release into DIR)\n");
  EXPECT_EQ(figureTrouble(report, writing),
            "none of the 2 cited figures was written: figures are read from a PDF release only\n");
}

}  // namespace
}  // namespace pellora::pooltool
