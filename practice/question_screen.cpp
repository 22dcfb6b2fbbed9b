// One question on one screen: id and running number, the text, the four answers, the answer
// check, and the correct letter after a miss.

#include <cstdint>
#include <string>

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

void emptyLine(PrintSink& sink) {
  printString(sink, "", Separator::EndOfStatement);
}

// Only a to z change; bytes above 127 keep their code.
std::string upperCased(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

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
  emptyLine(screen);
  writeRecordBody(record, screen);

  const std::string typed = upperCased(promptString(run.io, "Answer "));
  if (typed == "X") showSummary(run);  // this question is not counted
  if (typed != key) {
    emptyLine(screen);
    countMiss(run.tally, id);
    printString(screen, "The correct answer is ", Separator::Semicolon);
    printString(screen, key, Separator::EndOfStatement);
    emptyLine(screen);
    promptLine(run.io, "Press Enter", true);
  }
  run.tally.asked = storeNumber(static_cast<double>(run.tally.asked) + 1);
}

}  // namespace pellora
