// The printed exam and its answer key, on a file and on both printer ports.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print_fixture.h"
#include "support/long_texts.h"
#include "support/program_run.h"
#include "support/replaced_calls.h"

namespace pellora::testing {
namespace {

// In the expected output a form feed stands on a line of its own, with CR LF after it like any
// other line.
const std::string kFormFeed = "\x0c";

// The question text cut after its blank at position 75, the answer after position 61; the
// answer's continuation piece has 89 characters, too many for a printer line after the indent.
const std::string kLongQuestion =
    "T1B01|B Which of these steps should come first when a new station is put on the air for "
    "the very first time by its operator?";
// The blank at which the text is cut stays at the end of the first piece, so the expected line
// ends in a blank.
const std::string kLongQuestionFirst =
    "Which of these steps should come first when a new station is put ";
const std::string kLongQuestionSecond = "on the air for the very first time by its operator?";
const std::string kLongAnswer =
    "Measure the standing wave ratio of the antenna system and write the readings in the "
    "station notebook, as shown on antenna-tuning-worksheet-number-7";
// The label "B) " is part of the 61 characters that come before the cut.
const std::string kLongAnswerFirst =
    "B) Measure the standing wave ratio of the antenna system and ";
const std::string kLongAnswerPiece =
    "write the readings in the station notebook, as shown on antenna-tuning-worksheet-number-7";

// Seeded at midnight, the first draw is 12820163 / 16777216: of three questions the third.
const std::string kPool = poolBytes({
    "Element 2 question pool for the printing tests",
    "",
    "T1A [    3] Three questions",
    "T1A01|A First question of group A?",
    "One",
    "Two",
    "Three",
    "Four",
    "T1A02|B Second question of group A?",
    "One",
    "Two",
    "Three",
    "Four",
    "T1A03|C Third question of group A?",
    "Wrong one",
    "Wrong two",
    "Right",
    "Wrong three",
    "T1B [    1] Long texts",
    kLongQuestion,
    "Turn the power up",
    kLongAnswer,
    "Ask a neighbour",
    "Wait a day",
    "T1C [    1] A question line that ends at its bar",
    "T1C01|",
    "Alpha",
    "Bravo",
    "Charlie",
    "Delta",
    "T1D [    1] The pick lands on a note",
    "This note is not a question",
    "T1E [    1]",
    "T1E01|D Fourth printed question?",
    "a",
    "b",
    "c",
    "d",
    "T1F [    1]",
    "T1F01|A Fifth printed question?",
    "e",
    "f",
    "g",
    "h",
});

enum class Port { Lpt1, Lpt2, File };

// Builds the expected lines for kPool. T1D is missing from both exam and key because its pick is a
// note, and it does not count towards a page either: T1E01 is the fourth printed question, after
// T1A03, T1B01 and T1C01.
std::vector<std::string> expectedExam(Port port) {
  std::vector<std::string> lines;
  auto add = [&](const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
  };
  add({"T1A03", "Third question of group A?", "", "A) Wrong one", "", "B) Wrong two", "",
       "C) Right", "", "D) Wrong three", "", ""});
  add({"T1B01", kLongQuestionFirst, kLongQuestionSecond, "", "A) Turn the power up", "",
       kLongAnswerFirst});
  // With its indent the piece has 3 + 89 = 92 characters. The file takes that as one line, while
  // on both printer ports the line breaks after the indent and the piece starts in the first
  // column.
  if (port == Port::File) {
    add({"   " + kLongAnswerPiece});
  } else {
    add({"   ", kLongAnswerPiece});
  }
  add({"", "C) Ask a neighbour", "", "D) Wait a day", "", ""});
  // Nothing follows the bar of T1C01, so its question text is an empty line, followed by the usual
  // blank one.
  add({"T1C01", "", "", "A) Alpha", "", "B) Bravo", "", "C) Charlie", "", "D) Delta", "", ""});
  add({"T1E01", "Fourth printed question?", "", "A) a", "", "B) b", "", "C) c", "", "D) d", "",
       ""});
  // Only LPT1 gets form feeds: here after the fourth question, then before the key, and once more
  // after the key.
  if (port == Port::Lpt1) add({kFormFeed});
  add({"T1F01", "Fifth printed question?", "", "A) e", "", "B) f", "", "C) g", "", "D) h", "", ""});
  if (port == Port::Lpt1) add({kFormFeed});
  // The T1C01 line keeps its blanks up to column 28 and then ends, since that question has no key
  // letter.
  add({"Answer key", "", "T1A03          -            C", keyLine("T1B01", "B"),
       "T1C01          -            ", keyLine("T1E01", "D"), keyLine("T1F01", "A")});
  if (port == Port::Lpt1) add({kFormFeed});
  return lines;
}

// Returns a reference into the run, so the run must outlive its use.
const std::string& bytesAt(const PrintRun& run, Port port) {
  return port == Port::Lpt1 ? run.lpt1 : port == Port::Lpt2 ? run.lpt2 : run.examFile;
}

TEST(PrintedExam, EachDestinationGetsTheExamAndItsKeyAndNothingElseIsWritten) {
  const struct {
    const char* choice;
    Port port;
  } cases[] = {{"3", Port::File}, {"2", Port::Lpt2}, {"1", Port::Lpt1}};
  // A new directory for each case keeps an exam file or pipe of one run from showing up in the
  // next.
  for (const auto& c : cases) {
    TempDir dir;
    const PrintRun run = printFromTech(dir, kPool, {.choice = c.choice});
    EXPECT_EQ(run.result.status, 0) << c.choice;
    EXPECT_EQ(bytesAt(run, c.port), joinLines(expectedExam(c.port))) << c.choice;
    for (const Port other : {Port::Lpt1, Port::Lpt2, Port::File}) {
      if (other != c.port) {
        EXPECT_EQ(bytesAt(run, other), "") << c.choice;
      }
    }
    // An empty examFile could also mean an empty file, so the file's existence is checked as well.
    EXPECT_EQ(dir.exists("PQ000000.TXT"), c.port == Port::File) << c.choice;
  }
}

TEST(PrintedExam, ScreenKeepsThePrintMenuWhileTheExamIsPrinted) {
  TempDir dir;
  const PrintRun run = printFromTech(dir, kPool, {.choice = "1"});
  EXPECT_EQ(rowTextTrimmed(run.result.finalScreen, 19),
            std::string(26, ' ') + "Printing Exam. Please wait....");
  EXPECT_EQ(rowTextTrimmed(run.result.finalScreen, 20), "");
  EXPECT_EQ(rowTextTrimmed(run.result.finalScreen, 10), std::string(26, ' ') + "Options");
}

TEST(PrintedExam, QuestionsAndAnswersArePrintedWhole) {
  TempDir dir;
  const PrintRun run = printFromTech(dir, poolBytes(longTextPoolLines()), {.choice = "3"});
  std::vector<std::string> expected{"T1W01"};
  auto add = [&](const std::vector<std::string>& more) {
    expected.insert(expected.end(), more.begin(), more.end());
  };
  add(kFourLineQuestionLines);
  add({""});
  add(kFiveLineAnswerLines);
  add({"", "B) Stay on the trail", "", "C) Call home", "", "D) Check the weather", "", "",
       "T1W02"});
  add(kFiveLineQuestionLines);
  add({"", "A) Cut the rope", "", "B) Paint the pulley", "", "C) Raise the feed point above reach",
       "", "D) Close the path", "", ""});
  // The two questions have different key letters, A and C, so a key that repeated one letter or
  // swapped the order would fail.
  add({"Answer key", "", keyLine("T1W01", "A"), keyLine("T1W02", "C")});
  EXPECT_EQ(run.examFile, joinLines(expected));
}

// The pool ends inside a drawn record, or inside the skip to it: the stop names the printed
// exam, which reads the pool, and the file keeps the whole questions printed before, without a
// part of the cut one and without a key.
TEST(PrintedExam, APoolThatEndsInsideADrawStopsWithoutTheKey) {
  // Each case puts this complete group first. It shows that a question already printed stays in
  // the file when the next draw fails.
  const std::vector<std::string> whole{
      "T1A [    1]", "T1A01|A Whole question?", "a", "b", "c", "d"};
  const std::vector<std::string> printedWhole{
      "T1A01", "Whole question?", "", "A) a", "", "B) b", "", "C) c", "", "D) d", "", ""};
  const struct {
    const char* name;
    std::vector<std::string> cut;
  } cases[] = {
      {"answers missing", {"T1B [    1]", "T1B01|B Cut question?", "a", "b"}},
      // Seeded at midnight, the second draw is 6000250 / 16777216: place 36 of 99, past the end.
      {"skip past the end", {"T1B [   99]", "T1B01|B Cut question?", "a", "b", "c", "d"}},
  };
  // In the second case 6000250 / 16777216 is about 0.358, and times 99 about 35.4, which gives
  // place 36. The pool has only six lines after that header, so the skip runs out before any
  // question is reached.
  for (const auto& c : cases) {
    std::vector<std::string> lines = whole;
    lines.insert(lines.end(), c.cut.begin(), c.cut.end());
    TempDir dir;
    const PrintRun run = printFromTech(dir, poolBytes(lines), {.choice = "3"});
    EXPECT_EQ(run.result.status, 1) << c.name;
    EXPECT_EQ(run.examFile, joinLines(printedWhole)) << c.name;
    EXPECT_NE(screenText(run.result.finalScreen)
                  .find("Input past end of file in module PELLORAB at address printed_exam.cpp:"),
              std::string::npos)
        << c.name << "\n"
        << screenText(run.result.finalScreen);
  }
}

// Ids G001A, G002A, ...: one group of one question each.
std::string groupId(int n) {
  // Pads to three digits, so 7 becomes G007A, always five characters. n must stay below 1000: with
  // four digits 3 - digits.size() would wrap around to a huge count.
  std::string digits = std::to_string(n);
  return "G" + std::string(3 - digits.size(), '0') + digits + "A";
}

// Each group asks for its single question, so the questions print in pool order whatever the draws
// are, and each has the key letter B.
std::string manyGroups(int count) {
  std::vector<std::string> lines;
  for (int n = 1; n <= count; ++n) {
    lines.push_back("GRP [    1]");
    lines.push_back(groupId(n) + "|B Generated question number " + std::to_string(n) + "?");
    for (char letter : std::string("ABCD")) {
      lines.push_back(std::string("Answer ") + letter + " of question " + std::to_string(n) +
                      ", long enough to fill most of a printed line");
    }
  }
  return poolBytes(lines);
}

TEST(PrintedExam, ThirtyFiveQuestionsOnLpt1HaveTenFormFeeds) {
  TempDir dir;
  const PrintRun run = printFromTech(dir, manyGroups(35), {.choice = "1"});
  const std::vector<std::string> lines = splitLines(run.lpt1);
  ASSERT_FALSE(lines.empty());

  std::vector<std::string> afterFormFeed;  // the line that follows each form-feed line
  std::vector<std::string> ids;            // the id lines, in print order
  // An id line has five characters, starts with G and comes first, after a blank line or after a
  // form feed. Question texts also start with G but are longer, and so are the key lines, which
  // makes the ids countable without reading the key.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == kFormFeed) {
      afterFormFeed.push_back(i + 1 < lines.size() ? lines[i + 1] : "(end)");
    } else if (lines[i].size() == 5 && lines[i][0] == 'G' &&
               (i == 0 || lines[i - 1].empty() || lines[i - 1] == kFormFeed)) {
      ids.push_back(lines[i]);
    }
  }
  std::vector<std::string> expected;
  // A form feed follows each fourth question, so the next page starts with 5, 9, and so on up to
  // 33: eight of them. The one before the key and the one after it make ten. Questions 33 to 35
  // leave their page unfilled, so no extra one falls there.
  for (int n = 5; n <= 33; n += 4) expected.push_back(groupId(n));
  expected.push_back("Answer key");
  expected.push_back("(end)");
  EXPECT_EQ(afterFormFeed, expected);
  ASSERT_EQ(ids.size(), 35u);
  EXPECT_EQ(lines.front(), groupId(1));
  // The key lists the printed ids in print order, then the last form-feed line.
  const std::size_t keyStart = lines.size() - 1 - 35;
  for (std::size_t n = 0; n < 35; ++n) {
    EXPECT_EQ(lines[keyStart + n], keyLine(ids[n], "B"));
  }
  EXPECT_EQ(lines[keyStart - 1], "");
  EXPECT_EQ(lines[keyStart - 2], "Answer key");
}

