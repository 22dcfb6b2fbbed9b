// The layout check of pool files: a clean pool, and one broken pool for each kind of problem.

#include "pooltool/check/check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"

namespace pellora::pooltool {
namespace {

using testing::joined;

std::vector<std::string> record(const std::string& id, const std::string& key) {
  return {id + "|" + key + " Question " + id + "?", "one", "two", "three", "four"};
}

// A title, then group G1A of two questions and group G1B of one.
std::vector<std::string> cleanLines() {
  std::vector<std::string> lines = {"Sample pool", "", "G1A [    2] Rules"};
  for (const auto& line : record("G1A01", "A")) lines.push_back(line);
  for (const auto& line : record("G1A02", "B")) lines.push_back(line);
  lines.push_back("G1B [    1] More rules");
  for (const auto& line : record("G1B01", "D")) lines.push_back(line);
  return lines;
}

TEST(CheckPool, CleanPoolGivesItsSummary) {
  const CheckResult result = checkPool(joined(cleanLines(), "\r\n"));
  EXPECT_TRUE(result.clean()) << result.problems.front().line << ": "
                              << result.problems.front().what;
  EXPECT_EQ(result.groups, 2);
  EXPECT_EQ(result.questions, 3);
  EXPECT_EQ(result.examLength, 2);
}

TEST(CheckPool, SubelementHeadingsBetweenGroupsAreClean) {
  std::vector<std::string> lines = cleanLines();
  lines.insert(lines.begin() + 13, "SUBELEMENT G1 - MORE RULES [1 Exam Question - 1 Group]");
  lines.insert(lines.begin() + 2, "SUBELEMENT G1 - RULES [2 Exam Questions - 2 Groups]");
  const CheckResult result = checkPool(joined(lines, "\r\n"));
  EXPECT_TRUE(result.clean()) << result.problems.front().line << ": "
                              << result.problems.front().what;
  EXPECT_EQ(result.groups, 2);
  EXPECT_EQ(result.questions, 3);
}

// Before a line that is neither header nor question, the mark changes nothing.
TEST(CheckPool, ByteOrderMarkBeforeATitleIsClean) {
  EXPECT_TRUE(checkPool("\xEF\xBB\xBF" + joined(cleanLines(), "\r\n")).clean());
}

TEST(CheckPool, LastLineWithoutLineEndIsClean) {
  std::string bytes = joined(cleanLines(), "\r\n");
  bytes.resize(bytes.size() - 2);
  EXPECT_TRUE(checkPool(bytes).clean());
}

TEST(CheckPool, CtrlZAsTheLastByteIsClean) {
  const std::string bytes = joined(cleanLines(), "\r\n");
  for (const std::string& ending : {bytes + "\x1a", bytes.substr(0, bytes.size() - 2) + "\x1a"}) {
    const CheckResult result = checkPool(ending);
    EXPECT_TRUE(result.clean()) << result.problems.front().line << ": "
                                << result.problems.front().what;
    EXPECT_EQ(result.questions, 3);
  }
}

TEST(CheckPool, OneStrayLineInALargeGroupIsOneProblem) {
  std::vector<std::string> lines = {"T1A [   10] Rules"};
  for (int i = 1; i <= 10; ++i) {
    const std::vector<std::string> more =
        record("T1A" + std::string(i < 10 ? "0" : "") + std::to_string(i), "A");
    lines.insert(lines.end(), more.begin(), more.end());
    if (i == 2) lines.emplace_back("");
  }
  const CheckResult result = checkPool(joined(lines, "\r\n"));
  ASSERT_EQ(result.problems.size(), 1u) << result.problems.back().what;
  EXPECT_EQ(result.problems[0].line, 12);
  EXPECT_EQ(result.questions, 10);
}

struct BrokenCase {
  const char* name;
  std::string bytes;
  int line;
  const char* says;
  std::size_t count = 1;  // problems found in all
};

class BrokenPool : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenPool, NamesTheLine) {
  const CheckResult result = checkPool(GetParam().bytes);
  ASSERT_EQ(result.problems.size(), GetParam().count)
      << result.problems.front().what << " / " << result.problems.back().what;
  EXPECT_EQ(result.problems[0].line, GetParam().line);
  EXPECT_NE(result.problems[0].what.find(GetParam().says), std::string::npos)
      << result.problems[0].what;
}

// The clean pool with line `index` (from 0) replaced.
std::string withLine(std::size_t index, const std::string& text) {
  std::vector<std::string> lines = cleanLines();
  lines[index] = text;
  return joined(lines, "\r\n");
}

std::string withInserted(std::size_t index, const std::string& text) {
  std::vector<std::string> lines = cleanLines();
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(index), text);
  return joined(lines, "\r\n");
}

// The clean pool from its first header on, with no title before it.
std::string withoutTitle() {
  std::vector<std::string> lines = cleanLines();
  lines.erase(lines.begin(), lines.begin() + 2);
  return joined(lines, "\r\n");
}

// Two lines of notes, for a stray run of more than one line.
std::string withInsertedText() {
  return "a note\r\n";
}

