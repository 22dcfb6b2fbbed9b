#pragma once
// Plain text: what the screens say as lines of text, for a screen reader, a braille display or
// a terminal without cursor addressing. Nothing but printable text, line feeds and the bell is
// sent: no cursor move, no colour, no clear.

#include <string>
#include <string_view>

#include "terminal/keyboard/console_io.h"

namespace pellora {

// `text` (code page 437: a pool's, a program's) in the terminal's character set, each code a
// letter or a sign: no control byte passes.
std::string plainTextOf(const ConsoleIo& io, std::string_view text);
// Says `text` as one line, without the blanks around it; a prompt's line still open is ended
// first.
void sayLine(ConsoleIo& io, std::string_view text);
// Says a prompt; its line stays open for what is typed.
void sayPrompt(ConsoleIo& io, std::string_view prompt);
// After a line was typed at a prompt: the line's end, and the line itself where the terminal
// did not show it (keys from a pipe, text going to a file).
void sayTyped(ConsoleIo& io, std::string_view typed);
void sayBell(ConsoleIo& io);
// The prompt still waiting for its line, once more (after the shell had the terminal).
void sayPromptAgain(ConsoleIo& io);

}  // namespace pellora
