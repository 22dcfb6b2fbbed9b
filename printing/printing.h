#pragma once
// The print menu and the printed exam with its answer key.

#include <string>
#include <string_view>

#include "practice/run_state.h"

namespace pellora {

enum class PrintDestination { Lpt1, Lpt2, TextFile };

// Opens the pool, shows the destinations; either returns (back to the main menu) or prints the
// exam and ends the program.
void showPrintMenu(Run& run, std::string_view poolFile);
// "PQ" + hhmmss of a time text "hh:mm:ss" + ".TXT".
std::string examFileName(std::string_view timeText);
[[noreturn]] void printExam(Run& run, PrintDestination destination);

}  // namespace pellora
