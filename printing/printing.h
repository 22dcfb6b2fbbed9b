#pragma once
// The print menu and the printed exam with its answer key.

#include <string>
#include <string_view>

#include "console/io/channels.h"
#include "console/io/clock.h"
#include "console/io/random.h"
#include "console/keyboard/console_io.h"

namespace pellora {

enum class PrintDestination { Lpt1, Lpt2, TextFile };

// What the print road works with, lent to it by the program's run.
struct PrintTools {
  ConsoleIo& io;
  ChannelTable& channels;
  RandomGenerator& random;
  Clock& clock;
};

// Opens the pool, shows the destinations; either returns (back to the main menu) or prints the
// exam and ends the program.
void showPrintMenu(const PrintTools& tools, std::string_view poolFile);
// "PQ" + hhmmss of a time text "hh:mm:ss" + ".TXT".
std::string examFileName(std::string_view timeText);
// The pool is open on the pool channel, the destination on the exam channel.
[[noreturn]] void printExam(ChannelTable& channels, RandomGenerator& random,
                            PrintDestination destination);

}  // namespace pellora
