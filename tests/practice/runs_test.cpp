// Whole practice and exam runs, in-process: scripted keys, a fixed clock, pools in a temp dir.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "practice/run_state.h"
#include "support/long_texts.h"
#include "support/program_run.h"

namespace pellora {
namespace {

using testing::attributeAt;
using testing::poolBytes;
using testing::ProgramResult;
using testing::ProgramScript;
using testing::rowTextTrimmed;
using testing::runScripted;
using testing::screenText;
using testing::TempDir;

constexpr std::uint8_t kYellowOnBlue = 30;
constexpr std::uint8_t kWhiteOnBlue = 31;
constexpr const char* kLogFile = "PELLORA.LOG";  // created by its upper-case name

// One group of four questions with keys C, B, C, D.
std::vector<std::string> fourQuestions() {
  return {
      "Sample pool",
      "",
      "G1A [    4] Rules",
      "G1A01|C Which answer is the third one?",
      "first answer",
      "second answer",
      "third answer",
      "fourth answer",
      "G1A02|B Which answer is the second one?",
      "one",
      "two",
      "three",
      "four",
      "G1A03|C Pick C.",
      "w",
      "x",
      "y",
      "z",
      "G1A04|D Pick D.",
      "w",
      "x",
      "y",
      "z",
  };
}

// The first screen at a key wait that satisfies `match`; fails the test when there is none.
const Console* findWait(const ProgramResult& result,
                        const std::function<bool(const Console&)>& match) {
  for (const Console& console : result.keyWaits) {
    if (match(console)) return &console;
  }
  ADD_FAILURE() << "no key wait matched";
  return nullptr;
}

bool asking(const Console& console, const std::string& id) {
  return rowTextTrimmed(console, 1).starts_with(id) && console.cursorRow == 14 &&
         rowTextTrimmed(console, 14) == "Answer ?";
}

// The expected screen: rows of text in one attribute on a cleared screen.
Grid gridOf(const std::vector<std::pair<int, std::string>>& rows, std::uint8_t attr) {
  Grid grid;
  for (auto& row : grid) row.fill(Cell{32, attr});
  for (const auto& [row, text] : rows) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      grid[static_cast<std::size_t>(row - 1)][i] = Cell{static_cast<std::uint8_t>(text[i]), attr};
    }
  }
  return grid;
}

void expectGrid(const Console& console, const Grid& expected) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell actual = console.grid[row - 1][column - 1];
      const Cell wanted = expected[row - 1][column - 1];
      EXPECT_EQ(actual.code, wanted.code) << "row " << row << ", column " << column;
      EXPECT_EQ(actual.attr, wanted.attr) << "row " << row << ", column " << column;
    }
  }
}

std::string spaces(std::size_t count) {
  return std::string(count, ' ');
}

class Runs : public ::testing::Test {
 protected:
  ProgramResult run(const std::string& keys) {
    ProgramScript script;
    script.keys = keys;
    script.keyChunk = 1;
    return runScripted(dir.path(), script);
  }
  TempDir dir;
};

