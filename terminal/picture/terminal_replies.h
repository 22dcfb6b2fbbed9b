#pragma once
// Asking the terminal which pictures it shows, and taking its answers out of the key bytes.

#include <string>
#include <string_view>

#include "terminal/screen/terminal.h"

namespace pellora {

// A kitty graphics query for a one-pixel image (a terminal with the protocol answers "OK"), the
// size of a cell in pixels, then the primary device attributes, which every terminal of the
// VT line answers (4 among its parameters: sixel graphics). Terminals answer in order, so the
// last answer closes the others.
inline constexpr std::string_view kPictureQueries =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b[16t"
    "\x1b[c";

// Reads the answers to kPictureQueries out of the bytes that come from the terminal. Every byte
// that is not part of an answer is a key and is handed on in order.
class TerminalReplies {
 public:
  // Appends to `keys` the key bytes of `bytes`. An answer begun but not ended is held until more
  // bytes come or finish() is called.
  void feed(std::string_view bytes, std::string& keys);
  // Hands on what is held: no answer came after it, so it was typed.
  void finish(std::string& keys);
  // The device attributes have come: every answer is in.
  bool answered() const { return answered_; }
  PictureSupport support() const;

 private:
  void take(std::string_view reply);
  std::string held_;
  bool answered_ = false;
  bool kitty_ = false;
  bool sixel_ = false;
  int cellWidth_ = 0, cellHeight_ = 0;
};

}  // namespace pellora
