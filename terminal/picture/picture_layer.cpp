#include "terminal/picture/picture_layer.h"

#include "terminal/picture/picture_bytes.h"

namespace pellora {
namespace {

// When the terminal does not give the size of its cells, those of a common one.
constexpr int kUsualCellWidth = 10;
constexpr int kUsualCellHeight = 20;

bool sameSize(TerminalSize a, TerminalSize b) {
  return a.rows == b.rows && a.columns == b.columns;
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

std::string PictureLayer::update(const Console& console,
                                 const std::optional<PictureRequest>& wanted,
                                 const PictureSupport& support,
                                 const std::optional<TerminalSize>& size, bool utf8, bool redrawn) {
  const bool current = wanted && wanted->clears == console.clears;
  std::string out;
  if (shown_) {
    // The terminal's own scroll of rows 1-24 moves what stands beside them.
    const bool scrolledBeside =
        console.scrolls != shown_->scrolls && shown_->place.row <= kScrollingRows;
    const bool cleared = redrawn || console.clears != shown_->clears;
    if (cleared || scrolledBeside || !current || wanted->file != shown_->file || !size ||
        !sameSize(*size, shown_->size)) {
      out += removal(cleared);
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
    out = cellsErased(shown_->place);
  }
  shown_.reset();
  return out;
}

std::string PictureLayer::drawing(const PictureRequest& wanted, const Console& console,
                                  const PictureSupport& support, TerminalSize size, bool utf8) {
  const PictureWay way = pictureWay(support, size);
  if (way == PictureWay::None) return "";
  if (loadedFile_ != wanted.file) {
    PictureLoad load = loadPicture(wanted.file);
    loaded_ = std::move(load.picture);
    loadedFile_ = wanted.file;
    if (!loaded_) noteLeftOut(wanted.file, load.why);
  }
  if (!loaded_) return "";
  const int cellWidth = support.cellWidth > 0 ? support.cellWidth : kUsualCellWidth;
  const int cellHeight = support.cellHeight > 0 ? support.cellHeight : kUsualCellHeight;
  const auto place = placePicture(size, loaded_->size, cellWidth, cellHeight);
  if (!place) return "";
  std::string out;
  const int id = nextId_;
  switch (way) {
    case PictureWay::Kitty:
      out = kittyPicture(*loaded_, *place, nextId_++);
      break;
    case PictureWay::Sixel:
      out = sixelPicture(*loaded_, *place, cellWidth, cellHeight);
      break;
    case PictureWay::TextArt:
      out = textArtPicture(*loaded_, *place, utf8);
      break;
    case PictureWay::None:
      break;
  }
  if (out.empty()) {
    loaded_.reset();  // it cannot be decoded: not tried again for every frame of its question
    noteLeftOut(wanted.file, "it cannot be decoded");
    return out;
  }
  shown_ = Shown{wanted.file, console.clears, console.scrolls, *place, way, id, size};
  return out;
}

void PictureLayer::noteLeftOut(const std::filesystem::path& file, const std::string& why) {
  std::string word = file.string() + " not shown: " + why;
  for (const std::string& earlier : leftOut_) {
    if (earlier == word) return;
  }
  leftOut_.push_back(std::move(word));
}

}  // namespace pellora
