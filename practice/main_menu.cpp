// The main menu: nine activities, three per licence element, and the way out.

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/elements.h"
#include "ground/print_items.h"
#include "practice/run_state.h"
#include "printing/menu_rows.h"
#include "terminal/keyboard/line_editor.h"
#include "terminal/keyboard/plain_text.h"
#include "terminal/screen/screen.h"

namespace pellora {
namespace {

// The two texts the menu leaves to us; each fits its row.
constexpr std::string_view kMakerNotice = "Free study software for radio amateurs";
constexpr std::string_view kDonationRecipient = "your local amateur radio club";

constexpr std::string_view kTitle = "Pellora Version " PELLORA_VERSION;
constexpr std::string_view kSubtitle =
    "Amateur Radio FCC License Preparation for Elements 2, 3 & 4 ";
constexpr std::string_view kDonationAsk =
    "If you find this program has helped you get an Amateur Radio License,";

std::string donationLine() {
  return std::string("Please donate $2 to:  ").append(kDonationRecipient);
}

constexpr std::int16_t kMenuColumn = 15;

// Each element's options, from its first: in this order.
constexpr RunMode kModes[] = {RunMode::PracticeAll, RunMode::PracticeExam, RunMode::PrintedExam};

// Rows 5 to 20 from the menu column, each element's options as the element table numbers them;
// an empty row is a blank one.
std::vector<std::string> menuRows() {
  std::vector<std::string> rows{"Options", ""};
  for (const Element& element : kElements) {
    if (&element != &kElements[0]) rows.emplace_back();
    const std::string number = std::to_string(element.number);
    const auto option = [&](int k) { return std::to_string(element.practiceOption + k) + ") "; };
    rows.push_back(option(0) + "Practice every element " + number + " question");
    rows.push_back(option(1) + "Take an element " + number + " practice exam");
    rows.push_back(option(2) + "Print an element " + number + " practice exam to Printer or File");
  }
  rows.emplace_back("0) Exit program");
  rows.emplace_back();
  return rows;
}

void drawMainMenu(Console& console) {
  ScreenSink screen(console);
  setColours(console, 14, 1);
  clearScreen(console);
  advanceToColumn(screen, 30);
  printString(screen, kTitle, Separator::EndOfStatement);
  advanceToColumn(screen, 9);
  printString(screen, kSubtitle, Separator::EndOfStatement);
  advanceToColumn(screen, 20);
  printString(screen, kMakerNotice, Separator::EndOfStatement);

  moveCursor(console, 5, 1);
  setColours(console, 15, 1);
  const std::vector<std::string> rows = menuRows();
  writeMenuRows(screen, kMenuColumn, std::vector<std::string_view>(rows.begin(), rows.end()));

  moveCursor(console, 22, 1);
  setColours(console, 14, 1);
  advanceToColumn(screen, 3);
  printString(screen, kDonationAsk, Separator::EndOfStatement);
  advanceToColumn(screen, 3);
  printString(screen, donationLine(), Separator::EndOfStatement);
}

// The same texts as lines, the prompt's last: it is where the answer is typed.
void sayMainMenu(ConsoleIo& io) {
  sayLine(io, "");
  for (const std::string_view line : {kTitle, kSubtitle, kMakerNotice}) sayLine(io, line);
  for (const std::string& row : menuRows()) {
    if (!row.empty()) sayLine(io, row);
  }
  sayLine(io, kDonationAsk);
  sayLine(io, donationLine());
}

float readChoice(ConsoleIo& io) {
  if (io.plain) {
    sayMainMenu(io);
    return promptNumber(io, "", kOptionPrompt);
  }
  drawMainMenu(io.console);
  moveCursor(io.console, 20, 32);
  return promptNumber(io, "");
}

}  // namespace

std::optional<Activity> showMainMenu(Run& run) {
  const float choice = readChoice(run.io);
  for (const Element& element : kElements) {
    for (int k = 0; k < static_cast<int>(std::size(kModes)); ++k) {
      if (choice == static_cast<float>(element.practiceOption + k)) {
        return Activity{kModes[k], element.poolFile, element.number};
      }
    }
  }
  clearScreen(run.io.console);
  return std::nullopt;
}

}  // namespace pellora
