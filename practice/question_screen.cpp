// One question on one screen: id and running number, the text, the four answers, the answer
// check, and the correct letter after a miss.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "charset/cp437.h"
#include "devices/io/clock.h"
#include "devices/system/file_names.h"
#include "formats/answer_history.h"
#include "formats/pool_file.h"
#include "ground/number_text.h"
#include "ground/numbers.h"
#include "ground/print_items.h"
#include "pool/answer_order.h"
#include "pool/figure_file.h"
#include "pool/record_body.h"
#include "practice/run_state.h"
#include "terminal/keyboard/line_editor.h"
#include "terminal/keyboard/plain_text.h"
#include "terminal/keyboard/wait_notice.h"
#include "terminal/screen/screen.h"

namespace pellora {
namespace {

constexpr std::int16_t kNumberColumn = 66;
constexpr std::string_view kCorrectAnswerIs = "The correct answer is ";
// The most of a figure's description that is said: pages of text, never a whole disk.
constexpr std::size_t kMostDescriptionBytes = 64 * 1024;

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

// The lines of a figure's description, those of blanks only left out.
std::vector<std::string> descriptionLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string text(kMostDescriptionBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  std::vector<std::string> lines;
  std::istringstream rest(cp437FromText(text));
  for (std::string line; std::getline(rest, line);) {
    if (line.ends_with('\r')) line.pop_back();
    if (line.find_first_not_of(" \t") != std::string::npos) lines.push_back(std::move(line));
  }
  return lines;
}

// Plain text has no picture: where the figure is, and what it shows where someone wrote it.
void sayFigure(Run& run, const std::string& figure) {
  std::string line = "This question refers to figure " + figure;
  if (const auto picture = figureFile(run.poolFile, figure)) line += ", in " + picture->string();
  sayLine(run.io, line + ".");
  if (const auto description = figureDescriptionFile(run.poolFile, figure)) {
    for (const std::string& text : descriptionLines(*description)) sayLine(run.io, text);
  }
}

// A count as a line says it: the number text without its sign's blank.
std::string countText(double count) {
  std::string text = numberText(storeNumber(count));
  if (text.starts_with(' ')) text.erase(0, 1);
  return text;
}

void sayQuestion(Run& run, const QuestionRecord& record, const std::string& id,
                 const AnswerOrder& order) {
  const double number = static_cast<double>(run.tally.asked) + 1;
  sayLine(run.io, "");
  sayLine(run.io, "Question " + countText(number) + " of " + countText(run.questionCount) + ", " +
                      id + ".");
  const std::string text = questionText(record.questionLine);
  sayLine(run.io, text);
  // As on the screen, the first figure cited.
  if (const std::vector<std::string> cited = citedFigures(text); !cited.empty()) {
    sayFigure(run, cited.front());
  }
  for (std::size_t answer = 0; answer < record.answers.size(); ++answer) {
    sayLine(run.io,
            std::string(1, static_cast<char>('A' + answer)) + ") " + record.answers[order[answer]]);
  }
}

// "Wrong. The correct answer is C: its text." A key that names no answer has no text to say.
std::string wrongLine(const QuestionRecord& record, const std::string& key,
                      const AnswerOrder& order) {
  std::string line = "Wrong. " + std::string(kCorrectAnswerIs);
  line += shownLetter(order, key);
  const std::size_t answer = key.size() == 1 ? static_cast<std::size_t>(key[0] - 'A') : 99;
  if (answer < record.answers.size()) line += ": " + record.answers[answer];
  if (!line.ends_with('.')) line += '.';
  return line;
}

}  // namespace

QuestionOutcome askQuestion(Run& run, const QuestionRecord& record) {
  Console& console = run.io.console;
  ScreenSink screen(console);
  clearScreen(console);
  const std::string key(keyLetter(record.questionLine));
  const std::string id(questionId(record.questionLine));

  // Shuffled, a new order each time the question is shown; everything kept is in the pool's
  // letters.
  const AnswerOrder order = run.options.shuffleAnswers
                                ? shuffledOrder(answerMoves(record.answers), run.answerOrder)
                                : kPoolOrder;
  if (run.io.plain) {
    sayQuestion(run, record, id, order);
  } else {
    printString(screen, id, Separator::Semicolon);
    advanceToColumn(screen, kNumberColumn);
    printString(screen, "Question #", Separator::Semicolon);
    printNumber(screen, storeNumber(static_cast<double>(run.tally.asked) + 1),
                Separator::EndOfStatement);
    writeEmptyLine(screen);
    writeRecordBody(record, screen, order);
    askForFigure(run, record);
  }

  // Upper-cased as names are: only a to z change, bytes above 127 keep their code.
  const std::string typed = foldName(promptString(run.io, "Answer ", BlankLine::AsksAgain));
  if (typed == "X") return QuestionOutcome::Stopped;  // this question is not counted
  const std::string given(poolLetter(order, typed));
  recordAnswer(run, record, given, key);
  const QuestionOutcome outcome = given == key ? QuestionOutcome::Right : QuestionOutcome::Wrong;
  if (outcome == QuestionOutcome::Right && run.io.plain) sayLine(run.io, "Right.");
  if (outcome == QuestionOutcome::Wrong) {
    writeEmptyLine(screen);
    countMiss(run.tally, id);
    if (run.io.plain) {
      sayLine(run.io, wrongLine(record, key, order));
    } else {
      printString(screen, kCorrectAnswerIs, Separator::Semicolon);
      printString(screen, shownLetter(order, key), Separator::EndOfStatement);
    }
    writeEmptyLine(screen);
    promptLine(run.io, "Press Enter", true);
  }
  run.tally.asked = storeNumber(static_cast<double>(run.tally.asked) + 1);
  return outcome;
}

}  // namespace pellora
