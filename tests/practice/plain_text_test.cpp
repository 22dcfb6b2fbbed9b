// Plain text, in-process: every activity said as lines and nothing else, and what a run keeps
// (the log, the history, the exam file, the exit status) the same as on the screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace pellora {
namespace {

using testing::poolBytes;
using testing::ProgramResult;
using testing::ProgramScript;
using testing::runScripted;
using testing::TempDir;

// Two groups: the first of two questions (keys C and B), the second of one (key A) that cites
// a figure.
const std::string kPool = poolBytes({
    "Pool of our own",
    "T1A [    2] Rules",
    "T1A01|C Which answer is the third one?",
    "first answer",
    "second answer",
    "third answer",
    "fourth answer",
    "T1A02|B Which answer is the second one?",
    "one",
    "two",
    "three",
    "four",
    "T1B [    1] Figures",
    "T1B01|A What does figure T-1 show?",
    "a dipole",
    "a loop",
    "a yagi",
    "a whip",
});

ProgramResult runIn(const TempDir& dir, const std::string& keys, bool plain) {
  ProgramScript script;
  script.keys = keys;
  script.keyChunk = 1;
  script.plain = plain;
  return runScripted(dir.path(), script);
}

// The bytes that may be sent: printable text, the line feed, the bell.
std::string strayBytes(const std::string& bytes) {
  std::string stray;
  for (const char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    if ((code < 0x20 && code != '\n' && code != '\a') || code == 0x7f) stray += byte;
  }
  return stray;
}

// The lines of the menu, as said before its prompt.
std::string mainMenu() {
  return "\n"
         "Pellora Version " PELLORA_VERSION
         "\n"
         "Amateur Radio FCC License Preparation for Elements 2, 3 & 4\n"
         "Free study software for radio amateurs\n"
         "Options\n"
         "1) Practice every element 2 question\n"
         "2) Take an element 2 practice exam\n"
         "3) Print an element 2 practice exam to Printer or File\n"
         "4) Practice every element 3 question\n"
         "5) Take an element 3 practice exam\n"
         "6) Print an element 3 practice exam to Printer or File\n"
         "7) Practice every element 4 question\n"
         "8) Take an element 4 practice exam\n"
         "9) Print an element 4 practice exam to Printer or File\n"
         "0) Exit program\n"
         "If you find this program has helped you get an Amateur Radio License,\n"
         "Please donate $2 to:  your local amateur radio club\n"
         "Enter your option? ";
}

TEST(PlainText, APracticeRunSaysEachQuestionItsAnswersAndTheFeedbackInOrder) {
  TempDir dir;
  dir.write("tech.txt", kPool);
  // A miss, then a right answer typed in lower case, then X.
  const ProgramResult result = runIn(dir, "1\rA\r\rb\rX\r\r", true);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.screenBytes,
            mainMenu() +
                "1\n"
                "\n"
                "Question 1 of 3, T1A01.\n"
                "Which answer is the third one?\n"
                "A) first answer\n"
                "B) second answer\n"
                "C) third answer\n"
                "D) fourth answer\n"
                "Answer? A\n"
                "Wrong. The correct answer is C: third answer.\n"
                "Press Enter \n"
                "\n"
                "Question 2 of 3, T1A02.\n"
                "Which answer is the second one?\n"
                "A) one\n"
                "B) two\n"
                "C) three\n"
                "D) four\n"
                "Answer? b\n"
                "Right.\n"
                "\n"
                "Question 3 of 3, T1B01.\n"
                "What does figure T-1 show?\n"
                "This question refers to figure T-1.\n"
                "A) a dipole\n"
                "B) a loop\n"
                "C) a yagi\n"
                "D) a whip\n"
                "Answer? X\n"
                "\n"
                "Testing Summary\n"
                "Total Questions : 2\n"
                "Total Wrong Answers 1\n"
                "Review the following questions:\n"
                "T1A01\n"
                "Sorry you did not get a passing grade on this test. Your grade was 50 % .\n"
                "Press Enter to End \n");
}