TEST(PrintedExam, KeyListsEveryQuestionBeyondAHundred) {
  TempDir dir;
  const PrintRun run = printFromTech(dir, manyGroups(105), {.choice = "3"});
  const std::vector<std::string> lines = splitLines(run.examFile);
  ASSERT_GE(lines.size(), 107u);
  // The file ends with the heading, a blank line and 105 key lines, 107 in all, with no form feed
  // after them. Key line n is therefore at size - 106 + n, and the last one at size - 1.
  EXPECT_EQ(lines[lines.size() - 107], "Answer key");
  for (int n = 1; n <= 105; ++n) {
    EXPECT_EQ(lines[lines.size() - 106 + static_cast<std::size_t>(n)], keyLine(groupId(n), "B"));
  }
}

struct KeyOnlyCase {
  std::string choice;
  Port port;
  std::string expected;
};

class PoolWithoutGroups : public ::testing::TestWithParam<KeyOnlyCase> {};

// No line of this pool has a bracketed count, so no group is found and the question line is never
// drawn. The heading and its blank line still come out, and LPT1 still gets both form feeds around
// them.
TEST_P(PoolWithoutGroups, GivesOnlyTheKeyPart) {
  TempDir dir;
  const std::string pool =
      poolBytes({"No groups in this pool", "T1A01|A A question", "a", "b", "c", "d"});
  const PrintRun run = printFromTech(dir, pool, {.choice = GetParam().choice});
  EXPECT_EQ(bytesAt(run, GetParam().port), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Destinations, PoolWithoutGroups,
                         ::testing::Values(KeyOnlyCase{"1", Port::Lpt1,
                                                       "\x0c\r\nAnswer key\r\n\r\n\x0c\r\n"},
                                           KeyOnlyCase{"2", Port::Lpt2, "Answer key\r\n\r\n"},
                                           KeyOnlyCase{"3", Port::File, "Answer key\r\n\r\n"}),
                         [](const auto& entry) { return "Option" + entry.param.choice; });

// Where the stop says the failing write was, when LPT2 takes `taken` bytes and then reports a
// fault: the file and line after " at address ".
std::string placeOfFailureAfter(std::size_t taken) {
  RawCalls calls = systemCalls();
  // The count is held by a shared pointer so that copies of this lambda use up the same allowance,
  // and so that its const call operator can still lower it.
  calls.write = [real = calls.write, left = std::make_shared<std::size_t>(taken)](
                    int fd, const void* bytes, std::size_t size) -> ssize_t {
    if (*left == 0) {
      errno = EIO;
      return -1;
    }
    // A write that crosses the limit is cut short rather than refused. The program has to send the
    // rest in another call, and that call meets the fault.
    const ssize_t written = real(fd, bytes, std::min(size, *left));
    if (written > 0) *left -= static_cast<std::size_t>(written);
    return written;
  };
  const ReplacedCalls replaced(calls);
  TempDir dir;
  const PrintRun run = printFromTech(dir, kPool, {.choice = "2"});
  const std::string stop = screenText(run.result.finalScreen);
  const std::string lead = "Device fault in module PELLORAB at address ";
  const std::size_t at = stop.find(lead);
  // The returned text then starts with "no stop: ", so the prefix checks of the caller fail and
  // print the whole screen.
  if (at == std::string::npos) return "no stop: " + stop;
  return stop.substr(at + lead.size(), stop.find('\n', at) - at - lead.size());
}

// The offset of a text in the expected exam is the number of bytes sent before it, so the fault
// hits the write that carries this text. If output were gathered and written later, the stop would
// name another place. LPT2 is used because it has no form feeds among the lines.
TEST(PrintedExam, AFailedWriteNamesTheStatementThatWrote) {
  const std::string exam = joinLines(expectedExam(Port::Lpt2));
  const std::string id = placeOfFailureAfter(0);
  const std::string question = placeOfFailureAfter(exam.find("Third question"));
  const std::string answer = placeOfFailureAfter(exam.find("A) Wrong one"));
  const std::string heading = placeOfFailureAfter(exam.find("Answer key"));
  // The blanks in the search text skip the id line at the top of the exam, where T1A03 is followed
  // by CR LF, and find the key line.
  const std::string key = placeOfFailureAfter(exam.find("T1A03     "));
  EXPECT_EQ(id.rfind("printed_exam.cpp:", 0), 0u) << id;
  EXPECT_EQ(question.rfind("wrapping.cpp:", 0), 0u) << question;
  EXPECT_EQ(answer.rfind("wrapping.cpp:", 0), 0u) << answer;
  // Both come from wrapping.cpp, so only the line number can tell the statement that writes
  // questions from the one that writes answers.
  EXPECT_NE(answer, question);
  EXPECT_EQ(heading.rfind("printed_exam.cpp:", 0), 0u) << heading;
  EXPECT_EQ(key.rfind("printed_exam.cpp:", 0), 0u) << key;
  EXPECT_NE(id, heading);
  EXPECT_NE(heading, key);
}

}  // namespace
}  // namespace pellora::testing
