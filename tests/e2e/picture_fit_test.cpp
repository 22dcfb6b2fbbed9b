// The built program on a pseudo-terminal that plays the terminals people have: one that reports
// its cell size, one that gives only its window's pixels, one only its sixel geometry, one that
// says nothing, kitty, and tmux. In each size from 81 x 25 up, the figure's picture (or the line
// that names it) covers only cells beyond the 80 x 25 screen that hold no text, ends above the
// last row, never scrolls the terminal, is sent once for two questions that cite it, and the 80
// x 25 screen is at every question exactly as without figures.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/fake_terminal.h"
#include "e2e/screen_model.h"
#include "support/source_file.h"

namespace pellora::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kQuestions = 4;
constexpr const char* kKeys[kQuestions] = {"B\r", "C\r", "A\r", "D\r"};

// Two questions citing figure T-1, then one of a noise figure, then one citing figure T-2; with
// the pictures of both, or none.
struct FigurePool {
  explicit FigurePool(bool withFigures) {
    fs::create_directories(path / "state");
    std::ofstream pool(path / "tech.txt", std::ios::binary);
    for (const char* line : {"T1A [    4] Figures",
                             "T1A01|B What does part 1 of figure T-1 show?",
                             "A receiver",
                             "A transmitter",
                             "A meter",
                             "A lamp",
                             "T1A02|C Which part of figure T-1 is the meter?",
                             "1",
                             "2",
                             "3",
                             "4",
                             "T1A03|A Which noise figure did the club preamp show?",
                             "Two decibels",
                             "Ten decibels",
                             "Fifty ohms",
                             "None at all",
                             "T1A04|D Which part of figure T-2 is the lower half?",
                             "5",
                             "6",
                             "7",
                             "8"}) {
      pool << line << "\r\n";
    }
    if (!withFigures) return;
    fs::create_directories(path / "figures");
    for (const char* name : {"T-1.png", "T-2.png"}) {
      std::ofstream(path / "figures" / name, std::ios::binary)
          << sourceFile("tests/practice/fixtures/figure.png");
    }
  }
  ~FigurePool() { fs::remove_all(path); }
  fs::path path =
      fs::temp_directory_path() / ("pellora-fit-" + std::to_string(::getpid()) + "-" +
                                   std::to_string(reinterpret_cast<std::uintptr_t>(this)));
};

struct Size {
  int columns, rows;
};

struct TerminalKind {
  const char* name;
  // What it answers, for its size in cells.
  std::function<std::string(Size)> answer;
  int cellWidth, cellHeight;  // of its font, which the picture's pixels cover
  bool toldCell;              // its answers give that size exactly
  bool pictures;              // it shows sixel or kitty
  const char* term = "xterm-256color";
  std::vector<std::pair<std::string, std::string>> environment = {};
};

struct FitCase {
  TerminalKind kind;
  Size size;
};

void PrintTo(const FitCase& c, std::ostream* out) {
  *out << c.kind.name << " " << c.size.columns << "x" << c.size.rows;
}

// The screen at each question's answer prompt, and the run's whole output.
struct PlayedRun {
  std::vector<ScreenModel> questions;
  ScreenModel end;
  int status = -1;
};

PlayedRun play(const FitCase& c, bool withFigures) {
  const FigurePool pool(withFigures);
  PlayedTerminal played{c.kind.answer(c.size), c.kind.term,
                        static_cast<unsigned short>(c.size.rows),
                        static_cast<unsigned short>(c.size.columns), c.kind.environment};
  FakeTerminal terminal(pool.path, played);
  ScreenModel model(c.size.rows, c.size.columns, c.kind.cellWidth, c.kind.cellHeight);
  PlayedRun run{{}, model};
  std::size_t fed = 0;
  const auto feed = [&] {
    model.feed(std::string_view(terminal.output).substr(fed));
    fed = terminal.output.size();
  };
  if (!terminal.waitForFrame("Enter your option")) {
    ADD_FAILURE() << "no menu: " << terminal.output;
    return run;
  }
  terminal.type("1\r");
  for (int question = 0; question < kQuestions; ++question) {
    const std::string id = "T1A0" + std::to_string(question + 1);
    const std::size_t at = terminal.output.find(id, fed);
    if (!terminal.waitFor(id, fed) ||
        !terminal.waitForFrame("Answer ? ", at == std::string::npos ? fed : at)) {
      ADD_FAILURE() << "no question " << id;
      return run;
    }
    feed();
    run.questions.push_back(model);
    terminal.type(kKeys[question]);
  }
  if (!terminal.waitFor("Press Enter to End", fed)) ADD_FAILURE() << "no summary";
  terminal.type("\r");
  terminal.waitForFrame("", fed);  // the last bytes, up to the end
  run.status = terminal.exitStatus();
  feed();
  run.end = model;
  return run;
}

// The space beyond the screen a picture at `picture` takes its size from: beside or below.
Size spaceOf(const ModelPicture& picture, Size terminal) {
  if (picture.row == 1) return {terminal.columns - 81, terminal.rows - 1};
  return {terminal.columns, terminal.rows - 27};
}

bool namesFigure(const ScreenModel& model, Size size, const std::string& figure) {
  const std::string line = "Figure " + figure + ": figures/" + figure + ".png";
  for (int row = 26; row <= size.rows; ++row) {
    if (model.text(row, 1, size.columns).find(line) != std::string::npos) return true;
  }
  return false;
}

int cellsUsedBeyondScreen(const ScreenModel& model, Size size) {
  int used = 0;
  for (int row = 1; row <= size.rows; ++row) {
    for (int column = 1; column <= size.columns; ++column) {
      if ((row > 25 || column > 80) && !model.blank(row, column)) ++used;
    }
  }
  return used;
}

class PictureFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(PictureFit, BeyondTheScreenAboveTheLastRowOncePerFigure) {
  const FitCase& c = GetParam();
  const PlayedRun with = play(c, true);
  const PlayedRun without = play(c, false);
  ASSERT_EQ(with.questions.size(), static_cast<std::size_t>(kQuestions));
  ASSERT_EQ(without.questions.size(), static_cast<std::size_t>(kQuestions));
  EXPECT_EQ(with.status, 0);
  EXPECT_EQ(with.end.faults, std::vector<std::string>{});
  EXPECT_EQ(with.end.screenScrolls, 0);
  EXPECT_EQ(without.end.screenScrolls, 0);
  if (!c.kind.environment.empty()) {
    EXPECT_EQ(with.end.apcStrings, 0) << "an APC string under tmux";
  }

  for (int q = 0; q < kQuestions; ++q) {
    const ScreenModel& shown = with.questions[q];
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        ASSERT_EQ(shown.cells[row - 1][column - 1], without.questions[q].cells[row - 1][column - 1])
            << "question " << q + 1 << " row " << row << " column " << column;
      }
    }
    for (const ModelPicture& picture : shown.pictures) {
      EXPECT_TRUE(picture.row > 26 || picture.column > 81) << "question " << q + 1;
      EXPECT_LE(picture.row + picture.rows - 1, c.size.rows - 1) << "question " << q + 1;
      EXPECT_LE(picture.column + picture.columns - 1, c.size.columns) << "question " << q + 1;
      for (int row = picture.row; row < picture.row + picture.rows; ++row) {
        for (int column = picture.column; column < picture.column + picture.columns; ++column) {
          EXPECT_TRUE(shown.blank(row, column))
              << "text under the picture at " << row << ";" << column << " of question " << q + 1;
        }
      }
      if (c.kind.toldCell) {  // the picture is as large as the space holds
        const Size space = spaceOf(picture, c.size);
        EXPECT_TRUE(picture.columns >= space.columns - 1 || picture.rows >= space.rows - 1)
            << picture.columns << " x " << picture.rows << " cells in " << space.columns << " x "
            << space.rows;
      }
    }
  }
  // Nothing beyond the screen without figures, nor at the noise figure's question.
  for (int q = 0; q < kQuestions; ++q) {
    EXPECT_EQ(cellsUsedBeyondScreen(without.questions[q], c.size), 0) << "question " << q + 1;
  }
  EXPECT_TRUE(with.questions[2].pictures.empty());
  EXPECT_EQ(cellsUsedBeyondScreen(with.questions[2], c.size), 0);

  // Figure T-1: a picture or its line at the first question, still there at the second, sent
  // once; then figure T-2 once.
  const bool room = c.size.columns >= 130 || c.size.rows >= 50;
  const bool pictured = !with.questions[0].pictures.empty();
  EXPECT_EQ(with.questions[1].pictures.size(), with.questions[0].pictures.size());
  EXPECT_EQ(with.end.sixelImages + with.end.kittyImages, pictured ? 2 : 0);
  if (c.kind.pictures && room) {
    EXPECT_TRUE(pictured);
  }
  const int used = cellsUsedBeyondScreen(with.questions[0], c.size);
  EXPECT_EQ(cellsUsedBeyondScreen(with.questions[1], c.size), used);
  if (c.size.rows > 25 && !pictured) {
    // Text art where it can be read, else the line.
    EXPECT_TRUE(namesFigure(with.questions[0], c.size, "T-1") || used > 200) << used;
    EXPECT_TRUE(namesFigure(with.questions[1], c.size, "T-1") || used > 200);
  }
  if (room) {
    EXPECT_GT(cellsUsedBeyondScreen(with.questions[3], c.size) + with.questions[3].pictures.size(),
              0u);
  }
}

std::string number(int value) {
  return std::to_string(value);
}

const TerminalKind kKinds[] = {
    {"CellSize", [](Size) { return std::string("\x1b[6;18;9t\x1b[?63;4;22c"); }, 9, 18, true, true},
    {"WindowPixels",
     [](Size s) {
       return "\x1b[4;" + number(s.rows * 18) + ";" + number(s.columns * 9) + "t\x1b[?63;4;22c";
     },
     9, 18, true, true},
    {"SixelGeometry",
     [](Size s) {
       return "\x1b[?2;0;" + number(std::min(s.columns * 9, 1000)) + ";" +
              number(std::min(s.rows * 18, 1000)) + "S\x1b[?63;4;22c";
     },
     9, 18, false, true},
    {"Nothing", [](Size) { return std::string("\x1b[?63;4;22c"); }, 6, 13, false, true},
    {"Kitty", [](Size) { return std::string("\x1b_Gi=31;OK\x1b\\\x1b[6;18;9t\x1b[?62;22c"); }, 9,
     18, true, true},
    {"Tmux",
     [](Size) { return std::string("\x1b[?1;2c"); },
     9,
     18,
     false,
     false,
     "tmux-256color",
     {{"TMUX", "/tmp/tmux-1000/default,1,0"}}},
};

std::vector<FitCase> allCases() {
  std::vector<FitCase> cases;
  for (const TerminalKind& kind : kKinds) {
    for (const Size size : {Size{81, 25}, Size{80, 50}, Size{130, 40}, Size{200, 50}}) {
      cases.push_back({kind, size});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Terminals, PictureFit, ::testing::ValuesIn(allCases()),
                         [](const auto& test) {
                           return std::string(test.param.kind.name) + "_" +
                                  number(test.param.size.columns) + "x" +
                                  number(test.param.size.rows);
                         });

}  // namespace
}  // namespace pellora::testing