TEST_F(Runs, PracticeAllAsksEveryQuestionAndLogsTheResult) {
  dir.write("tech.txt", poolBytes(fourQuestions()));
  // A miss, then right answers typed in lower case and with blanks around them.
  const ProgramResult result =
      run("1\r"
          "a\r"
          "\r"
          "b\r"
          "  c  \r"
          "D\r"
          "\r");
  EXPECT_EQ(result.status, 0);

  const Console* first = findWait(result, [](const Console& c) { return asking(c, "G1A01"); });
  ASSERT_NE(first, nullptr);
  expectGrid(*first, gridOf({{1, "G1A01" + spaces(60) + "Question # 1"},
                             {3, "Which answer is the third one?"},
                             {5, "A) first answer"},
                             {7, "B) second answer"},
                             {9, "C) third answer"},
                             {11, "D) fourth answer"},
                             {14, "Answer ? "}},
                            kYellowOnBlue));
  EXPECT_EQ(first->cursorColumn, 10);

  const Console* miss = findWait(result, [](const Console& c) {
    return rowTextTrimmed(c, 18) == "Press Enter" && c.cursorColumn == 12;
  });
  ASSERT_NE(miss, nullptr);
  EXPECT_EQ(rowTextTrimmed(*miss, 14), "Answer ? a");
  EXPECT_EQ(rowTextTrimmed(*miss, 15), "");
  EXPECT_EQ(rowTextTrimmed(*miss, 16), "The correct answer is C");
  EXPECT_EQ(rowTextTrimmed(*miss, 17), "");

  // The number item of the fourth question: the count went up once per answered question.
  const Console* fourth = findWait(result, [](const Console& c) { return asking(c, "G1A04"); });
  ASSERT_NE(fourth, nullptr);
  EXPECT_EQ(rowTextTrimmed(*fourth, 1), "G1A04" + spaces(60) + "Question # 4");

  const Console* summary = findWait(
      result, [](const Console& c) { return rowTextTrimmed(c, 12) == "Press Enter to End"; });
  ASSERT_NE(summary, nullptr);
  expectGrid(*summary, gridOf({{1, spaces(29) + "Testing Summary"},
                               {3, "Total Questions : 4" + spaces(9) + "Total Wrong Answers 1"},
                               {5, "Review the following questions:"},
                               {7, "G1A01"},
                               {9, "Congradulations you have passed this test with a 75 % grade!"},
                               {12, "Press Enter to End"}},
                              kYellowOnBlue));
  EXPECT_EQ(summary->cursorRow, 13);
  EXPECT_EQ(summary->cursorColumn, 1);

  EXPECT_EQ(dir.read(kLogFile),
            "03-15-2001 14:22:05   Questions= 4   Grade= 75%   Incorrect Questions:\r\n"
            "G1A01 \r\n"
            "\r\n");
  // The summary stays on the screen at the end.
  EXPECT_EQ(rowTextTrimmed(result.finalScreen, 1), spaces(29) + "Testing Summary");
}

TEST_F(Runs, AnEmptyAnswerIsAskedAgainOnTheSameRowAndTypedAnswersAreCheckedAsBefore) {
  dir.write("tech.txt", poolBytes(fourQuestions()));
  const ProgramResult result =
      run("1\r"
          "\r"      // nothing typed
          "   \r"   // only blanks
          " c \r"   // G1A01 right
          "1\r\r"   // G1A02 missed
          "CA\r\r"  // G1A03 missed
          "x\r"
          "\r");
  int asked = 0;
  for (const Console& console : result.keyWaits) {
    if (!asking(console, "G1A01") || console.cursorColumn != 10) continue;
    // Each wait at an empty "Answer ? " row: the first, then one after each bell.
    EXPECT_EQ(console.bells, asked);
    EXPECT_EQ(rowTextTrimmed(console, 14), "Answer ?");
    EXPECT_EQ(rowTextTrimmed(console, 15), "");
    ++asked;
  }
  EXPECT_EQ(asked, 3);
  const Console* second = findWait(result, [](const Console& c) { return asking(c, "G1A02"); });
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(rowTextTrimmed(*second, 1), "G1A02" + spaces(60) + "Question # 2");
  EXPECT_EQ(dir.read(kLogFile),
            "03-15-2001 14:22:05   Questions= 3   Grade= 33%   Incorrect Questions:\r\n"
            "G1A02 G1A03 \r\n"
            "\r\n");
}

TEST_F(Runs, ASecondRunAppendsItsRecordAfterTheFirst) {
  dir.write("tech.txt", poolBytes(fourQuestions()));
  run("1\r"
      "C\r"
      "B\r"
      "C\r"
      "D\r"
      "\r");
  const std::string first = dir.read(kLogFile);
  EXPECT_EQ(first,
            "03-15-2001 14:22:05   Questions= 4   Grade= 100%   Incorrect Questions:\r\n"
            "\r\n"
            "\r\n");

  ProgramScript script;
  script.keys =
      "1\r"
      "A\r\r"
      "A\r\r"
      "C\r"
      "x\r"
      "\r";
  script.date = {2001, 3, 16};
  script.time = {9, 5, 3, 0};
  runScripted(dir.path(), script);
  EXPECT_EQ(dir.read(kLogFile),
            first +
                "03-16-2001 09:05:03   Questions= 3   Grade= 33%   Incorrect Questions:\r\n"
                "G1A01 G1A02 \r\n"
                "\r\n");
}

