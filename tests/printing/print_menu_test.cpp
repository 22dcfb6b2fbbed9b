// The print menu: its screen, the destinations, the way back, and ports that fail.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "practice/run_state.h"
#include "print_fixture.h"
#include "printing/printing.h"
#include "support/case_names.h"
#include "support/fixed_clock.h"
#include "support/memory_terminal.h"
#include "support/program_run.h"
#include "support/replaced_calls.h"
#include "terminal/keyboard/wait_notice.h"
#include "terminal/screen/screen.h"

namespace pellora::testing {
namespace {

const std::string kTechPool = poolBytes({
    "T0A [    1] The first line is a group header",
    "T0A01|B Only question of the element 2 pool?",
    "one",
    "two",
    "three",
    "four",
});

const std::string kExtraPool = poolBytes({
    "E4A [    1]",
    "E4A01|C Element 4 question?",
    "a",
    "b",
    "c",
    "d",
});

const std::string kTechExam = joinLines({
    "T0A01",
    "Only question of the element 2 pool?",
    "",
    "A) one",
    "",
    "B) two",
    "",
    "C) three",
    "",
    "D) four",
    "",
    "",
    "Answer key",
    "",
    keyLine("T0A01", "B"),
});

std::string fromColumn27(std::string_view text) {
  return std::string(26, ' ').append(text);
}

TEST(ExamFileName, IsPqAndTheSixDigitsOfTheTime) {
  EXPECT_EQ(examFileName("14:05:09"), "PQ140509.TXT");
  EXPECT_EQ(examFileName("09:05:03"), "PQ090503.TXT");
  EXPECT_EQ(examFileName("24:00:00"), "PQ240000.TXT");
}

bool isPrintMenu(const Console& screen) {
  return rowTextTrimmed(screen, 10) == fromColumn27("Options");
}
bool isMainMenu(const Console& screen) {
  return rowTextTrimmed(screen, 1).find("Pellora Version " PELLORA_VERSION) != std::string::npos;
}

// The screen at the first key wait of each visit to a menu, in order.
std::vector<Console> menuVisits(const ProgramResult& result, bool (*isMenu)(const Console&)) {
  std::vector<Console> visits;
  bool inside = false;
  for (const Console& screen : result.keyWaits) {
    const bool now = isMenu(screen);
    if (now && !inside) visits.push_back(screen);
    inside = now;
  }
  return visits;
}

void expectSameScreen(const Console& got, const Console& expected) {
  EXPECT_TRUE(got.grid == expected.grid) << screenText(got) << "\n---\n" << screenText(expected);
  EXPECT_EQ(got.cursorRow, expected.cursorRow);
  EXPECT_EQ(got.cursorColumn, expected.cursorColumn);
  EXPECT_EQ(got.attribute, expected.attribute);
}

TEST(PrintMenu, ShowsTheDestinationsFromColumn27) {
  TempDir dir;
  const PrintRun run = printFromTech(dir, kTechPool, {.choice = "4"});
  const std::vector<Console> visits = menuVisits(run.result, isPrintMenu);
  ASSERT_EQ(visits.size(), 1u);
  const Console& menu = visits[0];
  const std::vector<std::string> rows{"Options",
                                      "",
                                      "1) Print an exam to LPT1",
                                      "2) Print an exam to LPT2",
                                      "3) Output an exam to a file",
                                      "4) Return to Main Menu",
                                      "",
                                      "Enter your option ?"};
  for (int row = 1; row <= kScreenRows; ++row) {
    const bool menuRow = row >= 10 && row <= 17 && !rows[row - 10].empty();
    EXPECT_EQ(rowTextTrimmed(menu, row), menuRow ? fromColumn27(rows[row - 10]) : "")
        << "row " << row;
  }
  EXPECT_EQ(rowText(menu, 17).substr(26, 20), "Enter your option ? ");
  EXPECT_EQ(menu.cursorRow, 17);
  EXPECT_EQ(menu.cursorColumn, 47);
  EXPECT_EQ(attributeAt(menu, 10, 27), 30);  // yellow on blue, as the main menu left it
  EXPECT_EQ(attributeAt(menu, 1, 1), 30);
}

TEST(PrintMenu, FileChoiceNamesTheFileAfterTheTime) {
  TempDir dir;
  const PrintRun run = printFromTech(dir, kTechPool, {.choice = "3", .time = {9, 5, 3, 0}});
  EXPECT_TRUE(dir.exists("PQ090503.TXT"));
  EXPECT_EQ(run.examFile, kTechExam);
  EXPECT_EQ(rowTextTrimmed(run.result.finalScreen, 18), "");
  EXPECT_EQ(rowTextTrimmed(run.result.finalScreen, 19),
            fromColumn27("Output File ...PQ090503.TXT"));
}

TEST(PrintMenu, MessageFollowsTheRowWhereANumberIsFinallyAccepted) {
  TempDir dir;
  const PrintRun run = printFromTech(dir, kTechPool, {.choice = "abc\r3", .time = {9, 5, 3, 0}});
  const Console& screen = run.result.finalScreen;
  EXPECT_EQ(rowTextTrimmed(screen, 19), "Redo from start");
  EXPECT_EQ(rowTextTrimmed(screen, 20), "? 3");
  EXPECT_EQ(rowTextTrimmed(screen, 21), "");
  EXPECT_EQ(rowTextTrimmed(screen, 22), fromColumn27("Output File ...PQ090503.TXT"));
  EXPECT_EQ(run.examFile, kTechExam);
}

TEST(PrintMenu, FileChoiceReplacesAnOldFileOfTheSameName) {
  TempDir dir;
  dir.write("PQ000000.TXT", std::string(2000, 'x'));
  const PrintRun run = printFromTech(dir, kTechPool, {.choice = "3"});
  EXPECT_EQ(run.examFile, kTechExam);
}

TEST(PrintMenu, WayBackReopensThePoolAndDrawsBothMenusAsBefore) {
  TempDir dir;
  dir.write("extra.txt", kExtraPool);
  dir.write("tech.txt", kTechPool);
  ProgramScript script;
  script.keyChunk = 1;
  script.keys = "9\r4\r3\r3\r";
  script.time = kMidnight;
  const ProgramResult result = runScripted(dir.path(), script);
  EXPECT_EQ(result.status, 0);

  const std::vector<Console> mainMenus = menuVisits(result, isMainMenu);
  ASSERT_EQ(mainMenus.size(), 2u);
  expectSameScreen(mainMenus[1], mainMenus[0]);
  const std::vector<Console> printMenus = menuVisits(result, isPrintMenu);
  ASSERT_EQ(printMenus.size(), 2u);
  expectSameScreen(printMenus[1], printMenus[0]);

  // The element 2 pool is read from its first line, which is a group header.
  EXPECT_EQ(dir.read("PQ000000.TXT"), kTechExam);
}

class OtherNumbers : public ::testing::TestWithParam<std::string> {};

TEST_P(OtherNumbers, GoBackToTheMainMenu) {
  TempDir dir;
  dir.write("tech.txt", kTechPool);
  ProgramScript script;
  script.keyChunk = 1;
  script.keys = "3\r" + GetParam() + "\r0\r";
  const ProgramResult result = runScripted(dir.path(), script);
  EXPECT_EQ(result.status, 0);
  const std::vector<Console> mainMenus = menuVisits(result, isMainMenu);
  ASSERT_EQ(mainMenus.size(), 2u);
  expectSameScreen(mainMenus[1], mainMenus[0]);
  EXPECT_EQ(menuVisits(result, isPrintMenu).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Entries, OtherNumbers,
                         ::testing::Values("4", "0", "5", "-1", "1.5", "", "2.5"),
                         testing::namedByText());

TEST(PrintMenu, MissingPoolStopsBeforeTheMenuIsDrawn) {
  TempDir dir;
  ProgramScript script;
  script.keys = "3\rx";
  const ProgramResult result = runScripted(dir.path(), script);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(menuVisits(result, isPrintMenu).size(), 0u);
  EXPECT_NE(screenText(result.finalScreen).find("File not found in module PELLORAB at address "),
            std::string::npos);
}

// The stop's message line: the row after the cursor's row, since the stop starts a new line.
void expectStopAfterPrintingMessage(const PrintRun& run, std::string_view message) {
  const Console& screen = run.result.finalScreen;
  EXPECT_EQ(rowTextTrimmed(screen, 19), fromColumn27("Printing Exam. Please wait...."))
      << screenText(screen);
  EXPECT_EQ(rowTextTrimmed(screen, 20), "");
  EXPECT_EQ(
      rowTextTrimmed(screen, 21).rfind(std::string(message) + " in module PELLORAB at address ", 0),
      0u)
      << screenText(screen);
  EXPECT_EQ(run.result.status, 1);
}

class AbsentPort : public ::testing::TestWithParam<std::string> {};

TEST_P(AbsentPort, StopsWithDeviceUnavailableAfterTheMessage) {
  TempDir dir;
  const PrintRun run = printFromTech(
      dir, kTechPool, {.choice = GetParam(), .lpt1Path = (dir.path() / "no-such-port").string()});
  expectStopAfterPrintingMessage(run, "Device unavailable");
  EXPECT_EQ(run.lpt2, "");
}

INSTANTIATE_TEST_SUITE_P(Choices, AbsentPort, ::testing::Values("1", " 1", "1.0"),
                         testing::namedByText());

TEST(PrintMenu, ANumberEqualToTwoChoosesLpt2) {
  TempDir dir;
  const PrintRun run = printFromTech(dir, kTechPool, {.choice = "2.0"});
  EXPECT_EQ(run.lpt2, kTechExam);
  EXPECT_EQ(run.lpt1, "");
}

TEST(PrintMenu, AbsentSecondPortStopsWithDeviceUnavailable) {
  TempDir dir;
  dir.write("tech.txt", kTechPool);
  ProgramScript script;  // both ports point at paths that do not exist
  script.keys = "3\r2\rx";
  PrintRun run;
  run.result = runScripted(dir.path(), script);
  expectStopAfterPrintingMessage(run, "Device unavailable");
}

std::string longPool() {
  std::vector<std::string> lines;
  for (int n = 1; n <= 40; ++n) {
    std::string id = std::to_string(100 + n);
    lines.push_back("GRP [    1]");
    lines.push_back("Q" + id + "A|C Question " + id + " of a pool long enough to fill the port?");
    for (int k = 0; k < 4; ++k) {
      lines.push_back("An answer of question " + id + " that takes most of a printer line");
    }
  }
  return poolBytes(lines);
}

TEST(PrintMenu, RefusedBytePartwayKeepsWhatWasSentBefore) {
  TempDir whole;
  const std::string all = printFromTech(whole, longPool(), {.choice = "1"}).lpt1;
  ASSERT_GT(all.size(), 1000u + 4096u + 512u);

  TempDir dir;
  const PrintRun run = printFromTech(dir, longPool(), {.choice = "1", .lpt1Limit = 1000});
  EXPECT_EQ(run.lpt1, all.substr(0, 1000));
  expectStopAfterPrintingMessage(run, "Device unavailable");
}

TEST(PrintMenu, FullDeviceIsOutOfPaper) {
  TempDir dir;
  const PrintRun run = printFromTech(dir, kTechPool, {.choice = "1", .lpt1Path = "/dev/full"});
  expectStopAfterPrintingMessage(run, "Out of paper");
}

TEST(PrintMenu, APrinterThatTakesNothingIsDeviceTimeoutWithTheMessageShownWhileItWaits) {
  TempDir dir;
  dir.write("tech.txt", kTechPool);
  const StuckPort port(dir.path() / "lpt1");
  constexpr std::chrono::milliseconds kTimeout{300};
  const ScopedChdir inDir(dir.path());

  MemoryTerminal terminal("3\r1\rx");
  terminal.chunk = 1;
  FixedClock clock({2001, 3, 15}, kMidnight);
  ConsoleIo io(terminal);
  Platform platform{io, clock, {port.path(), "", kTimeout}, {true, true, {}}, {}};
  // What the terminal had been sent when the program began to wait for the port.
  std::optional<std::string> shownAtTheWait;
  RawCalls calls = systemCalls();
  calls.poll = [&, real = calls.poll](pollfd* fds, nfds_t count, int timeoutMs) {
    if (!shownAtTheWait) shownAtTheWait = terminal.screenBytes;
    return real(fds, count, timeoutMs);
  };
  const ReplacedCalls replaced(calls);

  const auto start = std::chrono::steady_clock::now();
  runProgram(platform);
  EXPECT_GE(std::chrono::steady_clock::now() - start, kTimeout);
  ASSERT_TRUE(shownAtTheWait);
  EXPECT_NE(shownAtTheWait->find("Printing Exam. Please wait...."), std::string::npos);
  EXPECT_EQ(
      rowTextTrimmed(io.console, 21).rfind("Device timeout in module PELLORAB at address ", 0), 0u)
      << screenText(io.console);
}

// A wait of more than a second says on the bottom row what the program waits for, and the row is
// as it was after it; a shorter one says nothing.
TEST(PrintMenu, AWaitOnThePrinterPastASecondSaysWhatItWaitsFor) {
  for (const auto timeout : {std::chrono::milliseconds(300), std::chrono::milliseconds(1300)}) {
    TempDir dir;
    dir.write("tech.txt", kTechPool);
    const StuckPort port(dir.path() / "lpt1");
    const ScopedChdir inDir(dir.path());
    MemoryTerminal terminal("3\r1\rx");
    FixedClock clock({2001, 3, 15}, kMidnight);
    ConsoleIo io(terminal);
    Platform platform{io, clock, {port.path(), "", timeout}, {true, true, {}}, {}};
    runProgram(platform);
    const std::string notice = "Waiting for LPT1 (" + port.path() + "): the printer takes nothing.";
    EXPECT_EQ(terminal.screenBytes.find(notice) != std::string::npos, timeout > kWaitNoticeAfter)
        << timeout.count();
    EXPECT_EQ(rowTextTrimmed(io.console, 25), "");
    EXPECT_EQ(
        rowTextTrimmed(io.console, 21).rfind("Device timeout in module PELLORAB at address ", 0),
        0u)
        << screenText(io.console);
  }
}

// In plain text the wait's line is said once, in its place among the others.
TEST(PrintMenu, InPlainTextAWaitOnThePrinterIsSaidAsALine) {
  TempDir dir;
  dir.write("tech.txt", kTechPool);
  const StuckPort port(dir.path() / "lpt1");
  const ScopedChdir inDir(dir.path());
  MemoryTerminal terminal("3\r1\rx");
  FixedClock clock({2001, 3, 15}, kMidnight);
  ConsoleIo io(terminal, Presentation::PlainText);
  Platform platform{
      io, clock, {port.path(), "", std::chrono::milliseconds(1300)}, {true, true, {}}, {}};
  runProgram(platform);
  const std::string said =
      "Enter your option? 1\nPrinting Exam. Please wait....\nWaiting for LPT1 (" + port.path() +
      "): the printer takes nothing.\nDevice timeout in module PELLORAB at "
      "address ";
  EXPECT_NE(terminal.screenBytes.find(said), std::string::npos) << terminal.screenBytes;
  EXPECT_EQ(terminal.screenBytes.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace pellora::testing
