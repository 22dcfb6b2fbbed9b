#pragma once
// The state of one run of the program, and the seams it was started with.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "console/io/channels.h"
#include "console/io/clock.h"
#include "console/io/error_stop.h"
#include "console/io/random.h"
#include "console/keyboard/console_io.h"
#include "pool/question_record.h"

namespace pellora {

inline constexpr std::size_t kMissedRoom = 5000;

struct RunTally {
  float asked = 0;
  float wrong = 0;
  std::vector<std::string> missed;  // ids in order of the misses, at most kMissedRoom
};

enum class RunMode { PracticeAll, PracticeExam, PrintedExam };

// What the program is started with: the real machine in main, fakes in tests.
struct Platform {
  // The screen and the keyboard on the terminal. They are the machine's, not the run's: the
  // last screen stays shown after the program has ended.
  ConsoleIo& io;
  Clock& clock;
  PrinterPaths printers;
  StandardStreams streams;
};

struct Run {
  explicit Run(Platform& platform)
      : io(platform.io),
        channels(platform.printers),
        clock(platform.clock),
        streams(platform.streams) {}
  ConsoleIo& io;
  ChannelTable channels;
  Clock& clock;
  StandardStreams streams;
  RandomGenerator random;
  RunTally tally;
};

// The whole program: start-up, the menu, one activity, the end. Returns the exit status.
int runProgram(Platform& platform);

void showMainMenu(Run& run);
// Opens the pool on channel 2 and runs PracticeAll or PracticeExam to the summary; never returns.
[[noreturn]] void startRun(Run& run, std::string_view poolFile, RunMode mode);
// Asks the question of `record`, read whole from the pool (goes to the summary on "X").
void askQuestion(Run& run, const QuestionRecord& record);
// The testing summary and the log record; ends the program.
[[noreturn]] void showSummary(Run& run);

// The three lines of the log record, without their line ends.
std::array<std::string, 3> logRecord(const std::string& date, const std::string& time,
                                     const RunTally& tally, float grade);

}  // namespace pellora
