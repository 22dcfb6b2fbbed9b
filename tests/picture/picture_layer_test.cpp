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
  PictureFile() {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    bytes += std::string("\0\0\0\x0dIHDR\0\0\0\xa0\0\0\0\x78", 16);
    std::ofstream(path, std::ios::binary) << bytes;
  }
  ~PictureFile() { fs::remove(path); }
  fs::path path = fs::temp_directory_path() / ("pellora-layer-" + std::to_string(::getpid()));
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
  // A file that is no picture draws nothing.
  const std::optional<PictureRequest> missing = PictureRequest{file.path.string() + "-none", 0};
  EXPECT_EQ(layer.update(console, missing, kKitty, kLarge, true, true), "");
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
