// The two on-screen activities: every question of the pool in file order, or one drawn question
// per group. Both read the pool once from top to bottom and end in the testing summary.

#include <cstdint>

#include "console/io/channels.h"
#include "console/io/numbers.h"
#include "console/io/random.h"
#include "console/screen/screen.h"
#include "pool/pool_line.h"
#include "practice/run_state.h"

namespace pellora {
namespace {

constexpr int kLinesPerRecord = 5;  // a QuestionLine and its four answers

[[noreturn]] void practiceAll(Run& run) {
  // The colours stay as the main menu left them.
  for (;;) {
    if (atEndOfFile(run.channels, kPoolChannel)) showSummary(run);
    readLineInto(run.channels, kPoolChannel, run.currentLine);
    if (isQuestionLine(run.currentLine)) askQuestion(run);
  }
}

[[noreturn]] void practiceExam(Run& run) {
  for (;;) {
    // Before every line read, so the screen is blank between questions.
    clearScreen(run.io.console);
    setColours(run.io.console, 15, 1);
    if (atEndOfFile(run.channels, kPoolChannel)) showSummary(run);
    readLineInto(run.channels, kPoolChannel, run.currentLine);
    if (!isGroupHeader(run.currentLine)) continue;
    pickFromGroup(run);
    // A pick that lands off a QuestionLine gives this group no question.
    if (isQuestionLine(run.currentLine)) askQuestion(run);
  }
}

}  // namespace

void startRun(Run& run, std::string_view poolFile, RunMode mode) {
  openChannel(run.channels, poolFile, kPoolChannel, ChannelMode::Read);
  if (mode == RunMode::PracticeExam) practiceExam(run);
  practiceAll(run);
}

void pickFromGroup(Run& run) {
  const float size = groupSize(run.currentLine);
  const float draw = drawRandom(run.random);
  // The product is exact in double; rounding it to float first could move the place up by one.
  const std::int16_t place =
      roundToInt16(integerPart(static_cast<double>(draw) * static_cast<double>(size)) + 1);
  // The place is at most 99 (a two-digit size), so the skip stays well inside 16 bits.
  const auto skip = static_cast<std::int16_t>(kLinesPerRecord * place - kLinesPerRecord);
  for (int line = 0; line < skip; ++line) skipLine(run.channels, kPoolChannel);
  readLineInto(run.channels, kPoolChannel, run.currentLine);
}

}  // namespace pellora
