// The end of every practice run: the results on screen, one record appended to the log.

#include <cstdint>
#include <optional>
#include <string>

#include "devices/io/channels.h"
#include "devices/io/clock.h"
#include "formats/grade.h"
#include "formats/log_record.h"
#include "ground/print_items.h"
#include "ground/run_error.h"
#include "practice/run_state.h"
#include "terminal/keyboard/line_editor.h"
#include "terminal/screen/screen.h"

namespace pellora {
namespace {

constexpr std::int16_t kTitleColumn = 30;

void writeResults(PrintSink& screen, const RunTally& tally) {
  advanceToColumn(screen, kTitleColumn);
  printString(screen, "Testing Summary", Separator::EndOfStatement);
  writeEmptyLine(screen);
  printString(screen, "Total Questions :", Separator::Semicolon);
  printNumber(screen, tally.asked, Separator::Comma);
  printString(screen, "Total Wrong Answers", Separator::Semicolon);
  printNumber(screen, tally.wrong, Separator::EndOfStatement);
  writeEmptyLine(screen);
  printString(screen, "Review the following questions:", Separator::EndOfStatement);
  writeEmptyLine(screen);
  // Past the room of the list only the first kMissedRoom ids are shown; the totals stay true.
  for (const std::string& id : tally.missed) {
    printString(screen, id, Separator::Semicolon);
    printString(screen, "  ", Separator::Semicolon);
  }
  writeEmptyLine(screen);  // ends the line of ids
  writeEmptyLine(screen);
}

void writeGrade(PrintSink& screen, float grade) {
  if (!isPassingGrade(grade)) {
    printString(screen, "Sorry you did not get a passing grade on this test. Your grade was",
                Separator::Semicolon);
    printNumber(screen, grade, Separator::Semicolon);
    printString(screen, "% .", Separator::EndOfStatement);
  } else {
    printString(screen, "Congradulations you have passed this test with a", Separator::Semicolon);
    printNumber(screen, grade, Separator::Semicolon);
    printString(screen, "% grade!", Separator::EndOfStatement);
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
  clearScreen(console);
  writeResults(screen, run.tally);
  // Nothing answered (an "X" at the first question, or a pool without a readable question)
  // gives no grade: no pass or fail message, and no record in the log, which holds only tests
  // that were taken. The grade's row stays blank, so the rest of the summary keeps its rows.
  std::optional<float> grade;
  if (run.tally.asked != 0) grade = gradeOf(run.tally.asked, run.tally.wrong);
  if (grade) {
    writeGrade(screen, *grade);
  } else {
    writeEmptyLine(screen);
  }
  writeEmptyLine(screen);
  writeEmptyLine(screen);
  if (grade) appendLogRecord(run, *grade);
  printString(screen, "Press Enter to End", Separator::EndOfStatement);
  promptLine(run.io, "", false);
}

}  // namespace pellora
