#pragma once
// Shows the Console grid on a VT/ANSI terminal by sending only what changed.

#include <string>

#include "console/screen.h"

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
  Grid shown_{};
  bool valid_ = false;
  long bells_ = 0, scrolls_ = 0, clears_ = 0;
  int attr_ = -1;  // attribute last sent, -1 unknown
  int row_ = -1, column_ = -1;  // terminal cursor, -1 unknown
  int cursorMode_ = -1;  // last cursor visibility/shape sent
};

}  // namespace pellora