// On a terminal in line mode the terminal shows the typed line and its end: nothing of it is
// said again. A blank answer sounds the bell and asks again; a bad menu choice is redone.
TEST(PlainText, OnAnEchoingTerminalTheTypedLinesAreNotSaidAgain) {
  TempDir dir;
  dir.write("tech.txt", kPool);
  ProgramScript script;
  script.keys = "x\r2\r \rX\r\r";
  script.plain = true;
  script.echoes = true;
  const ProgramResult result = runScripted(dir.path(), script);
  const std::string& said = result.screenBytes;
  EXPECT_EQ(strayBytes(said), "");
  EXPECT_NE(said.find("Enter your option? Redo from start\nEnter your option? \n"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("Question 1 of 2, T1A0"), std::string::npos) << said;
  EXPECT_NE(said.find("D) fourth answer\nAnswer? \aAnswer? \nTesting Summary\n"), std::string::npos)
      << said;
  // Nothing answered: no grade.
  EXPECT_EQ(said.find("grade"), std::string::npos) << said;
}

TEST(PlainText, ThePrintMenuAndItsOutcomeAreSaidAsLines) {
  TempDir dir;
  dir.write("tech.txt", kPool);
  const ProgramResult result = runIn(dir, "3\r4\r3\r3\r", true);
  EXPECT_EQ(result.status, 0);
  const std::string menu =
      "\n"
      "Options\n"
      "1) Print an exam to LPT1\n"
      "2) Print an exam to LPT2\n"
      "3) Output an exam to a file\n"
      "4) Return to Main Menu\n"
      "Enter your option? ";
  EXPECT_EQ(result.screenBytes, mainMenu() + "3\n" + menu + "4\n" + mainMenu() + "3\n" + menu +
                                    "3\n" + "Output File ...PQ142205.TXT\n");
  EXPECT_TRUE(dir.exists("PQ142205.TXT"));
}

TEST(PlainText, AFigureIsNamedWithItsFileAndItsDescriptionWhereThereIsOne) {
  TempDir dir;
  dir.write("tech.txt", kPool);
  std::filesystem::create_directory(dir.path() / "figures");
  dir.write("figures/T-1.png", "not read here");
  const std::string keys = "2\rC\rA\r\r";
  const std::string named =
      "What does figure T-1 show?\n"
      "This question refers to figure T-1, in figures/T-1.png.\n"
      "A) a dipole\n";
  EXPECT_NE(runIn(dir, keys, true).screenBytes.find(named), std::string::npos);
  // The description's lines follow, CR LF or LF, empty lines left out, UTF-8 or code page 437.
  dir.write("figures/T-1.txt",
            "A half-wave dipole fed at its centre.\r\n\r\n  Its ends \xe2\x80\x94 "
            "insulators at 20\xf8.\nAn arrow marks 14.2 MHz");
  const std::string described =
      "This question refers to figure T-1, in figures/T-1.png.\n"
      "A half-wave dipole fed at its centre.\n"
      "Its ends ? insulators at 20\xc2\xb0.\n"
      "An arrow marks 14.2 MHz\n"
      "A) a dipole\n";
  const std::string said = runIn(dir, keys, true).screenBytes;
  EXPECT_NE(said.find(described), std::string::npos) << said;
}

// No byte of the pool reaches the terminal as a control: escapes, bells and line-drawing
// characters are letters and signs in plain text.
TEST(PlainText, PoolBytesNeverPassAsControlsOrLineDrawing) {
  TempDir dir;
  dir.write("tech.txt", poolBytes({"T1A [    1] G", "T1A01|A Which \x1b[2J\x07 is it\xc4\xb3?",
                                   "\x1b[31mred", "tab\tbed", "\x0e shift", "box \xda\xc4\xbf"}));
  const std::string said = runIn(dir, "1\rA\r\r", true).screenBytes;
  EXPECT_EQ(strayBytes(said), "");
  EXPECT_NE(said.find("Which <[2J* is it-|?\nA) <[31mred\nB) tabobed\nC) d shift\n"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("D) box +-+\n"), std::string::npos) << said;
}

struct KeptCase {
  const char* name;
  const char* keys;
};

class KeptTheSame : public ::testing::TestWithParam<KeptCase> {};

// The same keys and clock on the screen and in plain text keep the same files, byte for byte,
// and end with the same status.
TEST_P(KeptTheSame, LogHistoryExamAndStatus) {
  std::vector<ProgramResult> results;
  std::vector<std::vector<std::string>> files;
  for (const bool plain : {false, true}) {
    TempDir dir;
    dir.write("tech.txt", kPool);
    results.push_back(runIn(dir, GetParam().keys, plain));
    files.push_back({dir.read("PELLORA.LOG"), dir.read("history.tsv"), dir.read("PQ142205.TXT")});
  }
  EXPECT_EQ(results[0].status, results[1].status);
  EXPECT_EQ(results[0].standardError, results[1].standardError);
  EXPECT_EQ(files[0], files[1]);
  EXPECT_NE(files[0], (std::vector<std::string>(3))) << "the case keeps nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, KeptTheSame,
    // What is typed at "Press Enter" is passed over, on the screen and in plain text alike.
    ::testing::Values(KeptCase{"PracticeAll", "1\rA\rpassed over\rb\r  c \r\r\r"},
                      KeptCase{"PracticeExam", "2\rC\rD\r\rA\r\r"},
                      KeptCase{"StoppedAtTheSecond", "2\rB\r\rX\r\r"},
                      KeptCase{"PrintedToAFile", "3\r3\r"},
                      KeptCase{"BackFromThePrintMenu", "3\r4\r1\rc\rx\r\r"},
                      KeptCase{"BlankAnswersAndBadChoices", "x\r1\r\r \rC\rzz\r\r\r\r"}),
    [](const auto& kept) { return std::string(kept.param.name); });

// Stopped at a prompt and continued (Ctrl-Z, fg): the prompt is said again after the shell's
// lines; what the terminal showed meanwhile is not the program's to say again.
TEST(PlainText, APromptIsSaidAgainAfterAStopAndContinue) {
  TempDir dir;
  dir.write("tech.txt", kPool);
  ProgramScript script;
  script.keys = "1\rX\r\r";
  script.plain = true;
  script.keyChunk = 1;
  script.continueAtKey = 2;
  const ProgramResult result = runScripted(dir.path(), script);
  EXPECT_NE(result.screenBytes.find("D) fourth answer\nAnswer? \nAnswer? X\n"), std::string::npos)
      << result.screenBytes;
  EXPECT_EQ(result.screenBytes.find("Enter your option? \nEnter"), std::string::npos);
}

// Ctrl-C typed during a wait that is not a key wait (here the history's lock) is said as at a
// prompt.
TEST(PlainText, TheBreakKeyDuringAWaitIsSaidAsALine) {
  TempDir dir;
  dir.write("tech.txt", kPool);
  dir.write("history.tsv", "");
  const FileDescriptor other = testing::lockedByAnother(dir.path() / "history.tsv");
  ASSERT_GE(other.get(), 0);
  ProgramScript script;
  script.keys = "1\rC\r\x03";  // typed ahead: the break is there when the wait begins
  script.plain = true;
  const ProgramResult result = runScripted(dir.path(), script);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(
      result.screenBytes.ends_with("Answer? C\n*Break*\nHit any key to return to system \n"))
      << result.screenBytes;
}

// An error stop says its message as a line, and fails as on the screen.
TEST(PlainText, AnErrorStopSaysItsMessageAndTheKeyWait) {
  TempDir dir;
  const ProgramResult result = runIn(dir, "1\r ", true);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(strayBytes(result.screenBytes), "");
  EXPECT_NE(result.screenBytes.find("1\nFile not found in module PELLORAB at address "),
            std::string::npos)
      << result.screenBytes;
  EXPECT_TRUE(result.screenBytes.ends_with("\nHit any key to return to system \n"))
      << result.screenBytes;
  EXPECT_EQ(result.standardError, "pellora: tech.txt: File not found\n");
}

TEST(PlainText, CtrlCSaysBreakOnALineOfItsOwn) {
  TempDir dir;
  dir.write("tech.txt", kPool);
  const ProgramResult result = runIn(dir, "1\rb\x03 ", true);
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.screenBytes.find("Answer? \n*Break*\nHit any key to return to system \n"),
            std::string::npos)
      << result.screenBytes;
}

}  // namespace
}  // namespace pellora