TEST_F(Runs, XAfterThreeAnswersWithOneMissGradesTheThree) {
  dir.write("tech.txt", poolBytes(fourQuestions()));
  const ProgramResult result =
      run("1\r"
          "B\r\r"
          "B\r"
          "C\r"
          "x\r"
          "\r");
  const Console& screen = result.finalScreen;
  EXPECT_EQ(rowTextTrimmed(screen, 3), "Total Questions : 3" + spaces(9) + "Total Wrong Answers 1");
  EXPECT_EQ(rowTextTrimmed(screen, 7), "G1A01");
  EXPECT_EQ(rowTextTrimmed(screen, 9),
            "Sorry you did not get a passing grade on this test. Your grade was 66 % .");
  EXPECT_EQ(dir.read(kLogFile),
            "03-15-2001 14:22:05   Questions= 3   Grade= 66%   Incorrect Questions:\r\n"
            "G1A01 \r\n"
            "\r\n");
}

// Rows from `row` on, one per line. A blank at a line's end is a blank cell of the cleared
// screen, so the lines go in as the wrap writes them.
void addRows(std::vector<std::pair<int, std::string>>& rows, int row,
             const std::vector<std::string>& lines) {
  for (const std::string& line : lines) rows.emplace_back(row++, line);
}

TEST_F(Runs, QuestionsAndAnswersAreShownWhole) {
  dir.write("tech.txt", poolBytes(testing::longTextPoolLines()));
  const ProgramResult result = run("1\rA\rC\r\r");

  std::vector<std::pair<int, std::string>> first{{1, "T1W01" + spaces(60) + "Question # 1"}};
  addRows(first, 3, testing::kFourLineQuestionLines);
  addRows(first, 8, testing::kFiveLineAnswerLines);
  addRows(first, 14, {"B) Stay on the trail", "", "C) Call home", "", "D) Check the weather"});
  std::vector<std::pair<int, std::string>> second{{1, "T1W02" + spaces(60) + "Question # 2"}};
  addRows(second, 3, testing::kFiveLineQuestionLines);
  addRows(second, 9,
          {"A) Cut the rope", "", "B) Paint the pulley", "", "C) Raise the feed point above reach",
           "", "D) Close the path"});
  const struct {
    std::string id;
    int promptRow;
    std::vector<std::pair<int, std::string>> rows;
  } screens[] = {{"T1W01", 21, first}, {"T1W02", 18, second}};
  for (const auto& shown : screens) {
    const Console* screen = findWait(result, [&](const Console& c) {
      return rowTextTrimmed(c, 1).starts_with(shown.id) && c.cursorRow == shown.promptRow;
    });
    ASSERT_NE(screen, nullptr) << shown.id;
    auto rows = shown.rows;
    rows.emplace_back(shown.promptRow, "Answer ? ");
    expectGrid(*screen, gridOf(rows, kYellowOnBlue));
  }
  EXPECT_EQ(dir.read(kLogFile),
            "03-15-2001 14:22:05   Questions= 2   Grade= 100%   Incorrect Questions:\r\n\r\n\r\n");
}

std::string groupName(std::size_t group) {
  return "E" + std::to_string(group + 1) + "A";
}

std::string placeId(std::size_t group, int place) {
  return groupName(group) + (place < 10 ? "0" : "") + std::to_string(place);
}

// Groups of different sizes; each question id names its group and its place in the group.
std::vector<std::string> examPool(const std::vector<int>& sizes) {
  std::vector<std::string> lines{"Exam pool"};
  for (std::size_t group = 0; group < sizes.size(); ++group) {
    const int size = sizes[group];
    lines.push_back(groupName(group) + " [   " + (size < 10 ? " " : "") + std::to_string(size) +
                    "] Group");
    for (int place = 1; place <= size; ++place) {
      lines.push_back(placeId(group, place) + "|A Q?");
      for (const char* answer : {"a", "b", "c", "d"}) lines.push_back(answer);
    }
    lines.push_back("");  // passed over between groups
  }
  return lines;
}

