// Import of official releases: the fixture in the published layout, and releases that must fail.

#include "pooltool/import/import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "formats/pool_file.h"
#include "pooltool/check/check.h"

namespace pellora::pooltool {
namespace {

using testing::fixture;
using testing::joined;

// What the release fixture must turn into, line for line.
const std::vector<std::string> kTechPool = {
    "SUBELEMENT T1 - STATION RULES [2 Exam Questions - 2 Groups]",
    "T1A [    3] Licence terms and station records; the holder's duties and the renewal of a "
    "grant",
    "T1A01|C How long does a new station grant last?",
    "One year",
    "Five years",
    "Ten years",
    "For life",
    "T1A02|A Which office keeps the station records that a holder must be able to show?",
    "The licensing office named on the grant",
    "The nearest club",
    "The equipment maker",
    "No office keeps them",
    "T1A03|D What may a holder do when the grant is about to end?",
    "Nothing at all",
    "Apply for a new call sign only",
    "Stop sending at once",
    "Ask for a renewal before the end date, using the form the office publishes for that purpose",
    "T1B [    2] Identification and logs",
    "T1B01|B How often must a station send its \"call sign\" during a long contact?",
    "Once a day",
    "Every ten minutes and at the end",
    "Only at the start",
    "Never",
    "T1B02|A Which of these is a 'tactical' call?",
    "A name for an event post... such as \"First Aid\"",
    "A call sign of another country",
    "A call sign that is spelled backwards",
    "A number written in binary",
    "SUBELEMENT T2 - SIGNALS [1 Exam Question - 1 Group]",
    "T2A [    2] Tones, meters and figures",
    "T2A01|B What does the meter in figure T-1 read when the needle stands at 25\xf8?",
    "25 \xe6"
    "A",
    "2.5 k\xea",
    "250 V",
    "The caf\x82 is closed",
    "T2A02|C Which tone is used for the \"end of message\" signal - the long one?",
    "600 Hz \xf1 5 Hz",
    "1 kHz",
    "1750 Hz",
    "3 kHz",
};

TEST(ImportRelease, WritesThePoolPastErrataAndSyllabus) {
  const ImportResult result = importOfficial(fixture("tech_release.txt"));
  ASSERT_TRUE(result.converted()) << result.errors.front().line << ": "
                                  << result.errors.front().what;
  EXPECT_EQ(result.pool, joined(kTechPool, "\r\n"));
  EXPECT_EQ(result.report.firstPoolLine, 21);
  EXPECT_EQ(result.report.groups, 3);
  EXPECT_EQ(result.report.questions, 7);
  EXPECT_EQ(result.report.withdrawn, 1);
  EXPECT_EQ(result.report.figureIds, std::vector<std::string>{"T2A01"});
  EXPECT_TRUE(result.report.emptyGroups.empty());
  EXPECT_EQ(result.report.encoding, SourceEncoding::Utf8);
}

TEST(ImportRelease, NamesTheQuestionWithoutItsSeparator) {
  const ImportResult result = importOfficial(fixture("tech_release.txt"));
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_EQ(result.warnings[0].line, 56);
  EXPECT_NE(result.warnings[0].what.find("T1B01"), std::string::npos);
}

// The pool starts at its first whole question: a first question that lost an answer would go
// with the errata before it, unsaid.
TEST(ImportRelease, AFirstQuestionCutShortIsNamed) {
  std::string release = fixture("tech_release.txt");
  const std::string lost = "C. Ten years\n";
  ASSERT_NE(release.find(lost), std::string::npos);
  release.erase(release.find(lost), lost.size());
  const ImportResult result = importOfficial(release);
  ASSERT_TRUE(result.converted());
  EXPECT_EQ(result.report.questions, 6);
  ASSERT_EQ(result.warnings.size(), 2u);
  EXPECT_EQ(result.warnings[0].line, 21);
  EXPECT_EQ(result.warnings[0].what,
            "question T1A01 is left out: the pool starts at its first whole question, line 28, "
            "and holds no other question of this id (are its answers whole?)");
}

TEST(ImportRelease, SameResultFromCrLfAndFromWindows1252) {
  std::string crlf;
  for (const char c : fixture("tech_release.txt")) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  EXPECT_EQ(importOfficial(crlf).pool, joined(kTechPool, "\r\n"));

  const std::string windows =
      "T1A Terms\n"
      "T1A01 (A)\n"
      "Which is the \x93"
      "first\x94 one \x96 the caf\xe9?\n"
      "A. this\nB. that\nC. other\nD. none\n~~\n";
  const ImportResult result = importOfficial(windows);
  EXPECT_EQ(result.report.encoding, SourceEncoding::Windows1252);
  EXPECT_EQ(result.pool,
            joined({"T1A [    1] Terms", "T1A01|A Which is the \"first\" one - the caf\x82?",
                    "this", "that", "other", "none"},
                   "\r\n"));
}

// The published layout as `pdftotext -layout` gives it: a hyphen that ends a line, a dash that
// ends a heading's line, and an answer letter glued to its text.
const std::vector<std::string> kGeneralPool = {
    "SUBELEMENT G2 - OPERATING PROCEDURES - [4 Exam Questions - 1 Group]",
    "G2E [    4] Digital modes: beacons, spotting networks - and the relay of messages",
    "G2E01|B Which antenna is a quarter-wave ground plane?",
    "A closed loop",
    "A vertical with four radials",
    "A long wire",
    "A dish",
    "G2E02|D What does a spotting network pass from station to station?",
    "Weather maps",
    "Recordings of each contact",
    "Pictures of the operators",
    "A report of each station heard, with its frequency",
    "G2E03|A About how long is a 1/2-wavelength dipole cut for 20 metres?",
    "10 metres",
    "20 metres",
    "5 metres",
    "40 metres",
    "G2E04|C Which part of figure G2-1 sets the six-character identifier of the beacon?",
    "Part 1",
    "Part 2",
    "Part 3",
    "Part 4",
};

TEST(ImportRelease, PublishedLayoutWithHyphensDashesAndAGluedLetter) {
  const ImportResult result = importOfficial(fixture("general_layout.txt"));
  ASSERT_TRUE(result.converted()) << result.errors.front().line << ": "
                                  << result.errors.front().what;
  EXPECT_EQ(result.pool, joined(kGeneralPool, "\r\n"));
  EXPECT_TRUE(result.warnings.empty()) << result.warnings.front().what;
  EXPECT_EQ(result.report.figureIds, std::vector<std::string>{"G2E04"});
  EXPECT_EQ(result.report.figureNames, std::vector<std::string>{"G2-1"});
}

// One question of group T1A around `body`, which starts at line 3 of the release.
std::string release(const std::string& body) {
  return "T1A Terms\n\n" + body;
}

const std::string kGoodQuestion = "T1A01 (A)\nQuestion?\nA. a\nB. b\nC. c\nD. d\n~~\n";

TEST(ImportRelease, HeadingOverThreeLinesAndPageBreakInsideAQuestion) {
  const ImportResult result = importOfficial(
      "T1A - Terms, part one;\npart two;\npart three\n\nT1A01 (A) [1.1]\nQuestion\ftext?\n"
      "A. a\nB. b\n\nC. c\fcontinued\nD. d\n~~\n");
  EXPECT_EQ(result.pool, joined({"T1A [    1] Terms, part one; part two; part three",
                                 "T1A01|A Question text?", "a", "b", "c continued", "d"},
                                "\r\n"));
}

TEST(ImportRelease, PageNumberBeforeAPageBreakIsDroppedButOtherNumbersStay) {
  const ImportResult result = importOfficial(
      release("T1A01 (A)\nWhich channel is\n\n  7  \n\fthe calling channel?\nA. Channel\n16\n"
              "B. b\nC. c\nD. d\n~~\nPage 8 of 9\f"));
  EXPECT_EQ(result.pool,
            joined({"T1A [    1] Terms", "T1A01|A Which channel is the calling channel?",
                    "Channel 16", "b", "c", "d"},
                   "\r\n"));
}

TEST(ImportRelease, GroupOfWithdrawnQuestionsOnlyIsLeftOut) {
  const ImportResult result = importOfficial(release(kGoodQuestion) +
                                             "T1B Gone\nT1B01 Question Deleted\n~~\n"
                                             "T1B02 question withdrawn\n~~\n");
  ASSERT_TRUE(result.converted());
  EXPECT_EQ(result.report.groups, 1);
  EXPECT_EQ(result.report.withdrawn, 2);
  EXPECT_EQ(result.report.emptyGroups, std::vector<std::string>{"T1B"});
}

TEST(ImportRelease, AnswerWithBracketInPositionFiveIsNotAHeader) {
  const ImportResult result = importOfficial(
      release("T1A01 (A)\nQuestion?\nA. 123 [at the antenna]\nB. b\nC. c\nD. d\n~~\n"));
  ASSERT_TRUE(result.converted());
  EXPECT_NE(result.pool.find("\r\n123 (at the antenna)\r\n"), std::string::npos);
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_EQ(result.warnings[0].line, 5);
}

// The practice scan would ask such an answer as a question: the import mends it as it mends a
// "[" in position 5, and the pool it writes is clean.
TEST(ImportRelease, AnswerWithBarInPositionSixIsNotAQuestion) {
  const ImportResult result = importOfficial(
      release("T1A01 (A)\nQuestion?\nA. 12 ft| 3 ft\nB. b\nC. abcd[|x]\nD. d\n~~\n"));
  ASSERT_TRUE(result.converted());
  EXPECT_NE(result.pool.find("\r\n12 ft\xb3 3 ft\r\n"), std::string::npos) << result.pool;
  EXPECT_NE(result.pool.find("\r\nabcd(\xb3x)\r\n"), std::string::npos) << result.pool;
  ASSERT_EQ(result.warnings.size(), 3u);
  EXPECT_EQ(result.warnings[0].line, 5);
  EXPECT_NE(result.warnings[0].what.find("\"|\" in position 6"), std::string::npos);
  EXPECT_EQ(result.warnings[1].line, 7);
  EXPECT_EQ(result.warnings[2].line, 7);
  const CheckResult checked = checkPool(result.pool);
  EXPECT_TRUE(checked.clean()) << checked.problems.front().what;
}

TEST(ImportRelease, SubelementGroupCountIsCompared) {
  const ImportResult result = importOfficial(
      "SUBELEMENT T1 - RULES [2 Exam Questions - 2 Groups]\n" + release(kGoodQuestion));
  ASSERT_TRUE(result.converted());
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_EQ(result.warnings[0].line, 1);
}

struct SubelementCase {
  const char* name;
  std::string release;
  std::vector<std::string> pool;  // the heading lines and group headers it must give, in order
};

class SubelementHeadings : public ::testing::TestWithParam<SubelementCase> {};

std::string question(const std::string& id) {
  return id + " (A)\nQuestion?\nA. a\nB. b\nC. c\nD. d\n~~\n";
}

TEST_P(SubelementHeadings, StandBeforeTheFirstHeaderOfTheirGroups) {
  const ImportResult result = importOfficial(GetParam().release);
  ASSERT_TRUE(result.converted()) << result.errors.front().what;
  // Every line but the records: the answers here are one letter long.
  std::vector<std::string> outline;
  for (std::size_t start = 0; start < result.pool.size();) {
    const std::size_t end = result.pool.find("\r\n", start);
    const std::string line = result.pool.substr(start, end - start);
    if (!isQuestionLine(line) && line.size() > 1) outline.push_back(line);
    start = end + 2;
  }
  EXPECT_EQ(outline, GetParam().pool);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SubelementHeadings,
    ::testing::Values(
        SubelementCase{"EachBeforeItsFirstGroup",
                       "SUBELEMENT T1 \u2013 RULES\nT1A Terms\n" + question("T1A01") +
                           "T1B Logs\n" + question("T1B01") +
                           "SUBELEMENT  T2   -   SIGNALS\nT2A Tones\n" + question("T2A01"),
                       {"SUBELEMENT T1 - RULES", "T1A [    1] Terms", "T1B [    1] Logs",
                        "SUBELEMENT T2 - SIGNALS", "T2A [    1] Tones"}},
        SubelementCase{"RepeatedOnlyOnce",
                       "SUBELEMENT T1 - RULES\nT1A Terms\n" + question("T1A01") +
                           "SUBELEMENT T1 - RULES (continued)\nT1B Logs\n" + question("T1B01"),
                       {"SUBELEMENT T1 - RULES", "T1A [    1] Terms", "T1B [    1] Logs"}},
        SubelementCase{"InTheOneFormWhateverTheReleaseWrites",
                       "Subelement T1: RULES\nT1A Terms\n" + question("T1A01") +
                           "SuBELEMENT T2 SIGNALS\nT2A Tones\n" + question("T2A01"),
                       {"SUBELEMENT T1 - RULES", "T1A [    1] Terms", "SUBELEMENT T2 - SIGNALS",
                        "T2A [    1] Tones"}},
        SubelementCase{"WithoutAnIdLeftOut",
                       "SUBELEMENT RULES\nT1A Terms\n" + question("T1A01"),
                       {"T1A [    1] Terms"}},
        SubelementCase{"AfterTheLastQuestionLeftOut",
                       "T1A Terms\n" + question("T1A01") + "SUBELEMENT T2 - SIGNALS\n",
                       {"T1A [    1] Terms"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ImportRelease, SubelementHeadingIsNeitherAHeaderNorAQuestion) {
  // Marks in positions 5 and 6 of a heading as the release may write it.
  const ImportResult result =
      importOfficial("SUBELEMENT T1 - [RULES] | [1 Exam Question - 1 Group] \u03bb\nT1A Terms\n" +
                     question("T1A01"));
  ASSERT_TRUE(result.converted());
  EXPECT_TRUE(
      result.pool.starts_with("SUBELEMENT T1 - [RULES] | [1 Exam Question - 1 Group] ?\r\n"))
      << result.pool;
  const CheckResult checked = checkPool(result.pool);
  EXPECT_TRUE(checked.clean()) << checked.problems.front().what;
  EXPECT_EQ(checked.questions, 1);
  // The character without a PC byte is named, as in any text the pool holds.
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_EQ(result.warnings[0].line, 1);
  EXPECT_NE(result.warnings[0].what.find("U+03BB"), std::string::npos);
}

TEST(ImportRelease, LongTextIsTakenWholeAndACharacterWithoutPcByteIsNamed) {
  const std::string longText(300, 'x');
  const ImportResult result =
      importOfficial("Errata with \u03bb\n" + release("T1A01 (A)\nWhich \u03bb?\n" + longText +
                                                      "\nA. a\nB. b\nC. c\nD. d\n~~\n"));
  ASSERT_TRUE(result.converted());
  EXPECT_NE(result.pool.find("T1A01|A Which ?? " + longText + "\r\n"), std::string::npos);
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_EQ(result.warnings[0].line, 5);
  EXPECT_NE(result.warnings[0].what.find("U+03BB"), std::string::npos);
}

struct AnswerCase {
  const char* name;
  std::string body;                 // question text and answers of T1A01
  std::vector<std::string> record;  // the question line and four answers it must give
};

class AnswerLines : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerLines, GiveTheRecord) {
  const ImportResult result = importOfficial(release("T1A01 (A)\n" + GetParam().body + "~~\n"));
  ASSERT_TRUE(result.converted()) << result.errors.front().line << ": "
                                  << result.errors.front().what;
  std::vector<std::string> lines = {"T1A [    1] Terms"};
  lines.insert(lines.end(), GetParam().record.begin(), GetParam().record.end());
  EXPECT_EQ(result.pool, joined(lines, "\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, AnswerLines,
    ::testing::Values(
        AnswerCase{"GluedD",
                   "Q?\nA. a\nB. b\nC. c\nD.d glued\n",
                   {"T1A01|A Q?", "a", "b", "c", "d glued"}},
        AnswerCase{"GluedAThenB",
                   "Q?\nA.a glued\nB.b glued\nC. c\nD. d\n",
                   {"T1A01|A Q?", "a glued", "b glued", "c", "d"}},
        AnswerCase{"GluedLetterNotExpectedNextIsText",
                   "Q?\nA. a\nB. b or\nD.x\nC. c\nD. d\n",
                   {"T1A01|A Q?", "a", "b or D.x", "c", "d"}},
        AnswerCase{"AbbreviationIsText",
                   "Is it\nA.C. power?\nA. a\nB. b, fed by\nC.D. mains\n"
                   "C. c\nD. d\n",
                   {"T1A01|A Is it A.C. power?", "a", "b, fed by C.D. mains", "c", "d"}},
        AnswerCase{"HyphenAfterLetterOrDigitJoinsWithoutBlank",
                   "A quarter-\nwave or 1/2-\nwave?\nA. six-\ncharacter\nB. b -\nc\nC. --\nd\n"
                   "D. d\n",
                   {"T1A01|A A quarter-wave or 1/2-wave?", "six-character", "b - c", "-- d", "d"}},
        AnswerCase{"LongLines",
                   "Q?\nA. " + std::string(40000, 'a') + "\nB. b\nC. c\nD. d\n",
                   {"T1A01|A Q?", std::string(40000, 'a'), "b", "c", "d"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ImportRelease, LongSeparatorAndHeadingLinesAreRead) {
  const std::string longHeading = "T1A " + std::string(40000, 'h');
  const ImportResult result =
      importOfficial(longHeading + "\n" + kGoodQuestion.substr(0, kGoodQuestion.size() - 3) +
                     std::string(40000, '~') + "\n" + std::string(40000, 'x') + "\n");
  ASSERT_TRUE(result.converted()) << result.errors.front().what;
  EXPECT_EQ(result.report.questions, 1);
  EXPECT_NE(result.pool.find(std::string(40000, 'h')), std::string::npos);
}

struct BrokenCase {
  const char* name;
  std::string body;  // from line 3 of the release
  int line;
  const char* says;
};

class BrokenRelease : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenRelease, NamesTheLineAndWritesNothing) {
  const ImportResult result = importOfficial(release(GetParam().body));
  ASSERT_FALSE(result.converted());
  EXPECT_TRUE(result.pool.empty());
  EXPECT_EQ(result.report.questions, 0);
  const Problem& first = result.errors.front();
  EXPECT_EQ(first.line, GetParam().line) << first.what;
  EXPECT_NE(first.what.find(GetParam().says), std::string::npos) << first.what;
}

std::string hundredQuestions() {
  std::string body;
  for (int i = 1; i <= 100; ++i) {
    char id[8];
    std::snprintf(id, sizeof id, "T1A%02d", i % 100);
    body += std::string(id) + " (A)\nQuestion?\nA. a\nB. b\nC. c\nD. d\n~~\n";
  }
  return body;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenRelease,
    ::testing::Values(
        BrokenCase{"ThreeAnswers", kGoodQuestion + "T1A02 (B)\nQuestion?\nA. a\nB. b\nC. c\n~~\n",
                   10, "has 3 answers"},
        BrokenCase{"ThreeAnswersThenNextQuestion",
                   kGoodQuestion + "T1A02 (B)\nQuestion?\nA. a\nB. b\nC. c\n" + kGoodQuestion, 10,
                   "has 3 answers"},
        BrokenCase{"KeyNotAToD", "T1A01 (E)\nQuestion?\nA. a\nB. b\nC. c\nD. d\n~~\n", 3,
                   "key letter \"E\""},
        BrokenCase{"LowerCaseKey", "T1A01 (c)\nQuestion?\nA. a\nB. b\nC. c\nD. d\n~~\n", 3,
                   "key letter \"c\""},
        BrokenCase{"DuplicateId", kGoodQuestion + kGoodQuestion, 10, "duplicate id T1A01"},
        BrokenCase{"WithdrawnIdUsedAgain", "T1A01 Question Deleted\n~~\n" + kGoodQuestion, 5,
                   "duplicate id T1A01"},
        BrokenCase{"MoreThan99", hundredQuestions(), 696, "more than 99"},
        BrokenCase{"AnswerOutOfOrder",
                   kGoodQuestion + "T1A02 (A)\nQuestion?\nA. a\nC. c\nB. b\nD. d\n~~\n", 13,
                   "answer C"},
        BrokenCase{"AnswerWithoutText", "T1A01 (A)\nQuestion?\nA. a\nB.\nC. c\nD. d\n~~\n", 6,
                   "answer B of question T1A01 has no text"},
        BrokenCase{"MangledIdLine",
                   kGoodQuestion + "T1A0Z (A)\nQuestion?\nA. a\nB. b\nC. c\nD. d\n~~\n" +
                       "T1A03 (A)\nQuestion?\nA. a\nB. b\nC. c\nD. d\n~~\n",
                   12, "answer A outside a question"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ImportRelease, GroupCountTooLargeIsAFaultOfItsLine) {
  const ImportResult result = importOfficial(
      "SUBELEMENT T1 - RULES [6 Exam Questions - 99999999999 Groups]\n" + release(kGoodQuestion));
  ASSERT_FALSE(result.converted());
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors[0].line, 1);
  EXPECT_NE(result.errors[0].what.find("names 99999999999 groups"), std::string::npos);
}

TEST(ImportRelease, ReleaseWithoutQuestionsFails) {
  const ImportResult result =
      importOfficial("Errata\nT1A01 - change the question to read:\nT1A Terms\n");
  ASSERT_FALSE(result.converted());
  EXPECT_NE(result.errors[0].what.find("no question found"), std::string::npos);
}

TEST(ImportRelease, ErrataThatRepeatIdLinesAreNotTheStart) {
  // An erratum that names a question with its key, but without the whole question under it.
  const ImportResult result =
      importOfficial("ERRATA\nT1A01 (B) [1.1]\nchange the key to B\n\nT1A Terms\n" + kGoodQuestion);
  ASSERT_TRUE(result.converted()) << result.errors.front().what;
  EXPECT_EQ(result.report.firstPoolLine, 6);
  EXPECT_EQ(result.report.questions, 1);
}

}  // namespace
}  // namespace pellora::pooltool
