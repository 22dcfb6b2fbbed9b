#pragma once
// The state of one run of the program, and the seams it was started with.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/io/channels.h"
#include "devices/io/clock.h"
#include "ground/random.h"
#include "pool/question_record.h"
#include "practice/error_stop.h"
#include "practice/history_file.h"
#include "terminal/keyboard/console_io.h"

namespace pellora {

inline constexpr std::size_t kMissedRoom = 5000;

struct RunTally {
  float asked = 0;
  float wrong = 0;
  std::vector<std::string> missed;  // ids in order of the misses, at most kMissedRoom
};

enum class RunMode { PracticeAll, PracticeExam, PrintedExam };

// What the user asked for when starting the program.
struct ProgramOptions {
  bool shuffleAnswers = false;  // --shuffle, or PELLORA_SHUFFLE=1
};

// What the program is started with: the real machine in main, fakes in tests.
struct Platform {
  // The screen and the keyboard on the terminal. They are the machine's, not the run's: the
  // last screen stays shown after the program has ended.
  ConsoleIo& io;
  Clock& clock;
  PrinterPaths printers;
  StandardStreams streams;
  // Where every answer is appended; what went wrong with it is read back after the run.
  HistoryFile history;
  ProgramOptions options = {};
};

struct Run {
  explicit Run(Platform& platform)
      : io(platform.io),
        channels(platform.printers),
        clock(platform.clock),
        streams(platform.streams),
        history(platform.history),
        options(platform.options) {}
  ConsoleIo& io;
  ChannelTable channels;
  Clock& clock;
  StandardStreams streams;
  HistoryFile& history;
  ProgramOptions options;
  RandomGenerator random;
  // The answers' orders, seeded at the start when they are shuffled: a generator apart from
  // `random`, so that the questions an exam draws are the same either way.
  OrderGenerator answerOrder;
  RunTally tally;
  RunMode mode = RunMode::PracticeAll;
  std::string poolFile;  // the pool of the run, as the menu names it; its figures are beside it
  // In plain text, the questions the run will ask ("Question 3 of 35"), counted at its start.
  int questionCount = 0;
};

// How the program ended.
struct ProgramExit {
  int status = 0;
  std::string errorLine;      // for standard error once the terminal is given back; "" for none
  std::string warnings = {};  // lines for standard error after it: what a printed exam left out
};

// The whole program: start-up, the menu, one activity, the end.
ProgramExit runProgram(Platform& platform);

// An activity of the main menu: what it does and the pool it reads.
struct Activity {
  RunMode mode;
  std::string_view poolFile;
  int element;  // 2, 3 or 4
};

// The main menu until an option is chosen: the activity, or nothing when the program is to end
// (0, or a number that is no option).
std::optional<Activity> showMainMenu(Run& run);
// Opens the pool on channel 2 and runs PracticeAll or PracticeExam until the pool ends or the
// user stops at a question; the summary comes next.
void startRun(Run& run, std::string_view poolFile, RunMode mode);

// How a question ended: answered (right or wrong, and counted), or stopped with "X" (not counted).
enum class QuestionOutcome { Right, Wrong, Stopped };
// Asks the question of `record`, read whole from the pool.
QuestionOutcome askQuestion(Run& run, const QuestionRecord& record);
// The testing summary and the log record, until the user ends it with Enter.
void showSummary(Run& run);

}  // namespace pellora
