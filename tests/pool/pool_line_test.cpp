#include "pool/pool_line.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace pellora
