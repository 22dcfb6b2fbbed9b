// The main menu: nine activities, three per licence element, and the way out.

#include <array>
#include <cstdint>
#include <string_view>

#include "console/keyboard/line_editor.h"
#include "console/screen/print_items.h"
#include "console/screen/screen.h"
#include "practice/run_state.h"
#include "printing/menu_rows.h"
#include "printing/printing.h"

namespace pellora {
namespace {

// The two texts the menu leaves to us; each fits its row.
constexpr std::string_view kMakerNotice = "Free study software for radio amateurs";
constexpr std::string_view kDonationRecipient = "your local amateur radio club";

constexpr std::int16_t kMenuColumn = 15;

struct ElementOption {
  float option;
  std::string_view poolFile;
  RunMode mode;
};

constexpr std::array<ElementOption, 9> kOptions{{
    {1, "tech.txt", RunMode::PracticeAll},
    {2, "tech.txt", RunMode::PracticeExam},
    {3, "tech.txt", RunMode::PrintedExam},
    {4, "GENERAL.txt", RunMode::PracticeAll},
    {5, "GENERAL.txt", RunMode::PracticeExam},
    {6, "GENERAL.txt", RunMode::PrintedExam},
    {7, "extra.txt", RunMode::PracticeAll},
    {8, "extra.txt", RunMode::PracticeExam},
    {9, "extra.txt", RunMode::PrintedExam},
}};

// Rows 5 to 20 from the menu column; an empty entry is a blank row.
constexpr std::array<std::string_view, 15> kMenuRows{
    "Options",
    "",
    "1) Practice every element 2 question",
    "2) Take an element 2 practice exam",
    "3) Print an element 2 practice exam to Printer or File",
    "",
    "4) Practice every element 3 question",
    "5) Take an element 3 practice exam",
    "6) Print an element 3 practice exam to Printer or File",
    "",
    "7) Practice every element 4 question",
    "8) Take an element 4 practice exam",
    "9) Print an element 4 practice exam to Printer or File",
    "0) Exit program",
    "",
};

void drawMainMenu(Console& console) {
  ScreenSink screen(console);
  setColours(console, 14, 1);
  clearScreen(console);
  advanceToColumn(screen, 30);
  printString(screen, "Pellora Version 2.3", Separator::EndOfStatement);
  advanceToColumn(screen, 9);
  printString(screen, "Amateur Radio FCC License Preparation for Elements 2, 3 & 4 ",
              Separator::EndOfStatement);
  advanceToColumn(screen, 20);
  printString(screen, kMakerNotice, Separator::EndOfStatement);

  moveCursor(console, 5, 1);
  setColours(console, 15, 1);
  writeMenuRows(screen, kMenuColumn, kMenuRows);

  moveCursor(console, 22, 1);
  setColours(console, 14, 1);
  advanceToColumn(screen, 3);
  printString(screen, "If you find this program has helped you get an Amateur Radio License,",
              Separator::EndOfStatement);
  advanceToColumn(screen, 3);
  printString(screen, std::string("Please donate $2 to:  ").append(kDonationRecipient),
              Separator::EndOfStatement);
}

}  // namespace

void showMainMenu(Run& run) {
  // The print menu's way back is the only return to this menu: draw it again each time.
  for (;;) {
    drawMainMenu(run.io.console);
    moveCursor(run.io.console, 20, 32);
    const float choice = promptNumber(run.io, "");
    const ElementOption* chosen = nullptr;
    for (const ElementOption& option : kOptions) {
      if (choice == option.option) chosen = &option;
    }
    if (chosen == nullptr) {
      clearScreen(run.io.console);
      throw ProgramEnd{};
    }
    if (chosen->mode != RunMode::PrintedExam) startRun(run, chosen->poolFile, chosen->mode);
    showPrintMenu({run.io, run.channels, run.random, run.clock}, chosen->poolFile);
  }
}

}  // namespace pellora
