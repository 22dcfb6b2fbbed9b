#pragma once
// Asking the terminal which pictures it shows and how large its cells are, and knowing its
// answers among the key bytes whenever they come.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/screen/terminal.h"

namespace pellora {

// The queries, sent together so that they take one round trip: a kitty graphics query for a
// one-pixel image (a terminal with the protocol answers "OK"), the size of a cell in pixels
// (CSI 16 t), the text area in pixels (CSI 14 t), the sixel graphics geometry (XTSMGRAPHICS),
// then the primary device attributes, which every terminal of the VT line answers (4 among its
// parameters: sixel graphics). Terminals answer in order, so the last answer closes the others.
// A terminal that knows none of the first ones passes over them as the escape sequences they
// are; `kitty` false leaves out the kitty query, which a multiplexer would take for a title.
std::string pictureQueries(bool kitty);

// False for a terminal that would show the queries as text (the Linux console prints the kitty
// query) or cannot be drawn on at all (TERM=dumb).
bool mayAskForPictures(const char* term);

// True under tmux or GNU screen (TMUX or STY set, or TERM naming one): an APC string is taken
// there as the pane's title, and stays after the program.
bool underMultiplexer(const char* term, const char* tmux, const char* sty);

// What the bytes at the start of a stream are, as far as the terminal's answers go.
struct ReplyMatch {
  enum Shape { None, Partial, Whole } shape = None;
  std::size_t length = 0;  // of a whole answer
  // A partial answer that a key begins the same way (Esc, "ESC [ 6 ; 5" of Ctrl-Page Down):
  // only silence or the next byte tells them apart. The rest can only be an answer.
  bool couldBeKey = false;
};

// The answers are kitty's "ESC _ G ... ESC \", the device attributes and the sixel geometry
// "CSI ? digits;... c" and "... S", and the pixel sizes "CSI 4 ; h ; w t" and "CSI 6 ; h ; w t".
ReplyMatch matchReply(std::string_view bytes);

// Reads the answers to pictureQueries out of the bytes that come from the terminal while they are
// awaited. Every byte that is not part of an answer is a key and is handed on in order.
class TerminalReplies {
 public:
  // Appends to `keys` the key bytes of `bytes`. An answer begun but not ended is held until more
  // bytes come or finish() is called.
  void feed(std::string_view bytes, std::string& keys);
  // Hands on what is held: the key decoder still knows an answer that ends later.
  void finish(std::string& keys);
  // The device attributes have come: every answer is in.
  bool answered() const { return answered_; }
  // What the answers say, for a terminal of `cells`: the cell size from its own report, else
  // from the text area in pixels or the sixel geometry over the cells (rounded down, so that a
  // picture is never larger than its space).
  PictureSupport support(std::optional<TerminalSize> cells) const;

 private:
  void take(std::string_view reply);
  std::string held_;
  bool answered_ = false;
  bool kitty_ = false;
  bool sixel_ = false;
  PixelSize cell_, area_, sixelGeometry_;
};

}  // namespace pellora
