// The two on-screen activities: every question of the pool in file order, or one drawn question
// per group. Both read the pool once from top to bottom; the testing summary follows.

#include "devices/io/channels.h"
#include "formats/pool_file.h"
#include "pool/group_scan.h"
#include "pool/question_count.h"
#include "practice/run_state.h"
#include "printing/channel_lines.h"
#include "terminal/screen/screen.h"

namespace pellora {
namespace {

void practiceAll(Run& run, PoolLineSource& pool) {
  // The colours stay as the main menu left them.
  QuestionRecord record;
  while (pool.readLineThat(kQuestionLineStart, record.questionLine)) {
    readAnswers(pool, record);
    if (askQuestion(run, record) == QuestionOutcome::Stopped) return;
  }
}

void practiceExam(Run& run, PoolLineSource& pool) {
  QuestionRecord drawn;
  for (;;) {
    // Before the lines of every group are read, so the screen is blank between questions.
    clearScreen(run.io.console);
    setColours(run.io.console, 15, 1);
    const GroupDraw draw = drawFromNextGroup(pool, run.random, drawn);
    if (draw == GroupDraw::PoolEnd) return;
    if (draw == GroupDraw::NoQuestion) continue;
    if (askQuestion(run, drawn) == QuestionOutcome::Stopped) return;
  }
}

// Plain text says how many questions there are: the pool is read through once before the run
// reads it, on a channel of its own.
int questionCount(Run& run, std::string_view poolFile, RunMode mode) {
  constexpr int kCountChannel = kExamChannel + 1;
  openChannel(run.channels, poolFile, kCountChannel, ChannelMode::Read);
  ChannelLineSource pool(run.channels, kCountChannel);
  const int count =
      mode == RunMode::PracticeExam ? examQuestionCount(pool) : practiceQuestionCount(pool);
  closeChannel(run.channels, kCountChannel);
  return count;
}

}  // namespace

void startRun(Run& run, std::string_view poolFile, RunMode mode) {
  run.mode = mode;
  openChannel(run.channels, poolFile, kPoolChannel, ChannelMode::Read);
  run.poolFile = poolFile;
  if (run.io.plain) run.questionCount = questionCount(run, poolFile, mode);
  // A pool read that fails is reported here, where the run reads its pool.
  ChannelLineSource pool(run.channels, kPoolChannel);
  if (mode == RunMode::PracticeExam) {
    practiceExam(run, pool);
  } else {
    practiceAll(run, pool);
  }
}

}  // namespace pellora
