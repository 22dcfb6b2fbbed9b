// One question on one screen: id and running number, the text, the four answers, the answer
// check, and the correct letter after a miss.

#include <cstdint>
#include <string>

#include "console/io/file_names.h"
#include "console/io/numbers.h"
#include "console/keyboard/line_editor.h"
#include "console/screen/print_items.h"
#include "console/screen/screen.h"
#include "pool/pool_line.h"
#include "pool/record_body.h"
#include "practice/run_state.h"

namespace pellora {
namespace {

constexpr std::int16_t kNumberColumn = 66;

void countMiss(RunTally& tally, const std::string& id) {
  tally.wrong = storeNumber(static_cast<double>(tally.wrong) + 1);
  // The list has room for kMissedRoom ids; later misses still count but are not listed.
  if (tally.missed.size() < kMissedRoom) tally.missed.push_back(id);
}

}  // namespace

void askQuestion(Run& run, const QuestionRecord& record) {
  Console& console = run.io.console;
  ScreenSink screen(console);
  clearScreen(console);
  const std::string key = keyLetter(record.questionLine);
  const std::string id = questionId(record.questionLine);

  printString(screen, id, Separator::Semicolon);
  advanceToColumn(screen, kNumberColumn);
  printString(screen, "Question #", Separator::Semicolon);
  printNumber(screen, storeNumber(static_cast<double>(run.tally.asked) + 1),
              Separator::EndOfStatement);
  writeEmptyLine(screen);
  writeRecordBody(record, screen);

  // Upper-cased as names are: only a to z change, bytes above 127 keep their code.
  const std::string typed = foldName(promptString(run.io, "Answer "));
  if (typed == "X") showSummary(run);  // this question is not counted
  if (typed != key) {
    writeEmptyLine(screen);
    countMiss(run.tally, id);
    printString(screen, "The correct answer is ", Separator::Semicolon);
    printString(screen, key, Separator::EndOfStatement);
    writeEmptyLine(screen);
    promptLine(run.io, "Press Enter", true);
  }
  run.tally.asked = storeNumber(static_cast<double>(run.tally.asked) + 1);
}

}  // namespace pellora
