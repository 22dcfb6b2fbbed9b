#pragma once
// Shows the Console grid on a VT/ANSI terminal by sending only what changed. It draws frames
// only: the terminal session sets the terminal's modes up and gives them back (terminal.h).

#include <optional>
#include <string>

#include "charset/glyphs.h"
#include "terminal/screen/screen.h"

namespace pellora {

class Renderer {
 public:
  explicit Renderer(const GlyphTable& glyphs = GlyphTable::utf8()) : glyphs_(glyphs) {}

  // What a clear of the screen does to the terminal beyond its 80 x 25 cells: it is cleared
  // too, or kept (a picture there stays for the next screen).
  enum class Beyond { Cleared, Kept };
  // Everything the terminal needs to show `console` as it is now, given what was sent before.
  // Empty when nothing changed. After invalidate() the whole terminal is cleared all the same.
  std::string update(const Console& console, Beyond beyond = Beyond::Cleared);
  // The last update: as update, and the cursor left where the console's cursor stands, so that
  // what comes after the program continues there.
  std::string finalUpdate(const Console& console, Beyond beyond = Beyond::Cleared);
  // Forget what the terminal shows (after a resize): the next update redraws every cell.
  void invalidate();

 private:
  void clearAll(std::string& out, std::uint8_t attr);
  void clearScreenOnly(std::string& out, std::uint8_t attr);
  void scrollRegion(std::string& out, const Console& console, long count);
  void drawChanges(std::string& out, const Console& console);
  void updateCursor(std::string& out, const Console& console);
  void moveTo(std::string& out, int row, int column);
  std::optional<std::size_t> cellsAgainLength(int row, int from, int to, std::size_t below) const;
  void setAttribute(std::string& out, std::uint8_t attr);
  void sendCell(std::string& out, int row, int column, Cell cell);

  const GlyphTable& glyphs_;
  Grid shown_{};  // what the terminal shows
  bool valid_ = false;
  long bells_ = 0, scrolls_ = 0, clears_ = 0;
  int attr_ = -1;               // attribute last sent, -1 unknown
  int row_ = -1, column_ = -1;  // terminal cursor, -1 unknown
  int cursorVisible_ = 0;       // 1 shown, -1 unknown; the session's start hides it
  int cursorShape_ = -1;        // the shape parameter last sent, -1 unknown
};

}  // namespace pellora
