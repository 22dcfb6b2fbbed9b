// Answers shown in a new order (--shuffle), in-process: the orders for the fixed clock, the
// answers that keep their letter, the history and the log in the pool's letters, the questions
// an exam draws, a printed exam whose key follows its printed order, and plain text.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace pellora {
namespace {

using testing::poolBytes;
using testing::ProgramResult;
using testing::ProgramScript;
using testing::rowTextTrimmed;
using testing::runScripted;
using testing::TempDir;

struct Question {
  std::string id;
  char key;
  std::array<std::string, 4> answers;
};

// Every answer a word of its own, so that a shown answer tells its place in the pool.
const std::vector<Question> kQuestions = {
    {"T1A01", 'C', {"alpha", "bravo", "charlie", "delta"}},
    {"T1A02", 'B', {"echo", "foxtrot", "golf", "All these choices are correct"}},
    {"T1A03", 'D', {"hotel", "india", "juliett", "Both A and B are correct"}},
    {"T1A04", 'A', {"kilo", "lima", "mike", "Either of the first two answers"}},
    {"T1B01", 'A', {"november", "oscar", "papa", "quebec"}},
    {"T1B02", 'B', {"romeo", "sierra", "tango", "uniform"}},
    {"T1B03", 'D', {"victor", "whiskey", "xray", "yankee"}},
};

std::string poolText() {
  std::vector<std::string> lines = {"SUBELEMENT T1 - RULES", "T1A [    4] Four questions"};
  for (const Question& q : kQuestions) {
    if (q.id == "T1B01") lines.push_back("T1B [    3] Three more");
    lines.push_back(q.id + "|" + q.key + " Which one is it?");
    lines.insert(lines.end(), q.answers.begin(), q.answers.end());
  }
  return poolBytes(lines);
}

const Question& question(const std::string& id) {
  return *std::find_if(kQuestions.begin(), kQuestions.end(),
                       [&](const Question& q) { return q.id == id; });
}

// The pool's letter of an answer text of `q`.
char poolLetterOf(const Question& q, const std::string& text) {
  const auto at = std::find(q.answers.begin(), q.answers.end(), text);
  EXPECT_NE(at, q.answers.end()) << text;
  return static_cast<char>('A' + (at - q.answers.begin()));
}

// The pool's letters of the answers as shown on a question's screen, A to D: "CADB" when the
// pool's C is shown first.
std::string shownOrder(const Console& console, const Question& q) {
  std::string order;
  for (int row = 5; row <= 11; row += 2) {
    const std::string text = rowTextTrimmed(console, row);
    EXPECT_EQ(text[0], 'A' + (row - 5) / 2) << text;
    order += poolLetterOf(q, text.substr(3));
  }
  return order;
}

// Each question's shown order, by id, from the first screen that asks it.
std::map<std::string, std::string> ordersShown(const ProgramResult& result) {
  std::map<std::string, std::string> orders;
  for (const Console& console : result.keyWaits) {
    const std::string id = rowTextTrimmed(console, 1).substr(0, 5);
    if (rowTextTrimmed(console, 14) != "Answer ?" || orders.contains(id)) continue;
    orders[id] = shownOrder(console, question(id));
  }
  return orders;
}

// The ids of the questions asked, in order.
std::vector<std::string> idsAsked(const ProgramResult& result) {
  std::vector<std::string> ids;
  for (const Console& console : result.keyWaits) {
    const std::string id = rowTextTrimmed(console, 1).substr(0, 5);
    if (rowTextTrimmed(console, 14) != "Answer ?") continue;
    if (ids.empty() || ids.back() != id) ids.push_back(id);
  }
  return ids;
}

// Field `field` (from 0) of each history line.
std::vector<std::string> historyFields(const std::string& history, std::size_t field) {
  std::vector<std::string> values;
  std::istringstream lines(history);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string value;
    for (std::size_t i = 0; i <= field; ++i) std::getline(fields, value, '\t');
    values.push_back(value);
  }
  return values;
}

