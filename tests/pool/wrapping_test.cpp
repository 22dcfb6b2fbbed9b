#include "pool/wrapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/grid_text.h"
#include "support/recording_sink.h"
#include "terminal/screen/screen.h"

namespace pellora {
namespace {

using testing::RecordingSink;

std::string run(char c, std::size_t count) {
  return std::string(count, c);
}

// A QuestionLine whose text starts at position 9.
std::string questionLine(const std::string& text) {
  return "T1A01|A " + text;
}

enum class Kind { Question, Answer };

struct WrapCase {
  const char* name;
  Kind kind;
  std::string line;
  std::vector<std::string> lines;       // on the unlimited sink
  std::vector<std::string> screenRows;  // on the screen, trimmed, from row 1
};

std::vector<WrapCase> cases() {
  const std::string a61 = run('a', 61);  // positions 9-69 of a QuestionLine
  return {
      {"question of 70 characters is one line of 62",
       Kind::Question,
       questionLine(a61 + "b"),
       {a61 + "b"},
       {a61 + "b"}},
      {"71 characters with the blank at 70",
       Kind::Question,
       questionLine(a61 + " c"),
       {a61 + " ", "c"},
       {a61, "c"}},
      {"71 characters with the blank at 71 gives an empty second line",
       Kind::Question,
       questionLine(a61 + "b "),
       {a61 + "b ", ""},
       {a61 + "b", ""}},
      {"no blank at 70-100 cuts 93 characters inside a word",
       Kind::Question,
       questionLine(a61 + run('b', 32) + run('c', 19)),
       {a61 + run('b', 32), run('c', 19)},
       {a61 + run('b', 19), run('b', 13), run('c', 19)}},
      {"the first blank on the window's last place, 100, ends the line there",
       Kind::Question,
       questionLine(a61 + run('b', 30) + " " + run('c', 5)),
       {a61 + run('b', 30) + " ", run('c', 5)},
       {a61 + run('b', 19), run('b', 11), run('c', 5)}},
      {"two blanks at the break: the second begins the next line",
       Kind::Question,
       questionLine(a61 + "bbbbb  dd"),
       {a61 + "bbbbb ", " dd"},
       {a61 + "bbbbb", " dd"}},
      {"fourth and fifth question lines by the rule of the third",
       Kind::Question,
       questionLine(a61 + run('b', 32) + run('c', 96) + run('d', 96) + run('e', 96) + run('f', 10)),
       {a61 + run('b', 32), run('c', 96), run('d', 96), run('e', 96), run('f', 10)},
       {a61 + run('b', 19), run('b', 13), run('c', 80), run('c', 16), run('d', 80), run('d', 16),
        run('e', 80), run('e', 16), run('f', 10)}},
      {"a remainder used up exactly gives one more, empty, line",
       Kind::Question,
       questionLine(a61 + run('b', 32) + run('c', 96) + run('d', 96)),
       {a61 + run('b', 32), run('c', 96), run('d', 96), ""},
       {a61 + run('b', 19), run('b', 13), run('c', 80), run('c', 16), run('d', 80), run('d', 16),
        ""}},
      {"answer of 60 characters is one line",
       Kind::Answer,
       "B) " + run('p', 57),
       {"B) " + run('p', 57)},
       {"B) " + run('p', 57)}},
      {"answer of 61 with the blank at 61: the second line is only the advance",
       Kind::Answer,
       "B) " + run('p', 57) + " ",
       {"B) " + run('p', 57) + " ", "   "},
       {"B) " + run('p', 57), ""}},
      {"answer continuation after the advance to column 4",
       Kind::Answer,
       "C) " + run('p', 56) + " " + run('q', 20),
       {"C) " + run('p', 56) + " ", "   " + run('q', 20)},
       {"C) " + run('p', 56), "   " + run('q', 20)}},
      {"answer with the first blank on the window's last place, 90",
       Kind::Answer,
       "A) " + run('p', 56) + run('q', 30) + " rr",
       {"A) " + run('p', 56) + run('q', 30) + " ", "   rr"},
       {"A) " + run('p', 56) + run('q', 21), run('q', 9), "   rr"}},
      // A piece of 78 or more does not fit after the advance on 80 columns: the blanks stay alone.
      {"a fifth answer line by the rule of the later lines",
       Kind::Answer,
       "D) " + run('p', 88) + run('q', 91) + run('r', 91) + run('s', 91) + run('t', 9),
       {"D) " + run('p', 88), "   " + run('q', 91), "   " + run('r', 91), "   " + run('s', 91),
        "   " + run('t', 9)},
       {"D) " + run('p', 77), run('p', 11), "", run('q', 80), run('q', 11), "", run('r', 80),
        run('r', 11), "", run('s', 80), run('s', 11), "   " + run('t', 9)}},
  };
}

void wrap(Kind kind, const std::string& line, PrintSink& sink) {
  std::vector<PrintItem> items;
  if (kind == Kind::Question) {
    layOutQuestionText(line, items);
  } else {
    layOutAnswerText(line, items);
  }
  sink.writeItems(items);
}

TEST(Wrapping, OnASinkWithoutLimit) {
  for (const WrapCase& c : cases()) {
    RecordingSink sink;
    wrap(c.kind, c.line, sink);
    EXPECT_EQ(sink.lines, c.lines) << c.name;
    EXPECT_EQ(sink.current, "") << c.name;
  }
}

TEST(Wrapping, OnTheScreen) {
  for (const WrapCase& c : cases()) {
    Console console;
    ScreenSink screen(console);
    wrap(c.kind, c.line, screen);
    for (std::size_t row = 0; row < c.screenRows.size(); ++row) {
      EXPECT_EQ(testing::rowTextTrimmed(console, static_cast<int>(row) + 1), c.screenRows[row])
          << c.name << ", row " << row + 1;
    }
    EXPECT_EQ(testing::rowTextTrimmed(console, static_cast<int>(c.screenRows.size()) + 1), "")
        << c.name;
    // Every line was ended: the cursor waits at column 1 of the row after the last one.
    EXPECT_EQ(console.cursorRow, static_cast<int>(c.screenRows.size()) + 1) << c.name;
    EXPECT_EQ(console.cursorColumn, 1) << c.name;
  }
}

}  // namespace
}  // namespace pellora
