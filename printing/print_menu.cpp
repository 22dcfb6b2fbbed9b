// The print menu: where the printed exam goes, or back to the main menu.

#include <array>
#include <string>
#include <string_view>

#include "console/io/channels.h"
#include "console/io/clock.h"
#include "console/keyboard/line_editor.h"
#include "console/screen/print_items.h"
#include "console/screen/screen.h"
#include "printing/printing.h"

namespace pellora {
namespace {

constexpr std::int16_t kMenuColumn = 27;

// Rows 10 to 16 from the menu column; an empty entry is a blank row.
constexpr std::array<std::string_view, 7> kMenuRows{
    "Options",
    "",
    "1) Print an exam to LPT1",
    "2) Print an exam to LPT2",
    "3) Output an exam to a file",
    "4) Return to Main Menu",
    "",
};

struct PrinterChoice {
  float option;
  std::string_view portName;
  PrintDestination destination;
};

constexpr std::array<PrinterChoice, 2> kPrinterChoices{{
    {1, "LPT1:BIN", PrintDestination::Lpt1},
    {2, "LPT2:BIN", PrintDestination::Lpt2},
}};

constexpr float kFileChoice = 3;

void drawPrintMenu(Console& console) {
  ScreenSink screen(console);
  clearScreen(console);  // the colours stay as the main menu left them
  moveCursor(console, 10, kMenuColumn);
  for (std::string_view row : kMenuRows) {
    if (!row.empty()) advanceToColumn(screen, kMenuColumn);
    printString(screen, row, Separator::EndOfStatement);
  }
  advanceToColumn(screen, kMenuColumn);
  printString(screen, "Enter your option ", Separator::Semicolon);
}

}  // namespace

std::string examFileName(std::string_view timeText) {
  std::string name = "PQ";
  name.append(timeText.substr(0, 2));
  name.append(timeText.substr(3, 2));
  name.append(timeText.substr(6, 2));
  name.append(".TXT");
  return name;
}

void showPrintMenu(Run& run, std::string_view poolFile) {
  openChannel(run.channels, poolFile, kPoolChannel, ChannelMode::Read);
  drawPrintMenu(run.io.console);
  // Unlike the main menu, the prompt's "? " follows the blank that ends "Enter your option ".
  const float choice = promptNumber(run.io, "");
  ScreenSink screen(run.io.console);
  printString(screen, "", Separator::EndOfStatement);

  for (const PrinterChoice& printer : kPrinterChoices) {
    if (choice != printer.option) continue;
    // The message comes first, so that it is on the screen when a missing port stops the program.
    advanceToColumn(screen, kMenuColumn);
    printString(screen, "Printing Exam. Please wait....", Separator::EndOfStatement);
    openChannel(run.channels, printer.portName, kExamChannel, ChannelMode::Write);
    printExam(run, printer.destination);
  }
  if (choice == kFileChoice) {
    const std::string name = examFileName(timeText(run.clock));
    openChannel(run.channels, name, kExamChannel, ChannelMode::Write);
    advanceToColumn(screen, kMenuColumn);
    printString(screen, "Output File ..." + name, Separator::EndOfStatement);
    printExam(run, PrintDestination::TextFile);
  }

  // Any other number: back to the main menu, which opens its pool afresh.
  closeChannel(run.channels, kPoolChannel);
  closeChannel(run.channels, kExamChannel);
}

}  // namespace pellora
