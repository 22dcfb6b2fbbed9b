#pragma once
// The print menu and the printed exam with its answer key.

#include <string>
#include <string_view>

#include "devices/io/channels.h"
#include "devices/io/clock.h"
#include "ground/random.h"
#include "terminal/keyboard/console_io.h"

namespace pellora {

enum class PrintDestination { Lpt1, Lpt2, TextFile };

// What the print road works with, lent to it by the program's run.
struct PrintTools {
  ConsoleIo& io;
  ChannelTable& channels;
  RandomGenerator& random;
  Clock& clock;
  OrderGenerator* answerOrder = nullptr;  // where the answers' orders come from; none: the pool's
};

// How the print menu ended: an exam printed (the program ends; the pool and the exam channels
// are still open, for the end to write out), or back to the main menu with both closed.
enum class PrintOutcome { Printed, BackToMainMenu };

// Opens the pool of `element`, shows the destinations, and prints the exam to the one chosen.
PrintOutcome showPrintMenu(const PrintTools& tools, std::string_view poolFile, int element);
// What the exam's job is called in a queue of the print spooler: "Pellora element 3 exam".
std::string examJobTitle(int element);
// "PQ" + hhmmss of a time text "hh:mm:ss" + ".TXT".
std::string examFileName(std::string_view timeText);
// The pool is open on the pool channel, the destination on the exam channel; both stay open. An
// exam channel that prints pictures (the print spooler) gets those of the figures its questions
// cite after the key, from the figures beside `poolFile`. With `answerOrder` each question's
// answers are printed in a new order from it, and the key gives the letters as printed.
void printExam(ChannelTable& channels, RandomGenerator& random, PrintDestination destination,
               std::string_view poolFile, OrderGenerator* answerOrder = nullptr);

}  // namespace pellora
