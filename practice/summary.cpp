// The end of every practice run: the results on screen, one record appended to the log.

#include <cstdint>
#include <optional>
#include <string>

#include "devices/io/channels.h"
#include "devices/io/clock.h"
#include "formats/grade.h"
#include "formats/log_record.h"
#include "ground/number_text.h"
#include "ground/print_items.h"
#include "ground/run_error.h"
#include "practice/run_state.h"
#include "terminal/keyboard/line_editor.h"
#include "terminal/keyboard/plain_text.h"
#include "terminal/screen/screen.h"

namespace pellora {
namespace {

constexpr std::int16_t kTitleColumn = 30;

constexpr std::string_view kTitle = "Testing Summary";
constexpr std::string_view kTotalQuestions = "Total Questions :";
constexpr std::string_view kTotalWrong = "Total Wrong Answers";
constexpr std::string_view kReview = "Review the following questions:";
constexpr std::string_view kIdGap = "  ";
// The grade's message: the text before the grade and after it.
constexpr std::string_view kFailed =
    "Sorry you did not get a passing grade on this test. Your grade was";
constexpr std::string_view kFailedEnd = "% .";
constexpr std::string_view kPassed = "Congradulations you have passed this test with a";
constexpr std::string_view kPassedEnd = "% grade!";
constexpr std::string_view kPressEnter = "Press Enter to End";

void writeResults(PrintSink& screen, const RunTally& tally) {
  advanceToColumn(screen, kTitleColumn);
  printString(screen, kTitle, Separator::EndOfStatement);
  writeEmptyLine(screen);
  printString(screen, kTotalQuestions, Separator::Semicolon);
  printNumber(screen, tally.asked, Separator::Comma);
  printString(screen, kTotalWrong, Separator::Semicolon);
  printNumber(screen, tally.wrong, Separator::EndOfStatement);
  writeEmptyLine(screen);
  printString(screen, kReview, Separator::EndOfStatement);
  writeEmptyLine(screen);
  // Past the room of the list only the first kMissedRoom ids are shown; the totals stay true.
  for (const std::string& id : tally.missed) {
    printString(screen, id, Separator::Semicolon);
    printString(screen, kIdGap, Separator::Semicolon);
  }
  writeEmptyLine(screen);  // ends the line of ids
  writeEmptyLine(screen);
}

void writeGrade(PrintSink& screen, float grade) {
  const bool passed = isPassingGrade(grade);
  printString(screen, passed ? kPassed : kFailed, Separator::Semicolon);
  printNumber(screen, grade, Separator::Semicolon);
  printString(screen, passed ? kPassedEnd : kFailedEnd, Separator::EndOfStatement);
}

// The same results as lines: the totals each on its own, the missed ids on one.
void sayResults(ConsoleIo& io, const RunTally& tally, std::optional<float> grade) {
  sayLine(io, "");
  sayLine(io, kTitle);
  sayLine(io, std::string(kTotalQuestions) + numberText(tally.asked));
  sayLine(io, std::string(kTotalWrong) + numberText(tally.wrong));
  sayLine(io, kReview);
  std::string ids;
  for (const std::string& id : tally.missed) ids.append(ids.empty() ? "" : kIdGap).append(id);
  if (!ids.empty()) sayLine(io, ids);
  if (grade) {
    // As the number item shows it: a blank on either side.
    const bool passed = isPassingGrade(*grade);
    sayLine(io, std::string(passed ? kPassed : kFailed) + numberText(*grade) + " " +
                    std::string(passed ? kPassedEnd : kFailedEnd));
  }
}

void appendLogRecord(Run& run, float grade) {
  // Two separate clock readings: past midnight the record shows the old date with the new time.
  const std::string date = dateText(run.clock);
  const std::string time = timeText(run.clock);
  openChannel(run.channels, kLogFile, kPoolChannel, ChannelMode::Append);
  ChannelSink log = channelSink(run.channels, kPoolChannel);
  for (const std::string& line :
       logRecordLines(date, time, run.tally.asked, grade, run.tally.missed)) {
    printString(log, line, Separator::EndOfStatement);
  }
  closeChannel(run.channels, kPoolChannel);
}

}  // namespace

void showSummary(Run& run) {
  closeChannel(run.channels, kPoolChannel);
  Console& console = run.io.console;
  ScreenSink screen(console);
  // Nothing answered (an "X" at the first question, or a pool without a readable question)
  // gives no grade: no pass or fail message, and no record in the log, which holds only tests
  // that were taken. The grade's row stays blank, so the rest of the summary keeps its rows.
  std::optional<float> grade;
  if (run.tally.asked != 0) grade = gradeOf(run.tally.asked, run.tally.wrong);
  if (run.io.plain) {
    sayResults(run.io, run.tally, grade);
    if (grade) appendLogRecord(run, *grade);
    promptLine(run.io, "", false, kPressEnter);
    return;
  }
  clearScreen(console);
  writeResults(screen, run.tally);
  if (grade) {
    writeGrade(screen, *grade);
  } else {
    writeEmptyLine(screen);
  }
  writeEmptyLine(screen);
  writeEmptyLine(screen);
  if (grade) appendLogRecord(run, *grade);
  printString(screen, kPressEnter, Separator::EndOfStatement);
  promptLine(run.io, "", false);
}

}  // namespace pellora
