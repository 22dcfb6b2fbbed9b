#pragma once
// Shows the Console grid on a VT/ANSI terminal by sending only what changed.

#include <optional>
#include <string>

#include "console/screen/screen.h"

namespace pellora {

class Renderer {
 public:
  // Sequences that put the terminal into the state the renderer assumes (autowrap off, cursor
  // hidden) and the ones that give the terminal back (colours, scroll region, cursor, autowrap).
  static std::string startSequence();
  std::string stopSequence(const Console& console) const;

  // Everything the terminal needs to show `console` as it is now, given what was sent before.
  // Empty when nothing changed.
  std::string update(const Console& console);
  // Forget what the terminal shows (after a resize): the next update redraws every cell.
  void invalidate();

 private:
  void clearAll(std::string& out, std::uint8_t attr);
  void scrollRegion(std::string& out, const Console& console, long count);
  void drawChanges(std::string& out, const Console& console);
  void updateCursor(std::string& out, const Console& console);
  void moveTo(std::string& out, int row, int column);
  std::optional<std::string> cellsAgain(int row, int from, int to) const;
  void setAttribute(std::string& out, std::uint8_t attr);
  void sendCell(std::string& out, int row, int column, Cell cell);

  Grid shown_{};  // what the terminal shows
  bool valid_ = false;
  long bells_ = 0, scrolls_ = 0, clears_ = 0;
  int attr_ = -1;               // attribute last sent, -1 unknown
  int row_ = -1, column_ = -1;  // terminal cursor, -1 unknown
  int cursorVisible_ = 0;       // 1 shown, -1 unknown; the start sequence hides it
  int cursorShape_ = -1;        // the shape parameter last sent, -1 unknown
};

}  // namespace pellora
