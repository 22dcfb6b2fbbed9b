// The two on-screen activities: every question of the pool in file order, or one drawn question
// per group. Both read the pool once from top to bottom and end in the testing summary.

#include "console/io/channels.h"
#include "console/screen/screen.h"
#include "pool/channel_lines.h"
#include "pool/group_scan.h"
#include "pool/pool_line.h"
#include "practice/run_state.h"

namespace pellora {
namespace {

[[noreturn]] void practiceAll(Run& run, PoolLineSource& pool) {
  // The colours stay as the main menu left them.
  QuestionRecord record;
  for (;;) {
    if (pool.atEnd()) showSummary(run);
    pool.readInto(record.questionLine);
    if (!isQuestionLine(record.questionLine)) continue;
    readAnswers(pool, record);
    askQuestion(run, record);
  }
}

[[noreturn]] void practiceExam(Run& run, PoolLineSource& pool) {
  QuestionRecord drawn;
  for (;;) {
    // Before every line read, so the screen is blank between questions.
    clearScreen(run.io.console);
    setColours(run.io.console, 15, 1);
    if (pool.atEnd()) showSummary(run);
    if (scanToNextDrawn(pool, run.random, drawn)) askQuestion(run, drawn);
  }
}

}  // namespace

void startRun(Run& run, std::string_view poolFile, RunMode mode) {
  openChannel(run.channels, poolFile, kPoolChannel, ChannelMode::Read);
  // A pool read that fails is reported here, where the run reads its pool.
  ChannelLineSource pool(run.channels, kPoolChannel);
  if (mode == RunMode::PracticeExam) practiceExam(run, pool);
  practiceAll(run, pool);
}

}  // namespace pellora
