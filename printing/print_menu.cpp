// The print menu: where the printed exam goes, or back to the main menu.

#include <array>
#include <string>
#include <string_view>

#include "devices/io/channels.h"
#include "devices/io/clock.h"
#include "ground/print_items.h"
#include "printing/menu_rows.h"
#include "printing/printing.h"
#include "terminal/keyboard/line_editor.h"
#include "terminal/keyboard/plain_text.h"
#include "terminal/screen/screen.h"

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
  writeMenuRows(screen, kMenuColumn, kMenuRows);
}

float readChoice(ConsoleIo& io) {
  if (!io.plain) {
    drawPrintMenu(io.console);
    // Unlike the main menu, the prompt's "? " follows the blank that ends "Enter your option ".
    return promptNumber(io, "");
  }
  sayLine(io, "");
  for (const std::string_view row : kMenuRows) {
    if (!row.empty()) sayLine(io, row);
  }
  return promptNumber(io, "", kOptionPrompt);
}

// A message of the print road, on the screen at the menu column.
void showMessage(ConsoleIo& io, PrintSink& screen, std::string_view message) {
  if (io.plain) {
    sayLine(io, message);
    return;
  }
  advanceToColumn(screen, kMenuColumn);
  printString(screen, message, Separator::EndOfStatement);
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

std::string examJobTitle(int element) {
  return "Pellora element " + std::to_string(element) + " exam";
}

PrintOutcome showPrintMenu(const PrintTools& tools, std::string_view poolFile, int element) {
  openChannel(tools.channels, poolFile, kPoolChannel, ChannelMode::Read);
  const float choice = readChoice(tools.io);
  ScreenSink screen(tools.io.console);
  writeEmptyLine(screen);

  for (const PrinterChoice& printer : kPrinterChoices) {
    if (choice != printer.option) continue;
    // The message comes first, so that it is on the screen when a missing port stops the program.
    showMessage(tools.io, screen, "Printing Exam. Please wait....");
    tools.channels.jobTitle = examJobTitle(element);
    openChannel(tools.channels, printer.portName, kExamChannel, ChannelMode::Write);
    printExam(tools.channels, tools.random, printer.destination, poolFile, tools.answerOrder);
    return PrintOutcome::Printed;
  }
  if (choice == kFileChoice) {
    const std::string name = examFileName(timeText(tools.clock));
    openChannel(tools.channels, name, kExamChannel, ChannelMode::Write);
    showMessage(tools.io, screen, "Output File ..." + name);
    printExam(tools.channels, tools.random, PrintDestination::TextFile, poolFile,
              tools.answerOrder);
    return PrintOutcome::Printed;
  }

  // Any other number: back to the main menu, which opens its pool afresh.
  closeChannel(tools.channels, kPoolChannel);
  closeChannel(tools.channels, kExamChannel);
  return PrintOutcome::BackToMainMenu;
}

}  // namespace pellora
