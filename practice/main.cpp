// Wires the real machine into the program: the terminal, the clock, the printer devices.

#include <unistd.h>

#include <cstdlib>
#include <string>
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

std::string usage() {
  return std::string(
             "Usage: pellora [--help | --version]\n"
             "\n"
             "A study program for the US amateur radio licence examinations (the FCC question\n"
             "pools of elements 2, 3 and 4). Start it in the directory that holds the pool\n"
             "files: it draws an 80 x 25 colour screen and offers practice runs, practice exams\n"
             "and printed exams.\n"
             "\n"
             "Files, in the current directory (letter case does not matter):\n"
             "  tech.txt, GENERAL.txt, extra.txt  the pools of elements 2, 3 and 4 (read)\n"
             "  PELLORA.LOG                       one record per practice run (appended)\n"
             "  PQhhmmss.TXT                      a printed exam written to a file (created)\n"
             "Printer ports: LPT1 is ") +
         PELLORA_LPT1_DEVICE + ", LPT2 is " + PELLORA_LPT2_DEVICE +
         ".\n"
         "\n"
         "More in the manual page: man pellora\n";
}

// --help and --version answer on standard output and leave the terminal alone; every other
// argument is passed over. The first of the two that is given wins.
const char* answerFor(int argc, char** argv) {
  static const std::string help = usage();
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    if (argument == "--help") return help.c_str();
    if (argument == "--version") return "pellora " PELLORA_VERSION "\n";
  }
  return nullptr;
}

// Without cursor addressing nothing of the screen could be drawn: say so instead of drawing.
bool screenCannotBeDrawn(const pellora::TtySetup& setup) {
  const char* term = std::getenv("TERM");
  return setup.outputFd >= 0 && term != nullptr && std::string_view(term) == "dumb";
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* answer = answerFor(argc, argv)) {
    writeStandardOutput(answer);
    return 0;
  }
  const pellora::TtySetup setup = pellora::detectTty();
  if (screenCannotBeDrawn(setup)) {
    [[maybe_unused]] const int ignored = pellora::writeAll(
        STDERR_FILENO,
        "pellora: this terminal (TERM=dumb) cannot move the cursor; pellora needs a terminal\n"
        "that can, such as xterm, the Linux console or tmux.\n");
    return 1;
  }
  pellora::SystemClock clock;
  int status = 0;
  {
    pellora::TtyTerminal terminal(setup);
    pellora::ConsoleIo io(terminal);
    pellora::Platform platform{
        io,
        clock,
        {PELLORA_LPT1_DEVICE, PELLORA_LPT2_DEVICE},
        {setup.inputIsTerminal, setup.outputIsTerminal, writeStandardOutput}};
    status = pellora::runProgram(platform);
  }  // the terminal is given back here
  return status;
}
