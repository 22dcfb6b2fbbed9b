#include "printing/exam_key.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <utility>

#include "ground/characters.h"

namespace pellora {

void ExamKey::push(std::uint8_t byte) {
  if (used_ == kBlock) {
    blocks_.push_back(std::make_unique<Block>());
    used_ = 0;
  }
  (*blocks_.back())[used_++] = byte;
}

void ExamKey::add(std::string_view id, std::string_view keyLetter) {
  std::size_t shared = 0;
  while (shared < kIdLength && shared < id.size() && id[shared] == last_[shared]) ++shared;
  std::uint8_t letterCode = kNoLetter;
  if (!keyLetter.empty()) {
    const char letter = keyLetter.front();
    letterCode =
        letter >= 'A' && letter <= 'D' ? static_cast<std::uint8_t>(letter - 'A' + 1) : kOtherLetter;
  }
  const bool digitPair =
      shared <= kPairPlace && isDigit(id[kPairPlace]) && isDigit(id[kPairPlace + 1]);
  push(
      static_cast<std::uint8_t>(shared | letterCode << kSharedBits | (digitPair ? kDigitPair : 0)));
  for (std::size_t place = shared; place < kIdLength; ++place) last_[place] = id[place];
  for (std::size_t place = shared; place < (digitPair ? kPairPlace : kIdLength); ++place) {
    push(static_cast<std::uint8_t>(id[place]));
  }
  if (digitPair)
    push(static_cast<std::uint8_t>((id[kPairPlace] - '0') * 10 + id[kPairPlace + 1] - '0'));
  if (letterCode == kOtherLetter) push(static_cast<std::uint8_t>(keyLetter.front()));
}

namespace {

// Keeps the bytes of one key line as the rules lay it out on a sink of `width`, counting the
// columns as every sink does for bytes from 32 up.
class LineShape final : public PrintSink {
 public:
  explicit LineShape(int width) : width_(width) {}
  std::uint8_t column() const override { return column_; }
  int lineWidth() const override { return width_; }
  // Whether the line was ended once, at its end.
  bool oneLine() const { return lineEnds_ == 1 && !bytesAfterEnd_; }
  std::string bytes;

 protected:
  void putByte(std::uint8_t code, const std::source_location&) override {
    if (lineEnds_ > 0) bytesAfterEnd_ = true;
    bytes.push_back(static_cast<char>(code));
    if (code >= 32) ++column_;
  }
  void putLineEnd(const std::source_location&) override {
    ++lineEnds_;
    column_ = 0;
  }

 private:
  int width_;
  std::uint8_t column_ = 0;
  int lineEnds_ = 0;
  bool bytesAfterEnd_ = false;
};

bool allPrintable(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char byte) { return static_cast<std::uint8_t>(byte) >= 32; });
}

// Copied lines go to the sink a run at a time, each its own item that ends its statement: a
// sink that takes a run of items at once finds its target once for them all.
struct CopiedLines {
  static constexpr std::size_t kLines = 64;
  static constexpr std::size_t kRoom = 32;  // a key line takes 29 bytes
  std::array<std::array<char, kRoom>, kLines> texts{};
  std::array<PrintItem, kLines> items{};
  std::size_t held = 0;
};

}  // namespace

void writeKeyLines(PrintSink& sink, const ExamKey& key, KeyLineWriter writeLine,
                   std::source_location where) {
  // Every key line ends its statement, so each after the first starts at the line's start too.
  const bool atLineStart = sink.column() == 0;
  std::size_t shapeLength = 0;  // 0 until the first entry that takes it, or for good when none can
  bool shapeTried = false;
  CopiedLines copied;
  const auto writeCopied = [&] {
    sink.writeItems(std::span<const PrintItem>(copied.items.data(), copied.held));
    copied.held = 0;
  };
  key.forEach([&](std::string_view id, std::string_view keyLetter) {
    const bool plain = atLineStart && id.size() == ExamKey::kIdLength && keyLetter.size() == 1 &&
                       allPrintable(id) && allPrintable(keyLetter);
    if (plain && !shapeTried) {
      shapeTried = true;
      LineShape line(sink.lineWidth());
      writeLine(line, id, keyLetter);
      if (line.oneLine() && line.bytes.size() > id.size() &&
          line.bytes.size() <= CopiedLines::kRoom && line.bytes.starts_with(id) &&
          line.bytes.back() == keyLetter.front()) {
        shapeLength = line.bytes.size();
        for (std::size_t place = 0; place < CopiedLines::kLines; ++place) {
          std::memcpy(copied.texts[place].data(), line.bytes.data(), shapeLength);
          copied.items[place] = lineItem({copied.texts[place].data(), shapeLength}, 0, where);
        }
      }
    }
    if (!plain || shapeLength == 0) {
      writeCopied();
      writeLine(sink, id, keyLetter);
      return;
    }
    char* const text = copied.texts[copied.held].data();
    std::memcpy(text, id.data(), id.size());
    text[shapeLength - 1] = keyLetter.front();
    if (++copied.held == CopiedLines::kLines) writeCopied();
  });
  writeCopied();
}

}  // namespace pellora
