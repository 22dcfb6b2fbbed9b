#pragma once
// The run function of each command of the table, each in the file named for its command.

#include "pooltool/command_table.h"

namespace pellora::pooltool {

int runImport(const CommandRun& run);    // import/import_command.cpp
int runCheck(const CommandRun& run);     // check/check_command.cpp
int runDiff(const CommandRun& run);      // diff/diff_command.cpp
int runProgress(const CommandRun& run);  // study/progress.cpp
int runReview(const CommandRun& run);    // study/review.cpp
int runDrill(const CommandRun& run);     // study/drill.cpp
int runFigure(const CommandRun& run);    // figure/figure_command.cpp
int runExport(const CommandRun& run);    // export/export_command.cpp

}  // namespace pellora::pooltool