ProgramResult run(const TempDir& dir, const std::string& keys, bool shuffle,
                  TimeReading time = ProgramScript{}.time) {
  ProgramScript script;
  script.keys = keys;
  script.time = time;
  script.keyChunk = 1;
  script.shuffleAnswers = shuffle;
  return runScripted(dir.path(), script);
}

// Answers "A" to every question: the Enter after it goes on after a miss and is an empty
// answer, asked again, after a right one.
std::string typeA(const char* option) {
  std::string keys = std::string(option) + "\r";
  for (std::size_t i = 0; i < kQuestions.size(); ++i) keys += "A\r\r";
  return keys + "\r";
}

TEST(ShuffledAnswers, TheFixedClockGivesFixedOrdersAndTheAnswersThatNameOthersStay) {
  TempDir dir;
  dir.write("tech.txt", poolText());
  const std::map<std::string, std::string> shuffled = ordersShown(run(dir, typeA("1"), true));
  const std::map<std::string, std::string> expected = {
      {"T1A01", "CBDA"}, {"T1A02", "CABD"},  // "All these choices are correct" stays D
      {"T1A03", "ABCD"},                     // D names A and B: only C is free
      {"T1A04", "ABCD"},                     // names answers by their places
      {"T1B01", "DBAC"}, {"T1B02", "CBDA"}, {"T1B03", "ABDC"},
  };
  EXPECT_EQ(shuffled, expected);
  for (const auto& [id, order] : ordersShown(run(dir, typeA("1"), false))) {
    EXPECT_EQ(order, "ABCD") << id;
  }
}

TEST(ShuffledAnswers, TheHistoryHasThePoolsLettersAndAMissShowsTheShownLetter) {
  TempDir dir;
  dir.write("tech.txt", poolText());
  const ProgramResult result = run(dir, typeA("1"), true);
  const std::map<std::string, std::string> orders = ordersShown(result);
  const std::string history = dir.read("history.tsv");
  const std::vector<std::string> ids = historyFields(history, 1);
  const std::vector<std::string> given = historyFields(history, 2);
  const std::vector<std::string> keys = historyFields(history, 3);
  ASSERT_EQ(ids.size(), kQuestions.size());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const Question& q = question(ids[i]);
    // "A" was typed: the history has the pool's letter of the answer shown at A.
    EXPECT_EQ(given[i], std::string(1, orders.at(q.id)[0])) << q.id;
    EXPECT_EQ(keys[i], std::string(1, q.key)) << q.id;
  }
  // T1B01's key, the pool's A, is shown at C: the miss says so.
  EXPECT_EQ(orders.at("T1B01"), "DBAC");
  const auto miss = std::find_if(result.keyWaits.begin(), result.keyWaits.end(), [](auto& c) {
    return rowTextTrimmed(c, 1).starts_with("T1B01") && rowTextTrimmed(c, 18) == "Press Enter";
  });
  ASSERT_NE(miss, result.keyWaits.end());
  EXPECT_EQ(rowTextTrimmed(*miss, 16), "The correct answer is C");
}

TEST(ShuffledAnswers, TheSameAnswersGiveTheSameLogAndHistoryAsThePoolsOrder) {
  // The orders of the fixed clock, as the first test has them: the letter to type for each of
  // the pool's letters is where it is shown.
  TempDir learned;
  learned.write("tech.txt", poolText());
  const std::map<std::string, std::string> orders = ordersShown(run(learned, typeA("1"), true));
  // Every key but T1A01's, which is missed with the pool's answer A.
  std::string poolKeys = "1\r";
  std::string shownKeys = "1\r";
  for (const Question& q : kQuestions) {
    const char answer = q.id == "T1A01" ? 'A' : q.key;
    poolKeys += std::string(1, answer) + "\r\r";
    const std::string& order = orders.at(q.id);
    shownKeys += std::string(1, static_cast<char>('A' + order.find(answer))) + "\r\r";
  }
  TempDir plain;
  TempDir shuffled;
  plain.write("tech.txt", poolText());
  shuffled.write("tech.txt", poolText());
  run(plain, poolKeys + "\r", false);
  const ProgramResult result = run(shuffled, shownKeys + "\r", true);
  EXPECT_EQ(ordersShown(result), orders);  // the same clock, the same orders
  EXPECT_NE(plain.read("PELLORA.LOG").find("T1A01"), std::string::npos);
  EXPECT_EQ(shuffled.read("PELLORA.LOG"), plain.read("PELLORA.LOG"));
  EXPECT_EQ(shuffled.read("history.tsv"), plain.read("history.tsv"));
}

