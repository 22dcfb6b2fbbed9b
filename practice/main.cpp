// Wires the real machine into the program: the terminal, the clock, the printer devices.

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string_view>

#include "console/io/clock.h"
#include "console/keyboard/tty_terminal.h"
#include "console/system/system_calls.h"
#include "practice/run_state.h"

namespace {

void writeStandardOutput(std::string_view bytes) {
  // A failure is passed over: there is nowhere left to report it to.
  [[maybe_unused]] const int ignored = pellora::writeAll(STDOUT_FILENO, bytes);
}

}  // namespace

int main() {
  const pellora::TtySetup setup = pellora::detectTty();
  pellora::SystemClock clock;
  int endSignal = 0;
  int status = 0;
  {
    pellora::TtyTerminal terminal(setup);
    pellora::Platform platform{terminal,
                               clock,
                               {PELLORA_LPT1_DEVICE, PELLORA_LPT2_DEVICE},
                               {setup.inputIsTerminal, setup.outputIsTerminal, writeStandardOutput},
                               {},
                               {}};
    status = pellora::runProgram(platform);
    endSignal = terminal.endSignal();
  }  // the terminal is given back here
  // Ended from outside: once everything is closed and the terminal restored, let the parent see
  // the signal as the cause, as it expects.
  if (endSignal == SIGTERM || endSignal == SIGHUP) {
    std::signal(endSignal, SIG_DFL);
    std::raise(endSignal);
  }
  return status;
}
