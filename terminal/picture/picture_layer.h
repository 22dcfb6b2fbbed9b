#pragma once
// The picture shown beside or below the 80 x 25 screen: drawn after the screen's frame, taken
// away when the screen it belongs to is cleared, and drawn again when the terminal's own
// clearing or scrolling has touched it.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "terminal/picture/picture_file.h"
#include "terminal/picture/picture_place.h"
#include "terminal/screen/screen.h"
#include "terminal/screen/terminal.h"

namespace pellora {

// A picture for the screen as it is now: it goes when the screen is cleared again.
struct PictureRequest {
  std::filesystem::path file;
  long clears = 0;  // the console's clear count when the picture was asked for
};

// How a picture is drawn on this terminal, or that it is not.
enum class PictureWay { None, Kitty, Sixel, TextArt };

// Kitty or sixel when the terminal said so, text art on a terminal larger than the screen when
// the program was built with libchafa, otherwise none.
PictureWay pictureWay(const PictureSupport& support, const std::optional<TerminalSize>& size);

class PictureLayer {
 public:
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
    PicturePlace place;
    PictureWay way = PictureWay::None;
    int id = 0;  // kitty's number for it
    TerminalSize size;
  };
  std::string removal(bool erased);
  std::string drawing(const PictureRequest& wanted, const Console& console,
                      const PictureSupport& support, TerminalSize size, bool utf8);
  void noteLeftOut(const std::filesystem::path& file, const std::string& why);

  std::optional<Shown> shown_;
  std::optional<Picture> loaded_;  // the last picture read, kept while its question lasts
  std::filesystem::path loadedFile_;
  int nextId_ = 1;
  std::vector<std::string> leftOut_;
};

}  // namespace pellora
