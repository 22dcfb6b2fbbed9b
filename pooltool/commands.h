#pragma once
// What a command is run with, and the run function of each command of the table, each in the
// file named for its command.

#include <ostream>

#include "pooltool/command_line.h"
#include "pooltool/figure_display.h"
#include "pooltool/output_style.h"
#include "pooltool/user_state.h"

namespace pellora::pooltool {

// What a command is run with.
struct CommandRun {
  const Arguments& args;
  std::ostream& out;
  std::ostream& err;
  const OutputStyle& style;  // of standard output
  const UserState& user;
  FigureDisplay* figures = nullptr;  // the terminal's, when the tool runs in one
};

int runImport(const CommandRun& run);    // import/import_command.cpp
int runCheck(const CommandRun& run);     // check/check_command.cpp
int runDiff(const CommandRun& run);      // diff/diff_command.cpp
int runProgress(const CommandRun& run);  // study/progress_command.cpp
int runReview(const CommandRun& run);    // study/review_command.cpp
int runDrill(const CommandRun& run);     // study/drill_command.cpp
int runFigure(const CommandRun& run);    // figure/figure_command.cpp
int runExport(const CommandRun& run);    // export/export_command.cpp

}  // namespace pellora::pooltool
