#include "pooltool/terminal/terminal_figure_display.h"

#include <chrono>
#include <cstdlib>
#include <string>

#include "terminal/keyboard/tty_terminal.h"
#include "terminal/picture/picture_bytes.h"
#include "terminal/picture/picture_layer.h"
#include "terminal/picture/terminal_replies.h"

namespace pellora::pooltool {
namespace {

// As long as pellora waits for the terminal's answers at its start.
constexpr std::chrono::milliseconds kAnswerWait{200};

// Kitty or sixel where the terminal said so, else text art where it was built in.
PictureWay wayFor(const PictureSupport& support) {
  if (support.protocol == PictureProtocol::Kitty) return PictureWay::Kitty;
  if (!cellPicturesBuiltIn()) return PictureWay::None;
  return support.protocol == PictureProtocol::Sixel ? PictureWay::Sixel : PictureWay::TextArt;
}

}  // namespace

bool TerminalFigureDisplay::show(const std::string& title, const std::filesystem::path& file) {
  const TtySetup setup = detectTty();
  if (!setup.inputIsTerminal || !setup.outputIsTerminal ||
      !mayAskForPictures(std::getenv("TERM"))) {
    return false;
  }
  PictureLoad load = loadPicture(file);
  if (!load.picture) return false;
  TtyTerminal terminal(setup);
  terminal.askForPictures(
      kAnswerWait, !underMultiplexer(std::getenv("TERM"), std::getenv("TMUX"), std::getenv("STY")));
  const std::optional<TerminalSize> size = terminal.size();
  if (!size || size->rows < 5 || terminal.endSignal() != 0) return false;
  const PictureSupport support = terminal.pictureSupport();
  // Every row but the title's and the last two: the shell's prompt and the line typed after it
  // come below the picture without scrolling the title away.
  const PicturePlace space[] = {{2, 1, size->rows - 3, size->columns}};
  const DrawnPicture drawn =
      drawPicture(*load.picture, wayFor(support), support, space, isUtf8Codeset(setup.codeset), 1);
  if (drawn.bytes.empty()) return false;
  // What the terminal showed goes up into its scrollback, so that the picture has the whole
  // screen and never makes it scroll; the cursor is left below the picture.
  std::string bytes =
      cursorAt(size->rows, 1) + std::string(static_cast<std::size_t>(size->rows), '\n');
  bytes += cursorAt(1, 1) + "\x1b[0m" + title.substr(0, static_cast<std::size_t>(size->columns));
  bytes += drawn.bytes;
  bytes += "\x1b[0m" + cursorAt(drawn.place.row + drawn.place.rows, 1);
  terminal.writeScreen(bytes);
  return true;
}

}  // namespace pellora::pooltool
