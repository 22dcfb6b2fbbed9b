#include "terminal/keyboard/plain_text.h"

#include "ground/characters.h"

namespace pellora {
namespace {

void endOpenLine(ConsoleIo& io) {
  if (io.plainLineOpen) io.plainOut += '\n';
  io.plainLineOpen = false;
}

}  // namespace

std::string plainTextOf(const ConsoleIo& io, std::string_view text) {
  const GlyphTable& glyphs = io.plainGlyphs ? *io.plainGlyphs : io.terminal.glyphs();
  std::string out;
  out.reserve(text.size());
  for (const char byte : text) out += glyphs[static_cast<std::uint8_t>(byte)];
  return out;
}

void sayLine(ConsoleIo& io, std::string_view text) {
  endOpenLine(io);
  io.plainOut += plainTextOf(io, withoutBlanksAround(text));
  io.plainOut += '\n';
}

void sayPrompt(ConsoleIo& io, std::string_view prompt) {
  endOpenLine(io);
  io.plainPrompt = plainTextOf(io, prompt);
  io.plainOut += io.plainPrompt;
  io.plainLineOpen = true;
}

void sayTyped(ConsoleIo& io, std::string_view typed) {
  if (!io.terminal.echoesLines()) {
    io.plainOut += plainTextOf(io, typed);
    io.plainOut += '\n';
  }
  io.plainLineOpen = false;
}

void sayPromptAgain(ConsoleIo& io) {
  if (!io.plainLineOpen) return;
  // A terminal has its cursor at the start of a line after the shell's; a transcript has the
  // prompt's line still open.
  if (!io.terminal.echoesLines()) io.plainOut += '\n';
  io.plainOut += io.plainPrompt;
}

void sayBell(ConsoleIo& io) {
  io.plainOut += '\a';
}

}  // namespace pellora
