#include "printing/menu_rows.h"

namespace pellora {

void writeMenuRows(PrintSink& screen, std::int16_t column, std::span<const std::string_view> rows) {
  for (std::string_view row : rows) {
    if (!row.empty()) advanceToColumn(screen, column);
    printString(screen, row, Separator::EndOfStatement);
  }
  advanceToColumn(screen, column);
  printString(screen, kOptionPrompt, Separator::Semicolon);
}

}  // namespace pellora
