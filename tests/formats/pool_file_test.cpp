#include "formats/pool_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace pellora {
namespace {

struct LineCase {
  std::string line;
  bool header;
  bool question;
};

TEST(PoolLine, ClassifiesBySingleCharacterPositions) {
  const LineCase cases[] = {
      {"T1A [  3] Station licensing", true, false},
      {"T1A01|C Which body makes the rules?", false, true},
      {"T1A0", false, false},   // four characters: neither
      {"T1A [", true, false},   // ends on the mark
      {"T1A01|", false, true},  // ends on the mark
      {"", false, false},
      {"SUBELEMENT T1 - RULES", false, false},
      {"  [ ] x", false, false},  // "[" at position 3
      {"T1A [| 2]", true, true},  // a header with "|" at 6 is both; each scan tests only its mark
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(isGroupHeader(c.line), c.header) << c.line;
    EXPECT_EQ(isQuestionLine(c.line), c.question) << c.line;
  }
}

TEST(PoolLine, QuestionFields) {
  const std::string line = "T1A01|C What is the first thing to check?";
  EXPECT_EQ(questionId(line), "T1A01");
  EXPECT_EQ(keyLetter(line), "C");
  EXPECT_EQ(questionText(line), "What is the first thing to check?");

  EXPECT_EQ(keyLetter("T1A01|"), "");  // six characters: no key letter
  EXPECT_EQ(questionText("T1A01|C"), "");
  EXPECT_EQ(questionText("T1A01|C "), "");
  EXPECT_EQ(keyLetter("T1A01|b text"), "b");  // taken as stored
}

TEST(PoolLine, GroupSizeFromPositionsNineAndTen) {
  const std::string lead = "T1A [   ";  // positions 1-8
  const struct {
    std::string line;
    float size;
  } cases[] = {
      {lead + " 7] Licensing", 7},
      {lead + "7 ] Licensing", 7},
      {lead + "ab] Licensing", 0},
      {"T1A [  7", 0},  // 8 characters: an empty field
      {"T1A [", 0},
      {lead + "12] Licensing", 12},
      {lead + "99]", 99},
      {lead + "123]", 12},  // only positions 9-10 are read
      {lead + "4x]", 4},    // digits up to the first that cannot continue the number
      {lead + "x4]", 0},
      {lead + "-3]", 0},
      {lead + "  ]", 0},                   // blanks only
      {lead + "5", 5},                     // a line of 9 characters gives a one-character field
      {"T1A [  3] Station licensing", 0},  // the digit at position 8 is not read
  };
  for (const auto& c : cases) EXPECT_EQ(groupSize(c.line), c.size) << c.line;
}

TEST(PoolLine, WhatAnAnswerLineMayHold) {
  const struct {
    std::string answer;
    AnswerFault fault;
  } cases[] = {
      {"Five years", AnswerFault::None},
      {"abcd", AnswerFault::None},  // too short for either mark
      {"", AnswerFault::Empty},
      {"123 [at the antenna]", AnswerFault::HeaderMark},
      {"12 ft| 3 ft", AnswerFault::QuestionMark},
      {"abcd[|", AnswerFault::HeaderMark},  // the first the scans would meet
      {"abcde |", AnswerFault::None},       // "|" in position 6 only
  };
  for (const auto& c : cases) EXPECT_EQ(answerFault(c.answer), c.fault) << c.answer;
}

TEST(PoolLine, GroupHeaderWrittenIsReadBack) {
  const std::string header = groupHeaderLine("T1A", 2, "Station licensing");
  EXPECT_EQ(header, "T1A [    2] Station licensing");
  EXPECT_TRUE(isGroupHeader(header));
  EXPECT_FALSE(isQuestionLine(header));
  EXPECT_EQ(groupSize(header), 2);
  EXPECT_EQ(groupId(header), "T1A");
  EXPECT_EQ(groupHeading(header), "Station licensing");
  EXPECT_EQ(groupHeaderLine("T1A", 99, ""), "T1A [   99]");
}

TEST(PoolLine, SizeRewrittenInPositionsNineAndTen) {
  const struct {
    std::string header;
    int size;
    std::string written;
  } cases[] = {
      {"T1A [   12] Terms", 3, "T1A [    3] Terms"},
      {"T1A [    3] Terms", 12, "T1A [   12] Terms"},
      {"T1A [", 7, "T1A [    7"},  // a short header is filled out to its size field
      {"T1A*[ abxy] rest", 5, "T1A*[ ab 5] rest"},
  };
  for (const auto& c : cases) EXPECT_EQ(withGroupSize(c.header, c.size), c.written) << c.header;
}

TEST(PoolLine, GroupIdAndHeading) {
  EXPECT_EQ(groupId(" T1 [    2] x"), "T1");
  EXPECT_EQ(groupHeading("T1A [    2]   Terms  "), "Terms");
  EXPECT_EQ(groupHeading("T1A [    2 Terms"), "Terms");  // no "]": the text after position 10
  EXPECT_EQ(groupHeading("T1A [    2]"), "");
}

TEST(PoolLine, AnIdNamesItsGroupAndSubelement) {
  EXPECT_EQ(groupIdOf("T1A01"), "T1A");
  EXPECT_EQ(subelementOf("T1A01"), "T1");
  EXPECT_EQ(subelementOf("G2B"), "G2");
  EXPECT_EQ(groupIdOf("T1"), "T1");  // a short id gives what it has
}

TEST(PoolLine, QuestionLineWrittenIsReadBack) {
  const std::string line = questionLine("T1A01", "C", "How long does a grant last?");
  EXPECT_EQ(line, "T1A01|C How long does a grant last?");
  EXPECT_EQ(questionId(line), "T1A01");
  EXPECT_EQ(keyLetter(line), "C");
  EXPECT_EQ(questionText(line), "How long does a grant last?");
}

TEST(PoolLine, RecordIsFiveLinesEndingInCrLf) {
  std::string pool;
  appendLine(pool, "T1A [    1] Terms");
  appendRecord(pool, "T1A01|B Which?", {"a", "b", "c", "d"});
  EXPECT_EQ(pool, "T1A [    1] Terms\r\nT1A01|B Which?\r\na\r\nb\r\nc\r\nd\r\n");
}

TEST(SubelementHeading, ReadInOneWay) {
  const struct {
    std::string line;
    bool heading;
    std::string id;
    std::string title;
  } cases[] = {
      {"SUBELEMENT T1 - STATION RULES [2 Exam Questions - 2 Groups]", true, "T1",
       "STATION RULES [2 Exam Questions - 2 Groups]"},
      {"SUBELEMENT G2 OPERATING PROCEDURES", true, "G2", "OPERATING PROCEDURES"},
      {"SUBELEMENT E1", true, "E1", ""},
      {"T1 - STATION RULES", true, "T1", "STATION RULES"},  // as a pool edited by hand has it
      {"T1 -", false, "", ""},                              // an id alone, without the word
      {"Subelement T1 - STATION RULES", false, "", ""},     // not the form the import writes
      {"SUBELEMENT X1 - RULES", false, "", ""},             // no element's letter
      {"SUBELEMENT T1A - RULES", false, "", ""},
      {"T1A [    2] Terms", false, "", ""},
      {"", false, "", ""},
  };
  for (const auto& c : cases) {
    const std::optional<SubelementHeading> read = readSubelementHeading(c.line);
    ASSERT_EQ(read.has_value(), c.heading) << c.line;
    if (!read) continue;
    EXPECT_EQ(read->id, c.id) << c.line;
    EXPECT_EQ(read->title, c.title) << c.line;
  }
}

TEST(SubelementHeading, WrittenInTheOneFormAndReadBack) {
  for (const auto& [id, title] : {std::pair{"T1", "STATION RULES"}, std::pair{"E9", ""}}) {
    const std::string line = subelementHeadingLine(id, title);
    EXPECT_TRUE(line.starts_with("SUBELEMENT ")) << line;
    EXPECT_FALSE(isGroupHeader(line) || isQuestionLine(line)) << line;
    const std::optional<SubelementHeading> read = readSubelementHeading(line);
    ASSERT_TRUE(read) << line;
    EXPECT_EQ(read->id, id);
    EXPECT_EQ(read->title, title);
  }
  EXPECT_EQ(subelementHeadingLine("T1", "RULES"), "SUBELEMENT T1 - RULES");
}

}  // namespace
}  // namespace pellora
