// The keyboard line editor and the number, string and line prompts built on it.
//
// The editor echoes on the Console grid through the ordinary screen character output, so the
// typed line wraps and scrolls like any other output. It records where each byte landed, which
// keeps later redraws exact even after the screen scrolled under the line.

#include "terminal/keyboard/line_editor.h"

#include <array>
#include <optional>
#include <utility>

#include "terminal/keyboard/plain_text.h"
#include "terminal/keyboard/typed_values.h"

namespace pellora {
namespace {

constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kBlank = ' ';
constexpr std::size_t kTabStop = 8;

enum class EditAction {
  Type,  // the key's byte goes into the line
  Enter,
  Backspace,
  Delete,
  Left,
  Right,
  Home,
  End,
  WordLeft,
  WordRight,
  EraseToEnd,
  EraseLine,
  ToggleInsert,
  Tab,
  LineFeed,  // Enter for piped input, otherwise nothing
  Ignore,
  Break,
  Bell,
};

struct NamedBinding {
  KeyName name;
  EditAction action;
};

constexpr std::array<NamedBinding, 18> kNamedBindings{{
    {KeyName::Enter, EditAction::Enter},
    {KeyName::Backspace, EditAction::Backspace},
    {KeyName::Delete, EditAction::Delete},
    {KeyName::Insert, EditAction::ToggleInsert},
    {KeyName::Left, EditAction::Left},
    {KeyName::Right, EditAction::Right},
    {KeyName::Home, EditAction::Home},
    {KeyName::End, EditAction::End},
    {KeyName::CtrlLeft, EditAction::WordLeft},
    {KeyName::CtrlRight, EditAction::WordRight},
    {KeyName::CtrlEnd, EditAction::EraseToEnd},
    {KeyName::Escape, EditAction::EraseLine},
    {KeyName::Function, EditAction::Ignore},
    {KeyName::Up, EditAction::Bell},
    {KeyName::Down, EditAction::Bell},
    {KeyName::PageUp, EditAction::Bell},
    {KeyName::PageDown, EditAction::Bell},
    {KeyName::Unknown, EditAction::Bell},
}};

// Control codes 0-31 as the decoder hands them over, Ctrl-@ to Ctrl-_.
constexpr std::array<EditAction, 32> kControlBindings{{
    EditAction::Bell,          // 0 Ctrl-@
    EditAction::Type,          // 1 Ctrl-A
    EditAction::WordLeft,      // 2 Ctrl-B
    EditAction::Break,         // 3 Ctrl-C
    EditAction::Type,          // 4 Ctrl-D
    EditAction::EraseToEnd,    // 5 Ctrl-E
    EditAction::WordRight,     // 6 Ctrl-F
    EditAction::Bell,          // 7 Ctrl-G
    EditAction::Backspace,     // 8 Ctrl-H
    EditAction::Tab,           // 9 Ctrl-I
    EditAction::LineFeed,      // 10 Ctrl-J
    EditAction::Home,          // 11 Ctrl-K
    EditAction::Bell,          // 12 Ctrl-L
    EditAction::Enter,         // 13 Ctrl-M
    EditAction::End,           // 14 Ctrl-N
    EditAction::Type,          // 15 Ctrl-O
    EditAction::Type,          // 16 Ctrl-P
    EditAction::Type,          // 17 Ctrl-Q
    EditAction::ToggleInsert,  // 18 Ctrl-R
    EditAction::Type,          // 19 Ctrl-S
    EditAction::Bell,          // 20 Ctrl-T: no function-key labels to show
    EditAction::EraseLine,     // 21 Ctrl-U
    EditAction::Type,          // 22 Ctrl-V
    EditAction::Type,          // 23 Ctrl-W
    EditAction::Type,          // 24 Ctrl-X
    EditAction::Type,          // 25 Ctrl-Y
    EditAction::Type,          // 26 Ctrl-Z
    EditAction::EraseLine,     // 27 Esc
    EditAction::Right,         // 28 Ctrl-Backslash
    EditAction::Left,          // 29 Ctrl-]
    EditAction::Bell,          // 30 Ctrl-^
    EditAction::Bell,          // 31 Ctrl-_
}};

EditAction actionFor(Key key) {
  if (key.name == KeyName::Character) {
    return key.code < kControlBindings.size() ? kControlBindings[key.code] : EditAction::Type;
  }
  for (const NamedBinding& binding : kNamedBindings) {
    if (binding.name == key.name) return binding.action;
  }
  return EditAction::Bell;
}

bool isWordByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

void setCursor(Console& console, ScreenPlace place) {
  console.cursorRow = place.row;
  console.cursorColumn = place.column;
}

// Where the cursor stands before byte `index`; past the last byte, the cell after it (column 81
// when the last byte filled column 80: the next byte wraps).
ScreenPlace placeOf(const LineEditor& editor, std::size_t index) {
  if (index < editor.places.size()) return editor.places[index];
  if (editor.places.empty()) return {editor.startRow, editor.startColumn};
  const ScreenPlace last = editor.places.back();
  return {last.row, last.column + 1};
}

// The screen moved rows 1-24 up under the line.
void followScroll(LineEditor& editor, long rows) {
  const auto shift = [rows](int& row) {
    if (row <= kScrollingRows) row -= static_cast<int>(rows);
  };
  for (ScreenPlace& place : editor.places) shift(place.row);
  shift(editor.startRow);
}

// Draws byte `index` of the buffer. A byte already on the screen is redrawn in its cell; a new
// one follows the last, wrapping and scrolling as output does.
void drawByte(LineEditor& editor, Console& console, std::size_t index) {
  const auto code = static_cast<std::uint8_t>(editor.buffer[index]);
  if (index < editor.places.size()) {
    setCursor(console, editor.places[index]);
    writeScreenByte(console, code);
    return;
  }
  setCursor(console, placeOf(editor, index));
  const long scrollsBefore = console.scrolls;
  writeScreenByte(console, code);
  if (console.scrolls != scrollsBefore) followScroll(editor, console.scrolls - scrollsBefore);
  editor.places.push_back({console.cursorRow, console.cursorColumn - 1});
}

// Redraws the line from byte `from` after a change, blanks the cells the line no longer uses and
// puts the cursor at the editing position.
void redraw(LineEditor& editor, Console& console, std::size_t from) {
  for (std::size_t i = from; i < editor.buffer.size(); ++i) drawByte(editor, console, i);
  for (std::size_t i = editor.buffer.size(); i < editor.places.size(); ++i) {
    setCursor(console, editor.places[i]);
    writeScreenByte(console, kBlank);
  }
  if (editor.places.size() > editor.buffer.size()) editor.places.resize(editor.buffer.size());
  setCursor(console, placeOf(editor, editor.position));
}

void bell(Console& console) {
  writeScreenByte(console, kBell);
}

// Types one byte at the editing position; false when the line is full (the bell has sounded).
bool typeByte(LineEditor& editor, Console& console, std::uint8_t code) {
  const std::size_t at = editor.position;
  if (at < editor.buffer.size() && !editor.insertMode) {
    editor.buffer[at] = static_cast<char>(code);
  } else if (editor.buffer.size() >= kMaxLineBytes) {
    bell(console);
    return false;
  } else {
    editor.buffer.insert(editor.buffer.begin() + static_cast<std::ptrdiff_t>(at),
                         static_cast<char>(code));
  }
  ++editor.position;
  // Overwriting changes one cell; an insertion moves everything after it.
  redraw(editor, console, at);
  return true;
}

void erase(LineEditor& editor, Console& console, std::size_t from, std::size_t count) {
  if (count == 0) return;
  editor.buffer.erase(from, count);
  redraw(editor, console, from);
}

std::size_t previousWordStart(const std::string& buffer, std::size_t position) {
  while (position > 0 && !isWordByte(buffer[position - 1])) --position;
  while (position > 0 && isWordByte(buffer[position - 1])) --position;
  return position;
}

std::size_t nextWordStart(const std::string& buffer, std::size_t position) {
  while (position < buffer.size() && isWordByte(buffer[position])) ++position;
  while (position < buffer.size() && !isWordByte(buffer[position])) ++position;
  return position;
}

void moveTo(LineEditor& editor, Console& console, std::size_t position) {
  editor.position = position;
  setCursor(console, placeOf(editor, position));
}

void writeText(Console& console, std::string_view text) {
  ScreenSink(console).writeBytes(text);
}

// "*Break*" at the end of the typed text; in plain text on a line of its own.
void writeBreak(LineEditor& editor, ConsoleIo& io) {
  moveTo(editor, io.console, editor.buffer.size());
  writeText(io.console, "*Break*");
  io.console.insertCursor = false;
  if (io.plain) sayLine(io, "*Break*");
}

}  // namespace

LineEditor startLine(Console& console) {
  if (console.cursorColumn > kScreenColumns) {
    // A pending wrap is taken first, and the cell the line starts in is cleared.
    screenLineEnd(console);
    writeScreenByte(console, kBlank);
    console.cursorColumn = 1;
  }
  console.insertCursor = false;
  LineEditor editor;
  editor.startRow = console.cursorRow;
  editor.startColumn = console.cursorColumn;
  return editor;
}

EditResult feedKey(LineEditor& editor, Console& console, Key key, bool lineFeedIsEnter) {
  const std::size_t size = editor.buffer.size();
  switch (actionFor(key)) {
    case EditAction::Type:
      typeByte(editor, console, key.code);
      break;
    case EditAction::LineFeed:
      if (lineFeedIsEnter) return EditResult::Done;
      break;
    case EditAction::Enter:
      return EditResult::Done;
    case EditAction::Backspace:
      if (editor.position > 0) {
        --editor.position;
        erase(editor, console, editor.position, 1);
      } else {
        erase(editor, console, 0, size > 0 ? 1 : 0);  // at the start: the byte under the cursor
      }
      break;
    case EditAction::Delete:
      erase(editor, console, editor.position, editor.position < size ? 1 : 0);
      break;
    case EditAction::Left:
      moveTo(editor, console, editor.position > 0 ? editor.position - 1 : 0);
      break;
    case EditAction::Right:
      if (editor.position < size) {
        moveTo(editor, console, editor.position + 1);
      } else {
        typeByte(editor, console, kBlank);
      }
      break;
    case EditAction::Home:
      moveTo(editor, console, 0);
      break;
    case EditAction::End:
      moveTo(editor, console, size);
      break;
    case EditAction::WordLeft:
      moveTo(editor, console, previousWordStart(editor.buffer, editor.position));
      break;
    case EditAction::WordRight:
      moveTo(editor, console, nextWordStart(editor.buffer, editor.position));
      break;
    case EditAction::EraseToEnd:
      erase(editor, console, editor.position, size - editor.position);
      break;
    case EditAction::EraseLine:
      editor.position = 0;
      erase(editor, console, 0, size);
      moveTo(editor, console, 0);
      break;
    case EditAction::ToggleInsert:
      editor.insertMode = !editor.insertMode;
      console.insertCursor = editor.insertMode;
      break;
    case EditAction::Tab:
      for (std::size_t n = kTabStop - editor.position % kTabStop; n > 0; --n) {
        if (!typeByte(editor, console, kBlank)) break;
      }
      break;
    case EditAction::Ignore:
      break;
    case EditAction::Break:
      return EditResult::Break;
    case EditAction::Bell:
      bell(console);
      break;
  }
  return EditResult::Continue;
}

namespace {

bool onlyBlanks(const std::string& line) {
  return line.find_first_not_of(" \t") == std::string::npos;
}

// With `blankAsksAgain`, Enter on a line of nothing but blanks sounds the bell, clears them and
// the line is typed again from the same place; in plain text `plainPrompt` is said again.
std::string readLine(ConsoleIo& io, bool blankAsksAgain, std::string_view plainPrompt = {}) {
  LineEditor editor = startLine(io.console);
  const bool lineFeedIsEnter = io.terminal.lineFeedIsEnter();
  for (;;) {
    Key key;
    try {
      key = readKey(io);
    } catch (const KeyboardBreak&) {
      // The input closed or a signal asked to end: shown as a break at the keyboard.
      writeBreak(editor, io);
      throw;
    }
    const bool lineFeed = key == Key{KeyName::Character, 10};
    if (std::exchange(io.skipLineFeed, false) && lineFeed && lineFeedIsEnter) continue;
    switch (feedKey(editor, io.console, key, lineFeedIsEnter)) {
      case EditResult::Continue:
        break;
      case EditResult::Done:
        io.skipLineFeed = !lineFeed;
        if (io.plain) sayTyped(io, editor.buffer);
        if (blankAsksAgain && onlyBlanks(editor.buffer)) {
          bell(io.console);
          editor.position = 0;
          erase(editor, io.console, 0, editor.buffer.size());
          moveTo(editor, io.console, 0);
          if (io.plain) {
            sayBell(io);
            sayPrompt(io, plainPrompt);
          }
          break;
        }
        io.console.insertCursor = false;
        return editor.buffer;
      case EditResult::Break:
        writeBreak(editor, io);
        throw KeyboardBreak{0};
    }
  }
}

// What a prompt says in plain text: the text before it on its line (on the screen already
// written there), its own text, and "? " for the number and string prompts.
std::string plainPromptOf(std::string_view lead, std::string_view prompt, bool asks) {
  std::string said(lead);
  said += prompt;
  said.erase(said.find_last_not_of(' ') + 1);
  if (asks) said += '?';
  if (!said.empty()) said += ' ';
  return said;
}

}  // namespace

std::string readKeyboardLine(ConsoleIo& io) {
  return readLine(io, false);
}

namespace {

// The number and string prompts: the prompt text and "? ", a line, and "Redo from start" until
// `read` takes the line. `read` gives the value, or nothing and perhaps the error to show first.
template <typename Read>
auto askUntilRead(ConsoleIo& io, std::string_view prompt, std::string_view lead, Read read,
                  bool blankAsksAgain = false) {
  Console& console = io.console;
  const std::string plainPrompt = plainPromptOf(lead, prompt, true);
  for (;;) {
    if (io.plain) {
      sayPrompt(io, plainPrompt);
    } else {
      writeText(console, prompt);
      writeText(console, "? ");
    }
    const std::string line = readLine(io, blankAsksAgain, plainPrompt);
    screenLineEnd(console);
    std::optional<ErrorKind> error;
    if (auto value = read(line, error)) return *value;
    if (error) {
      screenLineEnd(console);
      writeText(console, errorInfo(*error).message);
      if (io.plain) sayLine(io, errorInfo(*error).message);
    }
    screenLineEnd(console);
    writeText(console, "Redo from start");
    screenLineEnd(console);
    if (io.plain) sayLine(io, "Redo from start");
  }
}

}  // namespace

float promptNumber(ConsoleIo& io, std::string_view prompt, std::string_view lead) {
  return askUntilRead(
      io, prompt, lead, [](const std::string& line, std::optional<ErrorKind>& error) {
        const TypedNumber number = readTypedNumber(line);
        if (number.status == TypedNumber::Status::Error) error = number.error;
        return number.status == TypedNumber::Status::Ok ? std::optional(number.value)
                                                        : std::nullopt;
      });
}

std::string promptString(ConsoleIo& io, std::string_view prompt, BlankLine blank) {
  return askUntilRead(
      io, prompt, {},
      [](const std::string& line, std::optional<ErrorKind>&) { return readTypedString(line); },
      blank == BlankLine::AsksAgain);
}

std::string promptLine(ConsoleIo& io, std::string_view prompt, bool stayOnLine,
                       std::string_view lead) {
  std::string line;
  if (io.plain) {
    const std::string plainPrompt = plainPromptOf(lead, prompt, false);
    sayPrompt(io, plainPrompt);
    line = readLine(io, false, plainPrompt);
  } else {
    writeText(io.console, prompt);
    line = readKeyboardLine(io);
  }
  if (!stayOnLine) screenLineEnd(io.console);
  return line;
}

}  // namespace pellora
