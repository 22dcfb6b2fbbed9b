#pragma once
// The keyboard line editor and the three prompts built on it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/keyboard/console_io.h"

namespace pellora {

inline constexpr std::size_t kMaxLineBytes = 255;

struct ScreenPlace {
  int row = 1, column = 1;
  friend bool operator==(ScreenPlace, ScreenPlace) = default;
};

// The state of one line being typed, fresh for every line.
struct LineEditor {
  std::string buffer;
  std::size_t position = 0;  // 0 = before the first byte
  bool insertMode = false;
  int startRow = 1, startColumn = 1;  // where the line is drawn from
  // Where each byte of the buffer stands on the screen. Wrapping and scrolling decide it, so it
  // is recorded as the bytes are drawn rather than computed.
  std::vector<ScreenPlace> places;
};

enum class EditResult { Continue, Done, Break };

// Begins a line at the cursor (taking a pending wrap first).
LineEditor startLine(Console& console);
// Handles one key: updates the buffer and redraws the line on the screen.
EditResult feedKey(LineEditor& editor, Console& console, Key key, bool lineFeedIsEnter = false);

// Reads one line through the editor. On a break writes "*Break*" and throws KeyboardBreak.
std::string readKeyboardLine(ConsoleIo& io);

// `lead` is the text before the prompt on its line, which a screen shows already; plain text
// says it with the prompt ("Enter your option? ").
float promptNumber(ConsoleIo& io, std::string_view prompt, std::string_view lead = {});
// What Enter on a line of nothing but blanks is to the string prompt: an empty string, or (for
// an answer) nothing at all: the bell sounds and the line is typed again on the same row.
enum class BlankLine { Accepted, AsksAgain };
std::string promptString(ConsoleIo& io, std::string_view prompt,
                         BlankLine blank = BlankLine::Accepted);
std::string promptLine(ConsoleIo& io, std::string_view prompt, bool stayOnLine,
                       std::string_view lead = {});

}  // namespace pellora
