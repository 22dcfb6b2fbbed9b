// The top of the program: start-up, and the one place where every end of the program arrives.

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "ground/numbers.h"
#include "practice/error_stop.h"
#include "practice/run_state.h"
#include "printing/printing.h"
#include "terminal/keyboard/wait_notice.h"

namespace pellora {
namespace {

// The seed of the answers' orders: the date and the time to the hundredth, so that every start
// shows other orders, and a clock that always reads the same the same orders.
std::uint64_t orderSeed(Clock& clock) {
  const DateReading date = clock.readDate();
  const TimeReading time = clock.readTime();
  const auto day = static_cast<std::uint64_t>((date.year * 13 + date.month) * 32 + date.day);
  const auto hundredths = static_cast<std::uint64_t>(
      ((time.hour * 60 + time.minute) * 60 + time.second) * 100 + time.hundredths);
  return day * 8640000 + hundredths;
}

// The one place that decides what comes after each screen. Every road but the print menu's way
// back ends the program, which then closes what is still open.
void runActivities(Run& run) {
  for (;;) {
    const std::optional<Activity> chosen = showMainMenu(run);
    if (!chosen) return;
    if (chosen->mode != RunMode::PrintedExam) {
      startRun(run, chosen->poolFile, chosen->mode);
      showSummary(run);
      return;
    }
    const PrintTools tools{run.io, run.channels, run.random, run.clock,
                           run.options.shuffleAnswers ? &run.answerOrder : nullptr};
    if (showPrintMenu(tools, chosen->poolFile, chosen->element) == PrintOutcome::Printed) return;
  }
}

}  // namespace

ProgramExit runProgram(Platform& platform) {
  Run run(platform);
  // Waits that are not key waits (a printer, a lock) and long reads show the screen first. A
  // SIGINT that came meanwhile ends a long read there, as it ends the key wait.
  run.channels.screen.show = [&run] {
    flushScreen(run.io);
    if (const int signal = run.io.terminal.endSignal(); signal != 0) throw KeyboardBreak{signal};
  };
  run.channels.screen.keyWaitEnd = &run.io.keyWaitEnd;
  // SIGINT ends those waits at once, and so does the Ctrl-C key.
  run.channels.endSignal = [&run] {
    if (const int signal = run.io.terminal.endSignal(); signal != 0) return signal;
    return breakKeyTyped(run.io) ? kBreakKey : 0;
  };
  // A printer that keeps the program waiting says so after a second, as a lock does.
  run.channels.duringWait =
      [&run, notice = std::make_shared<std::optional<WaitNotice>>()](std::string_view text) {
        if (text.empty()) {
          notice->reset();
          return;
        }
        if (!*notice) notice->emplace(run.io, text);
        (*notice)->during();
      };
  // A print job holds off SIGTERM and SIGHUP, and ends the program at a signal through the stop
  // of a break, which cancels the job.
  run.channels.holdEndingSignals = [&run](bool held) { run.io.terminal.holdEndingSignals(held); };
  // A failure is reported as one; a break is the user's choice and ends like a normal end.
  ProgramExit ending;
  try {
    // Start-up: the tally starts empty (Run's constructor), the generator is seeded once.
    seedRandom(run.random, static_cast<double>(secondsSinceMidnight(run.clock)));
    if (run.options.shuffleAnswers) seedOrder(run.answerOrder, orderSeed(run.clock));
    runActivities(run);
    // Writing out what the channels still hold can fail too (a full disk): that is an error stop.
    closeAllChannels(run.channels);
  } catch (const RunError& error) {
    stopWithError(run.io, run.channels, run.streams, error);
    ending = {1, errorLine(error)};
  } catch (const std::bad_alloc&) {
    // Memory ran out elsewhere than in a line read, which names its own place: this one is named.
    const RunError error{ErrorKind::OutOfMemory, std::source_location::current()};
    stopWithError(run.io, run.channels, run.streams, error);
    ending = {1, errorLine(error)};
  } catch (const KeyboardBreak& reason) {
    stopAfterBreak(run.io, run.channels, run.streams, reason);
  }
  finishScreen(run.io);
  for (const std::string& warning : run.channels.warnings) ending.warnings += warning;
  return ending;
}

}  // namespace pellora
