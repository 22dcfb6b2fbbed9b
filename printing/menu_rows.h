#pragma once
// The option rows of a menu and its option line, as the main menu and the print menu write them.

#include <cstdint>
#include <span>
#include <string_view>

#include "ground/print_items.h"

namespace pellora {

// The text before a menu's prompt.
inline constexpr std::string_view kOptionPrompt = "Enter your option ";

// From the cursor's row: each row at `column` (an empty entry is a blank row), then "Enter your
// option " at `column`, with the line left open for the prompt.
void writeMenuRows(PrintSink& screen, std::int16_t column, std::span<const std::string_view> rows);

}  // namespace pellora