TEST_F(Runs, ExamDrawsOneQuestionPerGroupFromTheSeededGenerator) {
  const std::vector<int> sizes{5, 1, 9, 7, 3};
  dir.write("tech.txt", poolBytes(examPool(sizes)));
  // Seeded from the fixed clock (14:22:05), the five draws give these places: two groups give
  // a question past their first, so a pick that ignored the draw would show here.
  const std::string expectedIds = "E1A01 E2A01 E3A05 E4A07 E5A01 ";

  // Every answer a miss, so the log lists the drawn questions in order.
  std::string keys = "2\r";
  for (std::size_t i = 0; i < sizes.size(); ++i) keys += "Z\r\r";
  const ProgramResult result = run(keys + "\r");

  EXPECT_EQ(dir.read(kLogFile),
            "03-15-2001 14:22:05   Questions= 5   Grade= 0%   Incorrect Questions:\r\n" +
                expectedIds + "\r\n\r\n");
  const Console* first =
      findWait(result, [&](const Console& c) { return asking(c, expectedIds.substr(0, 5)); });
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(attributeAt(*first, 1, 1), kWhiteOnBlue);
  EXPECT_EQ(attributeAt(*first, 25, 80), kWhiteOnBlue);
  EXPECT_EQ(attributeAt(result.finalScreen, 1, 30), kWhiteOnBlue);
}

TEST_F(Runs, AGroupSizePastTheEndOfTheFileStopsTheRun) {
  // One record after a header that claims 99. Seeded from the fixed clock, the first draw is
  // 2343875 / 16777216, place 14 of 99: the skip runs past the end of the file.
  dir.write("tech.txt", poolBytes({"E1A [   99] Group", "E1A01|A Q?", "a", "b", "c", "d"}));

  const ProgramResult result =
      run("2\r"
          " ");
  EXPECT_EQ(result.status, 1);
  // The stop names the run's pool reading.
  EXPECT_NE(screenText(result.finalScreen)
                .find("Input past end of file in module PELLORAB at address runs.cpp:"),
            std::string::npos)
      << screenText(result.finalScreen);
  EXPECT_FALSE(dir.exists(kLogFile));
}

TEST_F(Runs, AMissingPoolStopsBeforeAnythingOfTheRunIsShown) {
  for (const char* option : {"1", "2"}) {
    const ProgramResult result = run(std::string(option) + "\r" + " ");
    const std::string text = screenText(result.finalScreen);
    EXPECT_NE(text.find("File not found"), std::string::npos) << option << "\n" << text;
    // The main menu is still on the screen, the stop's lines below it: the run never cleared it.
    EXPECT_NE(text.find("Enter your option? " + std::string(option)), std::string::npos) << text;
    EXPECT_EQ(text.find("Question #"), std::string::npos) << text;
    EXPECT_FALSE(dir.exists(kLogFile));
  }
}

std::string fourDigits(int n) {
  std::string digits = std::to_string(n);
  return std::string(4 - digits.size(), '0') + digits;
}

TEST_F(Runs, ALogThatCannotBeOpenedStopsAfterTheGrade) {
  dir.write("tech.txt", poolBytes(fourQuestions()));
  std::filesystem::create_directory(dir.path() / kLogFile);  // in the way of the log file
  const ProgramResult result =
      run("1\r"
          "C\r"
          "B\r"
          "C\r"
          "D\r"
          " ");
  const std::string text = screenText(result.finalScreen);
  EXPECT_NE(text.find("Congradulations you have passed this test with a 100 % grade!"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Path/File access error"), std::string::npos) << text;
  EXPECT_EQ(text.find("Press Enter to End"), std::string::npos) << text;
  EXPECT_EQ(result.status, 1);
}

TEST_F(Runs, MissesBeyondTheRoomOfTheListStillCount) {
  // Two more misses than the list holds: the counts stay true, the list keeps the first 5000.
  const int questions = static_cast<int>(kMissedRoom) + 2;
  std::vector<std::string> lines;
  std::string keys = "1\r";
  std::string listed;
  for (int n = 1; n <= questions; ++n) {
    const std::string id = "Q" + fourDigits(n);
    for (const std::string& line :
         {id + "|A Q?", std::string("a"), std::string("b"), std::string("c"), std::string("d")}) {
      lines.push_back(line);
    }
    keys += "B\r\r";
    if (n <= static_cast<int>(kMissedRoom)) listed += id + " ";
  }
  dir.write("tech.txt", poolBytes(lines));
  ProgramScript script;
  script.keys = keys + "\r";
  const ProgramResult result = runScripted(dir.path(), script);

  EXPECT_EQ(dir.read(kLogFile),
            "03-15-2001 14:22:05   Questions= 5002   Grade= 0%   Incorrect Questions:\r\n" +
                listed + "\r\n\r\n");
  const std::string text = screenText(result.finalScreen);
  EXPECT_NE(text.find("Q4999  Q5000\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Q5001"), std::string::npos) << text;
}

}  // namespace
}  // namespace pellora
