// The top of the program: start-up, and the one place where every end of the program arrives.

#include <new>
#include <source_location>

#include "console/io/error_stop.h"
#include "console/io/numbers.h"
#include "practice/run_state.h"

namespace pellora {

int runProgram(Platform& platform) {
  Run run(platform);
  // Waits that are not key waits (a printer, a lock) and long reads show the screen first.
  run.channels.screen.show = [&run] { flushScreen(run.io); };
  // A failure is reported as one; a break is the user's choice and ends like a normal end.
  int status = 0;
  try {
    try {
      // Start-up: the tally starts empty (Run's constructor), the generator is seeded once.
      seedRandom(run.random, static_cast<double>(secondsSinceMidnight(run.clock)));
      showMainMenu(run);
    } catch (const ProgramEnd&) {
    }
    // Writing out what the channels still hold can fail too (a full disk): that is an error stop.
    closeAllChannels(run.channels);
  } catch (const RunError& error) {
    stopWithError(run.io, run.channels, run.streams, error);
    status = 1;
  } catch (const std::bad_alloc&) {
    // Memory ran out elsewhere than in a line read, which names its own place: this one is named.
    stopWithError(run.io, run.channels, run.streams,
                  {ErrorKind::OutOfMemory, std::source_location::current()});
    status = 1;
  } catch (const KeyboardBreak& reason) {
    stopAfterBreak(run.io, run.channels, run.streams, reason);
  }
  finishScreen(run.io);
  return status;
}

}  // namespace pellora
