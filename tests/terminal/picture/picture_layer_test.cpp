// The picture beside the screen over the frames of a question: drawn once, drawn again after the
// terminal's own scroll or clear, gone when its screen is cleared.

#include "terminal/picture/picture_layer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "terminal/picture/picture_bytes.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// A PNG file's header of 160 x 120 pixels: enough for kitty, which is sent the file as it is.
struct PictureFile {
  explicit PictureFile(const std::string& name = "")
      : path(fs::temp_directory_path() / ("pellora-layer-" + std::to_string(::getpid()) + name)) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    bytes += std::string("\0\0\0\x0dIHDR\0\0\0\xa0\0\0\0\x78", 16);
    std::ofstream(path, std::ios::binary) << bytes;
  }
  ~PictureFile() { fs::remove(path); }
  fs::path path;
};

constexpr std::string_view kDrawn = "\x1b_Ga=T";
constexpr std::string_view kRemoved = "\x1b_Ga=d";
const PictureSupport kKitty{PictureProtocol::Kitty, 10, 20, {}};
const std::optional<TerminalSize> kLarge = TerminalSize{40, 130};

bool has(const std::string& bytes, std::string_view part) {
  return bytes.find(part) != std::string::npos;
}

TEST(PictureLayer, DrawsOnceAndAgainAfterTheTerminalsOwnScrollOrClear) {
  const PictureFile file;
  PictureLayer layer;
  Console console;
  console.clears = 3;
  const std::optional<PictureRequest> wanted = PictureRequest{file.path, 3};
  const std::string first = layer.update(console, wanted, kKitty, kLarge, true, false);
  EXPECT_TRUE(has(first, kDrawn));
  EXPECT_TRUE(
      first.starts_with("\x1b"
                        "7\x1b[?25l\x1b[1;82H"))
      << first;
  EXPECT_TRUE(
      first.ends_with("\x1b"
                      "8"));  // the cursor stays hidden, as the frame left it
  EXPECT_EQ(layer.update(console, wanted, kKitty, kLarge, true, false), "");

  ++console.scrolls;  // rows 1-24 moved up on the terminal, the picture beside them too
  const std::string scrolled = layer.update(console, wanted, kKitty, kLarge, true, false);
  EXPECT_TRUE(has(scrolled, kRemoved) && has(scrolled, kDrawn)) << scrolled;

  console.cursorShown = true;  // a redraw after a resize, at a key wait
  const std::string redrawn = layer.update(console, wanted, kKitty, kLarge, true, true);
  EXPECT_TRUE(has(redrawn, kRemoved) && has(redrawn, kDrawn));
  EXPECT_TRUE(
      redrawn.ends_with("\x1b"
                        "8\x1b[?25h"));

  ++console.clears;  // the next screen: the picture goes and is not drawn again
  const std::string cleared = layer.update(console, wanted, kKitty, kLarge, true, false);
  EXPECT_TRUE(has(cleared, kRemoved));
  EXPECT_FALSE(has(cleared, kDrawn));
  EXPECT_EQ(layer.update(console, wanted, kKitty, kLarge, true, false), "");
  EXPECT_EQ(layer.hide(), "");
}

TEST(PictureLayer, GoesWhenTheTerminalBecomesTooSmallOrNoPlaceIsLeft) {
  const PictureFile file;
  PictureLayer layer;
  Console console;
  const std::optional<PictureRequest> wanted = PictureRequest{file.path, 0};
  EXPECT_TRUE(has(layer.update(console, wanted, kKitty, kLarge, true, false), kDrawn));
  EXPECT_TRUE(has(layer.hide(), kRemoved));
  EXPECT_EQ(layer.hide(), "");
  // 80 x 25: no place outside the screen; the size unknown: none either.
  EXPECT_EQ(layer.update(console, wanted, kKitty, TerminalSize{25, 80}, true, true), "");
  EXPECT_EQ(layer.update(console, wanted, kKitty, std::nullopt, true, true), "");
  // A file that is no picture is named instead, below the screen.
  const std::optional<PictureRequest> missing =
      PictureRequest{file.path.string() + "-none", 0, "T-9"};
  EXPECT_TRUE(has(layer.update(console, missing, kKitty, kLarge, true, true),
                  "\x1b[27;1H\x1b[0mFigure T-9: " + missing->file.string()));
}

