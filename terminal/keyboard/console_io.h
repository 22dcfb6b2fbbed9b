#pragma once
// The screen and the keyboard together: what prompts and the error stop work on.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "terminal/keyboard/keys.h"
#include "terminal/picture/picture_layer.h"
#include "terminal/screen/renderer.h"
#include "terminal/screen/screen.h"
#include "terminal/screen/terminal.h"

namespace pellora {

// How long input must stay quiet after an Esc before it counts as the Esc key.
inline constexpr std::chrono::milliseconds kEscapeTimeout{50};
// How long the rest of a terminal's answer begun is awaited; a slow link can split one.
inline constexpr std::chrono::milliseconds kReplyTimeout{1000};

// How the program shows itself: the 80 x 25 screen, or lines of text (for a screen reader, a
// braille display, a terminal without cursor addressing), chosen at the start.
enum class Presentation { Screen, PlainText };

struct ConsoleIo {
  explicit ConsoleIo(Terminal& device, Presentation shown = Presentation::Screen)
      : terminal(device), renderer(device.glyphs()), plain(shown == Presentation::PlainText) {
    if (plain) plainGlyphs = GlyphTable::plainText(device.glyphs());
  }
  Console console;
  Terminal& terminal;
  Renderer renderer;
  KeyDecoder decoder;
  std::vector<Key> pendingKeys;
  // Piped input: the line feed of a CR LF pair whose CR already ended a line is not a second one.
  bool skipLineFeed = false;
  // The terminal is smaller than the screen: a notice of the sizes stands in its place.
  bool screenHidden = false;
  // When the last key wait ended; the terminal showed the console as it is until then.
  std::chrono::steady_clock::time_point keyWaitEnd{};
  // The picture the screen now shown asks for (a question's figure), and what the terminal
  // shows of it outside the screen.
  std::optional<PictureRequest> picture;
  PictureLayer pictures;
  // Plain text: the screens say their texts as lines (plain_text.h); the grid is kept, for the
  // line editor, but never shown.
  bool plain = false;
  std::optional<GlyphTable> plainGlyphs;
  std::string plainOut;        // said and not yet sent: it goes at the next wait, as a frame does
  bool plainLineOpen = false;  // a prompt was said and its line not yet ended
  std::string plainPrompt;     // the last prompt said, as sent
};

// Sends what changed on the screen to the terminal, in one write.
void flushScreen(ConsoleIo& io);
// The last flush of the program: the cursor is left where the console's cursor stands.
void finishScreen(ConsoleIo& io);
// Whether Ctrl-C was typed, among the keys not yet taken or those typed since: asked by the waits
// that are not key waits (a lock, a printer). The other keys stay for the next key wait.
bool breakKeyTyped(ConsoleIo& io);

// Flushes, shows the cursor, waits for the next key, hides the cursor. Throws KeyboardBreak when
// the input is closed or a signal asks the program to end. While the terminal is too small for
// the screen, keys are held until it is large enough again, but for Ctrl-C.
Key readKey(ConsoleIo& io);

}  // namespace pellora
