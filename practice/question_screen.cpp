// One question on one screen: id and running number, the text, the four answers, the answer
// check, and the correct letter after a miss.

#include <cstdint>
#include <string>

#include "devices/io/clock.h"
#include "devices/io/file_names.h"
#include "formats/answer_history.h"
#include "formats/pool_file.h"
#include "ground/numbers.h"
#include "ground/print_items.h"
#include "pool/figure_file.h"
#include "pool/record_body.h"
#include "practice/run_state.h"
#include "terminal/keyboard/line_editor.h"
#include "terminal/keyboard/wait_notice.h"
#include "terminal/screen/screen.h"

namespace pellora {
namespace {

constexpr std::int16_t kNumberColumn = 66;

void countMiss(RunTally& tally, const std::string& id) {
  tally.wrong = storeNumber(static_cast<double>(tally.wrong) + 1);
  // The list has room for kMissedRoom ids; later misses still count but are not listed.
  if (tally.missed.size() < kMissedRoom) tally.missed.push_back(id);
}

// The answer's line of the history, at the moment it is given.
void recordAnswer(Run& run, const QuestionRecord& record, const std::string& typed,
                  const std::string& key) {
  const DateReading date = run.clock.readDate();
  const TimeReading time = run.clock.readTime();
  HistoryAnswer answer;
  answer.time = historyTime(date.year, date.month, date.day, time.hour, time.minute, time.second);
  answer.id = questionId(record.questionLine);
  answer.answer = typed;
  answer.key = key;
  answer.fingerprint = questionFingerprint(record.questionLine, record.answers);
  answer.content = contentFingerprint(record.questionLine, record.answers);
  answer.kind = run.mode == RunMode::PracticeExam ? RunKind::Exam : RunKind::All;
  // Another program holding the history is waited for as the log is: the screen up to date
  // first, a break heard at once, and after a second a word of why nothing happens.
  WaitNotice notice(run.io, "Waiting for the answer history: another program holds it.");
  appendToHistory(run.history, historyLine(answer),
                  {[&run] { run.channels.screen.now(); },
                   [&run, &notice] {
                     notice.during();
                     return run.channels.endSignal();
                   }});
}

// The figure the question cites, shown outside the screen where the terminal can, until the
// screen is cleared. The releases' questions cite one figure each; were one to cite more, the
// first is shown.
void askForFigure(Run& run, const QuestionRecord& record) {
  const std::vector<std::string> cited = citedFigures(questionText(record.questionLine));
  if (cited.empty()) return;
  if (const auto file = figureFile(run.poolFile, cited.front())) {
    run.io.picture = PictureRequest{*file, run.io.console.clears, cited.front()};
  }
}

}  // namespace

QuestionOutcome askQuestion(Run& run, const QuestionRecord& record) {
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
  askForFigure(run, record);

  // Upper-cased as names are: only a to z change, bytes above 127 keep their code.
  const std::string typed = foldName(promptString(run.io, "Answer ", BlankLine::AsksAgain));
  if (typed == "X") return QuestionOutcome::Stopped;  // this question is not counted
  recordAnswer(run, record, typed, key);
  const QuestionOutcome outcome = typed == key ? QuestionOutcome::Right : QuestionOutcome::Wrong;
  if (outcome == QuestionOutcome::Wrong) {
    writeEmptyLine(screen);
    countMiss(run.tally, id);
    printString(screen, "The correct answer is ", Separator::Semicolon);
    printString(screen, key, Separator::EndOfStatement);
    writeEmptyLine(screen);
    promptLine(run.io, "Press Enter", true);
  }
  run.tally.asked = storeNumber(static_cast<double>(run.tally.asked) + 1);
  return outcome;
}

}  // namespace pellora