std::string cutAfter(std::size_t count) {
  std::vector<std::string> lines = cleanLines();
  lines.resize(count);
  return joined(lines, "\r\n");
}

std::string lineFeedAt(std::size_t index) {
  std::string bytes;
  const std::vector<std::string> lines = cleanLines();
  for (std::size_t i = 0; i < lines.size(); ++i) bytes += lines[i] + (i == index ? "\n" : "\r\n");
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenPool,
    ::testing::Values(
        BrokenCase{"SizeTooLarge", withLine(2, "G1A [    3] Rules"), 3, "says 3 questions, but 2"},
        BrokenCase{"SizeTooSmall", withLine(2, "G1A [    1] Rules"), 3, "never picks the last 1"},
        BrokenCase{"BlankLineInsideAGroup", withInserted(8, ""), 9,
                   "blank line between the records of the group at line 3: the exam pick lands 1 "
                   "line off"},
        BrokenCase{"BlankLineAfterTheHeader", withInserted(3, ""), 4, "blank line between"},
        BrokenCase{"SubelementHeadingInsideAGroup", withInserted(8, "SUBELEMENT G1 - RULES"), 9,
                   "line between the records of the group at line 3"},
        BrokenCase{"TwoStrayLinesInAGroup", withInserted(8, withInsertedText()), 9,
                   "line and the 1 after it between the records of the group at line 3"},
        BrokenCase{"BlankLineInsideARecord", withInserted(6, ""), 7,
                   "blank line inside the record of question G1A01: its answers run on to line 9"},
        BrokenCase{"EmptyAnswer", withLine(5, ""), 6, "answer B of question G1A01 is empty"},
        BrokenCase{"EmptyLastAnswerOfTheFile", withLine(18, ""), 19,
                   "answer D of question G1B01 is empty"},
        BrokenCase{"BracketInAnswer", withLine(5, "two [x"), 6, "\"[\" in position 5"},
        BrokenCase{"BarInHeader", withLine(13, "G1B [|   1] More rules"), 14,
                   "\"|\" in position 6"},
        BrokenCase{"HeaderWithoutSize", withLine(13, "G1B [ more rules"), 14, "without a size"},
        BrokenCase{"KeyNotAToD", withLine(8, "G1A02|E Question?"), 9, "\"E\" is not A, B, C or D"},
        BrokenCase{"LowerCaseKey", withLine(8, "G1A02|b Question?"), 9,
                   "can never be answered right"},
        BrokenCase{"NoKey", withLine(8, "G1A02|"), 9, "no key letter"},
        BrokenCase{"CutShort", cutAfter(17), 15, "cut short by the end of the file (2 of 4"},
        BrokenCase{"LineFeedAlone", lineFeedAt(4), 5, "line feed alone"},
        BrokenCase{"CtrlZ", withLine(0, "Sample pool\x1a"), 1, "Ctrl-Z"},
        BrokenCase{"CtrlZBeforeTheLastLineEnd", joined(cleanLines(), "\r\n") + "\x1a\r\n", 20,
                   "Ctrl-Z"},
        BrokenCase{"DuplicateId", withLine(14, "G1A01|D Question again?"), 15,
                   "duplicate id G1A01 (first at line 4)"},
        BrokenCase{"CarriageReturnAlone", withLine(0, "Sample\rpool"), 1, "carriage return"},
        // And what it hides: the first header, so that its records follow none.
        BrokenCase{"ByteOrderMarkBeforeAHeader", "\xEF\xBB\xBF" + withoutTitle(), 1,
                   "starts with a byte order mark (the bytes EF BB BF)", 3}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(CheckPool, WholeFileOfLineFeedsIsOneProblem) {
  const CheckResult result = checkPool(joined(cleanLines(), "\n"));
  ASSERT_EQ(result.problems.size(), 1u);
  EXPECT_EQ(result.problems[0].line, 1);
  EXPECT_NE(result.problems[0].what.find("the 18 after it"), std::string::npos)
      << result.problems[0].what;
}

TEST(CheckPool, QuestionOutsideAGroupIsNamed) {
  std::vector<std::string> lines = cleanLines();
  lines.insert(lines.begin() + 13, "");
  const std::vector<std::string> stray = record("G1A03", "C");
  lines.insert(lines.begin() + 14, stray.begin(), stray.end());
  const CheckResult result = checkPool(joined(lines, "\r\n"));
  ASSERT_FALSE(result.problems.empty());
  EXPECT_EQ(result.problems.back().line, 15);
  EXPECT_NE(result.problems.back().what.find("G1A03"), std::string::npos);
}

TEST(CheckPool, PoolWithoutGroupsIsNotClean) {
  for (const std::string& bytes : {std::string(), joined(record("G1A01", "A"), "\r\n")}) {
    const CheckResult result = checkPool(bytes);
    ASSERT_FALSE(result.problems.empty());
    EXPECT_NE(result.problems.back().what.find("no group header"), std::string::npos);
    EXPECT_EQ(result.examLength, 0);
  }
}

}  // namespace
}  // namespace pellora::pooltool