// The next screen asking for the same figure keeps it: not sent again, its clear leaves the
// space beyond the screen alone. Another figure, or none, takes it away.
TEST(PictureLayer, StaysForTheNextScreenOfTheSameFigure) {
  const PictureFile file, other("-other");
  PictureLayer layer;
  Console console;
  std::optional<PictureRequest> wanted = PictureRequest{file.path, 0, "T-1"};
  EXPECT_FALSE(layer.staysFor(console, wanted, kLarge, false));
  EXPECT_TRUE(has(layer.update(console, wanted, kKitty, kLarge, true, false), kDrawn));
  ++console.clears;
  wanted->clears = console.clears;
  ++console.scrolls;  // the screen before scrolled: no scroll reaches the terminal with a clear
  EXPECT_TRUE(layer.staysFor(console, wanted, kLarge, false));
  EXPECT_FALSE(layer.staysFor(console, wanted, kLarge, true));  // the whole terminal cleared
  EXPECT_FALSE(layer.staysFor(console, wanted, TerminalSize{50, 130}, false));
  EXPECT_EQ(layer.update(console, wanted, kKitty, kLarge, true, false), "");
  ++console.scrolls;  // within its screen: it moved with rows 1-24
  EXPECT_FALSE(layer.staysFor(console, wanted, kLarge, false));
  EXPECT_TRUE(has(layer.update(console, wanted, kKitty, kLarge, true, false), kDrawn));
  ++console.clears;
  const std::optional<PictureRequest> next = PictureRequest{other.path, console.clears, "T-2"};
  EXPECT_FALSE(layer.staysFor(console, next, kLarge, false));
  const std::string changed = layer.update(console, next, kKitty, kLarge, true, false);
  EXPECT_TRUE(has(changed, kRemoved) && has(changed, kDrawn));
  ++console.clears;
  EXPECT_FALSE(layer.staysFor(console, next, kLarge, false));  // a screen with no figure
  EXPECT_TRUE(has(layer.update(console, next, kKitty, kLarge, true, false), kRemoved));
}

// Where no picture can be shown, a line beyond the screen names the figure and its file: below
// it where there is a row, else beside it over as many rows as it needs.
TEST(PictureLayer, NamesTheFigureWhereItCannotBeShown) {
  const PictureFile file;
  Console console;
  const std::optional<PictureRequest> wanted = PictureRequest{"figures/T-1.png", 0, "T-1"};
  struct Case {
    TerminalSize size;
    std::string line;
  };
  const Case cases[] = {
      {{30, 80}, "\x1b[27;1H\x1b[0mFigure T-1: figures/T-1.png"},
      {{26, 80}, "\x1b[26;1H\x1b[0mFigure T-1: figures/T-1.png"},
      {{25, 100}, "\x1b[1;82H\x1b[0mFigure T-1: figures\x1b[2;82H/T-1.png"},
      {{25, 81}, "\x1b[1;81H\x1b[0mF\x1b[2;81Hi"},
  };
  for (const Case& c : cases) {
    PictureLayer layer;
    EXPECT_TRUE(has(layer.update(console, wanted, {}, c.size, true, false), c.line)) << c.line;
  }
  PictureLayer layer;
  EXPECT_EQ(layer.update(console, wanted, {}, TerminalSize{25, 80}, true, false), "");
}

TEST(PictureWay, IsTheTerminalsProtocolOrTextArtOnALargerTerminal) {
  EXPECT_EQ(pictureWay(kKitty, kLarge), PictureWay::Kitty);
  EXPECT_EQ(pictureWay(kKitty, std::nullopt), PictureWay::None);
  EXPECT_EQ(pictureWay({}, TerminalSize{25, 80}), PictureWay::None);
  if (cellPicturesBuiltIn()) {
    EXPECT_EQ(pictureWay({PictureProtocol::Sixel, 0, 0, {}}, kLarge), PictureWay::Sixel);
    EXPECT_EQ(pictureWay({}, TerminalSize{26, 80}), PictureWay::TextArt);
  }
}

}  // namespace
}  // namespace pellora
