// pellora-pool: brings an official question pool release into Pellora's pool format, and checks
// pool files against the layout that the practice runs and the exam pick rely on; and, from the
// practice log, shows progress, prints the misses for review and writes drill pools; and shows a
// figure on the terminal.

#include <unistd.h>

#include <csignal>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "devices/system/standard_descriptors.h"
#include "pooltool/command_table.h"
#include "pooltool/exit_status.h"
#include "pooltool/output_style.h"
#include "pooltool/standard_output.h"
#include "pooltool/terminal/terminal_figure_display.h"

int main(int argc, char** argv) {
  pellora::keepStandardDescriptorsTaken();
  // A file that reaches the size limit (ulimit -f) fails its write with EFBIG, which is told like
  // any failed write, instead of ending the tool with nothing said.
  std::signal(SIGXFSZ, SIG_IGN);
  using namespace pellora::pooltool;
  try {
    DescriptorOutput standardOutput(STDOUT_FILENO);
    std::ostream out(&standardOutput);
    const TiedStream errorsInOrder(std::cerr, out);
    const std::vector<std::string> words(argv + 1, argv + argc);
    TerminalFigureDisplay figures;
    const int status = runTool(words, out, std::cerr, standardOutputStyle(), &figures);
    return finishStandardOutput(standardOutput, status, std::cerr);
  } catch (const std::bad_alloc&) {
    // Whatever was being made is given back by now, and the message needs no memory of its own.
    std::cerr << "pellora-pool: Out of memory\n";
    return kTrouble;
  }
}
