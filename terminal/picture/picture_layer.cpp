#include "terminal/picture/picture_layer.h"

#include <algorithm>
#include <utility>

#include "formats/figures.h"
#include "ground/first_seen.h"
#include "terminal/picture/picture_bytes.h"

namespace pellora {
namespace {

// When the terminal does not give the size of its cells: xterm's default font, the smallest in
// common use, so that a picture sized for it is never larger than its space.
constexpr PixelSize kSmallestUsualCell{6, 13};

// Text art whose longer side has fewer dots than this cannot show a figure's labels: they are
// about a fortieth of it, and a character needs five dots to be told from another.
constexpr int kFewestTextArtDots = 200;

// Sixel draws six rows of pixels at a time.
constexpr int kSixelRows = 6;

bool sameSize(TerminalSize a, TerminalSize b) {
  return a.rows == b.rows && a.columns == b.columns;
}

// The terminal's own scroll of rows 1-24 moves what stands beside them.
bool movedBy(long scrolls, long shownScrolls, const std::vector<PicturePlace>& places) {
  return scrolls != shownScrolls &&
         std::any_of(places.begin(), places.end(),
                     [](const PicturePlace& place) { return place.row <= kScrollingRows; });
}

}  // namespace

PictureWay pictureWay(const PictureSupport& support, const std::optional<TerminalSize>& size) {
  if (!size) return PictureWay::None;  // nowhere to place it
  if (support.protocol == PictureProtocol::Kitty) return PictureWay::Kitty;
  if (!cellPicturesBuiltIn()) return PictureWay::None;
  if (support.protocol == PictureProtocol::Sixel) return PictureWay::Sixel;
  if (size->rows > kScreenRows || size->columns > kScreenColumns) return PictureWay::TextArt;
  return PictureWay::None;
}

PixelSize cellForPictures(const PictureSupport& support) {
  if (support.cellWidth > 0 && support.cellHeight > 0) {
    return {support.cellWidth, support.cellHeight};
  }
  return kSmallestUsualCell;
}

DrawnPicture drawPicture(Picture& picture, PictureWay way, const PictureSupport& support,
                         std::span<const PicturePlace> spaces, bool utf8, int kittyId) {
  DrawnPicture drawn;
  if (way == PictureWay::None) return drawn;
  if (way == PictureWay::TextArt) {
    utf8 = utf8 && support.braille;
    if (!decodePicture(picture)) {
      drawn.undecodable = true;
      return drawn;
    }
    const auto ink = inkBox(picture);
    if (!ink) return drawn;
    const auto fit = fitLargest(spaces, {ink->width, ink->height},
                                {textArtDots(utf8), {}, 1, kFewestTextArtDots});
    if (!fit) return drawn;
    return {textArtPicture(picture, *ink, *fit, utf8), fit->place, false};
  }
  const bool sixel = way == PictureWay::Sixel;
  const auto fit = fitLargest(spaces, picture.size,
                              {cellForPictures(support), sixel ? support.largestSixel : PixelSize{},
                               sixel ? kSixelRows : 1, 0});
  if (!fit) return drawn;
  drawn.place = fit->place;
  if (!sixel) {
    drawn.bytes = kittyPicture(picture, fit->place, kittyId);
  } else {
    drawn.bytes = sixelPicture(picture, *fit);
    drawn.undecodable = drawn.bytes.empty();
  }
  return drawn;
}

bool PictureLayer::staysFor(const Console& console, const std::optional<PictureRequest>& wanted,
                            const std::optional<TerminalSize>& size, bool redrawn) const {
  if (!shown_ || redrawn || !wanted || wanted->clears != console.clears ||
      wanted->file != shown_->file || !size || !sameSize(*size, shown_->size)) {
    return false;
  }
  // A frame that clears the screen does not scroll it: only a scroll within one screen moves it.
  return console.clears != shown_->clears ||
         !movedBy(console.scrolls, shown_->scrolls, shown_->places);
}

std::string PictureLayer::update(const Console& console,
                                 const std::optional<PictureRequest>& wanted,
                                 const PictureSupport& support,
                                 const std::optional<TerminalSize>& size, bool utf8, bool redrawn) {
  const bool current = wanted && wanted->clears == console.clears;
  std::string out;
  if (shown_) {
    if (staysFor(console, wanted, size, redrawn)) {
      // The screen's own clear left it alone: it belongs to this screen now.
      shown_->clears = console.clears;
      shown_->scrolls = console.scrolls;
    } else {
      out += removal(redrawn || console.clears != shown_->clears);
    }
  }
  if (current && !shown_ && size) out += drawing(*wanted, console, support, *size, utf8);
  if (out.empty()) return out;
  // The cursor and the colours of the frame are kept around the picture, and the cursor is not
  // seen running over it.
  return "\x1b"
         "7\x1b[?25l" +
         out +
         "\x1b"
         "8" +
         (console.cursorShown ? "\x1b[?25h" : "");
}

std::string PictureLayer::hide() {
  return shown_ ? removal(true) : "";
}

std::string PictureLayer::removal(bool erased) {
  std::string out;
  if (shown_->way == PictureWay::Kitty) {
    out = kittyRemoval(shown_->id);
  } else if (!erased) {
    for (const PicturePlace& place : shown_->places) out += cellsErased(place);
  }
  shown_.reset();
  return out;
}

std::string PictureLayer::drawing(const PictureRequest& wanted, const Console& console,
                                  const PictureSupport& support, TerminalSize size, bool utf8) {
  const PictureWay way = pictureWay(support, size);
  Shown shown{wanted.file, console.clears, console.scrolls, {}, way, nextId_, size};
  if (way != PictureWay::None && loadedFile_ != wanted.file) {
    PictureLoad load = loadPicture(wanted.file);
    loaded_ = std::move(load.picture);
    loadedFile_ = wanted.file;
    if (!loaded_) noteLeftOut(wanted.file, load.why);
  }
  DrawnPicture drawn;
  if (way != PictureWay::None && loaded_) {
    const PicturePlace spaces[] = {spaceBeside(size), spaceBelow(size)};
    drawn = drawPicture(*loaded_, way, support, spaces, utf8, nextId_);
    if (drawn.undecodable) {
      loaded_.reset();  // not tried again for every frame of its question
      noteLeftOut(wanted.file, "it cannot be decoded");
    }
  }
  std::string out = std::move(drawn.bytes);
  if (!out.empty()) {
    if (way == PictureWay::Kitty) ++nextId_;
    shown.places.push_back(drawn.place);
  } else {
    shown.way = PictureWay::None;
    out = nameLine(wanted, size, shown.places);
  }
  if (!out.empty()) shown_ = std::move(shown);
  return out;
}

std::string PictureLayer::nameLine(const PictureRequest& wanted, TerminalSize size,
                                   std::vector<PicturePlace>& places) const {
  const std::string line = figureLine(wanted.figure.empty() ? "?" : wanted.figure, wanted.file);
  // Below the screen on one line where there is a row for it, else beside it, as many rows as
  // its width needs.
  PicturePlace space = spaceBelow(size);
  if (space.rows == 0 && size.rows > kScreenRows) space = {kScreenRows + 1, 1, 1, size.columns};
  if (space.rows == 0) space = spaceBeside(size);
  if (space.rows == 0 && size.columns > kScreenColumns) {
    space = {1, kScreenColumns + 1, size.rows - 1, size.columns - kScreenColumns};
  }
  if (space.rows <= 0 || space.columns <= 0) return "";
  std::string out;
  for (std::size_t from = 0; from < line.size() && static_cast<int>(places.size()) < space.rows;
       from += static_cast<std::size_t>(space.columns)) {
    const std::string part = line.substr(from, static_cast<std::size_t>(space.columns));
    const int row = space.row + static_cast<int>(places.size());
    places.push_back({row, space.column, 1, static_cast<int>(part.size())});
    out += cursorAt(row, space.column) + (out.empty() ? "\x1b[0m" : "") + part;
  }
  return out;
}

void PictureLayer::noteLeftOut(const std::filesystem::path& file, const std::string& why) {
  appendIfNew(leftOut_, file.string() + " not shown: " + why);
}

}  // namespace pellora
