// A question that cites a figure: the figure drawn outside the 80 x 25 screen where the terminal
// can show it, gone with the question's screen, and every screen as without it.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/source_file.h"

namespace pellora {
namespace {

using testing::poolBytes;
using testing::ProgramResult;
using testing::ProgramScript;
using testing::rowTextTrimmed;
using testing::runScripted;
using testing::TempDir;

// The figure file of these tests, a drawing of our own (make_figure_fixture.py).
std::string figurePng() {
  return testing::sourceFile("tests/practice/fixtures/figure.png");
}

// Three questions: one cites figure T-1, which has a file; one speaks of a noise figure; one
// cites figure T-2, which has none.
void writePool(const TempDir& dir, bool withFigures) {
  dir.write("tech.txt", poolBytes({
                            "T1A [    3] Figures",
                            "T1A01|B What does figure T-1 show?",
                            "A line",
                            "A circle and a line",
                            "A square",
                            "Nothing",
                            "T1A02|A Which noise figure did the club preamp show?",
                            "Two decibels",
                            "Ten decibels",
                            "Fifty ohms",
                            "None at all",
                            "T1A03|C Which part of figure T-2 is the antenna?",
                            "1",
                            "2",
                            "3",
                            "4",
                        }));
  if (!withFigures) return;
  std::filesystem::create_directories(dir.path() / "Figures");
  dir.write("Figures/t-1.png", figurePng());
}

ProgramResult practiseAll(std::optional<TerminalSize> size, PictureSupport pictures,
                          bool withFigures) {
  const TempDir dir;
  writePool(dir, withFigures);
  ProgramScript script;
  script.keys = "1\rB\rA\rC\r\r";
  script.keyChunk = 1;  // each key its own wait, so that every screen is drawn
  script.terminalSize = size;
  script.pictures = pictures;
  return runScripted(dir.path(), script);
}

// The bytes sent while the screen showed question `id`, from the frame that drew it on.
std::string bytesOfQuestion(const ProgramResult& result, const std::string& id) {
  std::string bytes;
  for (std::size_t i = 0; i < result.keyWaits.size(); ++i) {
    if (rowTextTrimmed(result.keyWaits[i], 1).starts_with(id)) bytes += result.bytesPerWait[i];
  }
  return bytes;
}

void expectSameScreens(const ProgramResult& result, const ProgramResult& without) {
  ASSERT_EQ(result.keyWaits.size(), without.keyWaits.size());
  for (std::size_t i = 0; i < result.keyWaits.size(); ++i) {
    EXPECT_EQ(result.keyWaits[i].grid, without.keyWaits[i].grid) << "key wait " << i;
  }
  EXPECT_EQ(result.finalScreen.grid, without.finalScreen.grid);
  EXPECT_EQ(result.status, without.status);
}

constexpr TerminalSize kLarge{40, 130};
constexpr TerminalSize kPlain{25, 80};
const PictureSupport kKitty{PictureProtocol::Kitty, 10, 20, {}};
const PictureSupport kSixel{PictureProtocol::Sixel, 10, 20, {}};
const PictureSupport kText{};
const PictureSupport kLinuxConsole{PictureProtocol::None, 0, 0, {}, false};  // no braille

constexpr TerminalSize kHuge{60, 250};

struct ShownCase {
  const char* name;
  TerminalSize size;
  PictureSupport pictures;
  std::string drawn;    // in the bytes of the figure question's screen
  std::string removed;  // in the bytes of the next question's screen ("" when the clear does it)
  std::string mark;     // a sequence of the protocol, in no other question's bytes
};

// Cases are named by their names in the test list.
void PrintTo(const ShownCase& c, std::ostream* out) {
  *out << c.name;
}

class FigureShown : public ::testing::TestWithParam<ShownCase> {};

TEST_P(FigureShown, BesideTheScreenForItsQuestionOnly) {
  const ShownCase& c = GetParam();
  const ProgramResult result = practiseAll(c.size, c.pictures, true);
  expectSameScreens(result, practiseAll(c.size, c.pictures, false));
  const std::string figure = bytesOfQuestion(result, "T1A01");
  const std::string noise = bytesOfQuestion(result, "T1A02");
  const std::string uncited = bytesOfQuestion(result, "T1A03");
  EXPECT_NE(figure.find(c.drawn), std::string::npos);
  EXPECT_NE(figure.find(c.mark), std::string::npos);
  if (!c.removed.empty()) {
    EXPECT_NE(noise.find(c.removed), std::string::npos);
  }
  for (const std::string* other : {&noise, &uncited}) {
    EXPECT_EQ(other->find(c.mark), std::string::npos);
    EXPECT_EQ(other->find("\x1b[1;82H"), std::string::npos);  // nothing drawn beside the screen
    EXPECT_EQ(other->find("\x1b[27;1H"), std::string::npos);  // nor below it
  }
  // The cursor and the colours of the frame are kept around the picture.
  EXPECT_NE(figure.find("\x1b"
                        "7\x1b[?25l" +
                        c.drawn.substr(0, c.drawn.find('H') + 1)),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FigureShown,
    ::testing::Values(
        ShownCase{"Kitty", kLarge, kKitty,
                  "\x1b[1;82H\x1b_Ga=T,f=100,t=d,i=1,c=", "\x1b_Ga=d,d=I,i=1,q=2", "\x1b_Ga=T"},
        ShownCase{"Sixel", kLarge, kSixel, "\x1b[1;82H\x1bP", "", "\x1bP"},
        // Braille dots where the space lets the figure be read; a line naming it where not.
        ShownCase{"TextArt", kHuge, kText, "\x1b[1;82H\x1b[0m\xe2", "", "\x1b[2;82H"},
        ShownCase{"TextArtTooSmall", kLarge, kText, "\x1b[27;1H\x1b[0m", "", "Figure T-1: "},
        // Without braille the dots are ASCII, two to a character: too few here to be read.
        ShownCase{"TextArtWithoutBraille", kHuge, kLinuxConsole, "\x1b[27;1H\x1b[0m", "",
                  "Figure T-1: "}),
    [](const auto& test) { return std::string(test.param.name); });

struct UnchangedCase {
  const char* name;
  std::optional<TerminalSize> size;
  PictureSupport pictures;
};

void PrintTo(const UnchangedCase& c, std::ostream* out) {
  *out << c.name;
}

class FigureNotShown : public ::testing::TestWithParam<UnchangedCase> {};

// No space outside the screen, or no size known: every byte as without the figures.
TEST_P(FigureNotShown, EveryByteAsWithoutIt) {
  const UnchangedCase& c = GetParam();
  const ProgramResult result = practiseAll(c.size, c.pictures, true);
  const ProgramResult without = practiseAll(c.size, c.pictures, false);
  expectSameScreens(result, without);
  EXPECT_EQ(result.screenBytes, without.screenBytes);
}

INSTANTIATE_TEST_SUITE_P(Table, FigureNotShown,
                         ::testing::Values(UnchangedCase{"PlainTerminal", kPlain, kText},
                                           UnchangedCase{"KittyAt80x25", kPlain, kKitty},
                                           UnchangedCase{"SixelAt80x25", kPlain, kSixel},
                                           UnchangedCase{"SizeUnknown", std::nullopt, kKitty}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace pellora