TEST(ShuffledAnswers, AnExamDrawsTheSameQuestionsEitherWay) {
  TempDir dir;
  dir.write("tech.txt", poolText());
  const std::string keys = "2\rA\r\rA\r\r\r";
  // Several seeds, so that a draw taken from the exam's generator would show in one of them.
  std::set<std::string> exams;
  for (int minute = 0; minute < 8; ++minute) {
    const TimeReading time{9, minute, 30, 0};
    const std::vector<std::string> plain = idsAsked(run(dir, keys, false, time));
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(idsAsked(run(dir, keys, true, time)), plain) << minute;
    exams.insert(plain[0] + plain[1]);
  }
  EXPECT_GT(exams.size(), 3u);
}

// The printed exam's questions: id, then the answers as printed, by letter.
struct Printed {
  std::string id;
  std::map<char, std::string> answers;
};

struct PrintedExam {
  std::vector<Printed> questions;
  std::vector<std::pair<std::string, char>> key;  // id and letter, in order
};

PrintedExam readExam(const std::string& bytes) {
  PrintedExam exam;
  std::istringstream lines(bytes);
  bool inKey = false;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "Answer key") {
      inKey = true;
    } else if (inKey && line.size() >= 29) {
      exam.key.emplace_back(line.substr(0, 5), line[28]);
    } else if (!inKey && line.size() == 5 && line[0] == 'T') {
      exam.questions.push_back({line, {}});
    } else if (!inKey && line.size() > 3 && line[1] == ')' && !exam.questions.empty()) {
      exam.questions.back().answers[line[0]] = line.substr(3);
    }
  }
  return exam;
}

TEST(ShuffledAnswers, APrintedKeyFollowsThePrintedOrderOfTheSameQuestions) {
  TempDir dir;
  dir.write("tech.txt", poolText());
  run(dir, "3\r3\r", false);
  const PrintedExam plain = readExam(dir.read("PQ142205.TXT"));
  run(dir, "3\r3\r", true);
  const PrintedExam shuffled = readExam(dir.read("PQ142205.TXT"));
  ASSERT_EQ(shuffled.questions.size(), 2u);
  ASSERT_EQ(shuffled.key.size(), 2u);
  bool moved = false;
  for (std::size_t i = 0; i < shuffled.key.size(); ++i) {
    const auto& [id, letter] = shuffled.key[i];
    EXPECT_EQ(id, plain.key[i].first);
    EXPECT_EQ(shuffled.questions[i].id, id);
    const Question& q = question(id);
    // The letter the key gives is where the pool's key answer was printed.
    EXPECT_EQ(poolLetterOf(q, shuffled.questions[i].answers.at(letter)), q.key) << id;
    EXPECT_EQ(plain.key[i].second, q.key) << id;
    for (const auto& [printedLetter, text] : shuffled.questions[i].answers) {
      if (poolLetterOf(q, text) != printedLetter) moved = true;
    }
  }
  EXPECT_TRUE(moved);
}

TEST(ShuffledAnswers, PlainTextSaysTheAnswersInTheOrderTheScreenShows) {
  TempDir dir;
  dir.write("tech.txt", poolText());
  ProgramScript script;
  script.keys = "1\rB\r\rX\r\r";
  script.plain = true;
  script.shuffleAnswers = true;
  const std::string said = runScripted(dir.path(), script).screenBytes;
  // T1A01 in the order of the first test, CBDA: its key, the pool's C, is said at A.
  EXPECT_NE(said.find("A) charlie\nB) bravo\nC) delta\nD) alpha\n"), std::string::npos) << said;
  EXPECT_NE(said.find("Wrong. The correct answer is A: charlie."), std::string::npos) << said;
  EXPECT_EQ(historyFields(dir.read("history.tsv"), 2), std::vector<std::string>{"B"});
}

}  // namespace
}  // namespace pellora
