// Wires the real machine into the program: the terminal, the clock, the printer devices.

#include <unistd.h>

#include <cerrno>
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
  }  // the terminal is given back here
  return status;
}
