#pragma once
// The picture shown beside or below the 80 x 25 screen: drawn after the screen's frame, kept
// while the screens that follow ask for the same figure, taken away when one does not, and
// drawn again when the terminal's own clearing or scrolling has touched it. Where a picture
// cannot be shown, a line in the same space names the figure and its file.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "terminal/picture/picture_file.h"
#include "terminal/picture/picture_place.h"
#include "terminal/screen/screen.h"
#include "terminal/screen/terminal.h"

namespace pellora {

// A picture for the screen as it is now: it goes when the screen is cleared again, unless the
// next screen asks for the same file.
struct PictureRequest {
  std::filesystem::path file;
  long clears = 0;       // the console's clear count when the picture was asked for
  std::string figure{};  // its name, "T-1", for the line that names it
};

// How a picture is drawn on this terminal, or that it is not.
enum class PictureWay { None, Kitty, Sixel, TextArt };

// Kitty or sixel when the terminal said so, text art on a terminal larger than the screen when
// the program was built with libchafa, otherwise none.
PictureWay pictureWay(const PictureSupport& support, const std::optional<TerminalSize>& size);

// The cell size a picture is fitted to: the terminal's word, or where it gave none the smallest
// cell in common use (xterm's default font), so that the picture is never larger than its space.
PixelSize cellForPictures(const PictureSupport& support);

// A picture drawn `way` as large as the roomiest of `spaces` holds it: its bytes ("" when it
// cannot be shown there at a size that can be read) and the cells it covers.
struct DrawnPicture {
  std::string bytes;
  PicturePlace place;
  bool undecodable = false;  // its pixels could not be read
};
DrawnPicture drawPicture(Picture& picture, PictureWay way, const PictureSupport& support,
                         std::span<const PicturePlace> spaces, bool utf8, int kittyId);

class PictureLayer {
 public:
  // True when the picture on the terminal stays for the frame of `console` about to be drawn:
  // the clear of that frame must then leave the space beyond the screen alone.
  bool staysFor(const Console& console, const std::optional<PictureRequest>& wanted,
                const std::optional<TerminalSize>& size, bool redrawn) const;
  // The bytes that bring the picture up to date with `wanted` after a frame of `console`, on a
  // terminal of `size`. `redrawn`: the frame began by clearing the whole terminal.
  std::string update(const Console& console, const std::optional<PictureRequest>& wanted,
                     const PictureSupport& support, const std::optional<TerminalSize>& size,
                     bool utf8, bool redrawn);
  // The bytes that take the picture away while the screen is not shown at all.
  std::string hide();
  // The figures that could not be shown, each once with the reason, for standard error once the
  // terminal is given back: «figures/T-1.png not shown: it is no PNG file».
  const std::vector<std::string>& leftOut() const { return leftOut_; }

 private:
  struct Shown {
    std::filesystem::path file;
    long clears = 0, scrolls = 0;
    std::vector<PicturePlace> places;  // the cells it covers
    PictureWay way = PictureWay::None;
    int id = 0;  // kitty's number for it
    TerminalSize size;
  };
  std::string removal(bool erased);
  std::string drawing(const PictureRequest& wanted, const Console& console,
                      const PictureSupport& support, TerminalSize size, bool utf8);
  std::string nameLine(const PictureRequest& wanted, TerminalSize size,
                       std::vector<PicturePlace>& places) const;
  void noteLeftOut(const std::filesystem::path& file, const std::string& why);

  std::optional<Shown> shown_;
  std::optional<Picture> loaded_;  // the last picture read, kept while its question lasts
  std::filesystem::path loadedFile_;
  int nextId_ = 1;
  std::vector<std::string> leftOut_;
};

}  // namespace pellora
