#include "formats/line_rules.h"

#include <algorithm>

namespace pellora {

std::optional<std::uint8_t> TextLines::peek() {
  if (ended_) return std::nullopt;
  if (next_ == block_.size()) {
    block_ = more_ ? more_() : std::string_view();
    next_ = 0;
  }
  if (block_.empty() || block_[next_] == kEndOfData) {
    ended_ = true;
    return std::nullopt;
  }
  return static_cast<std::uint8_t>(block_[next_]);
}

// Where a TextLines stands, as the line rules read it.
struct TextLinesBytes {
  TextLines& lines;
  std::optional<std::uint8_t> peek() { return lines.peek(); }
  std::string_view plainRun() const {
    const std::string_view rest = lines.block_.substr(lines.next_);
    const auto control = std::find_if(rest.begin(), rest.end(),
                                      [](char c) { return static_cast<unsigned char>(c) < 32; });
    return rest.substr(0, static_cast<std::size_t>(control - rest.begin()));
  }
  void advance(std::size_t count) { lines.next_ += count; }
};

bool TextLines::readInto(std::string& line) {
  line.clear();
  if (atEnd()) return false;
  TextLinesBytes bytes{*this};
  takeLineRest(bytes, [&line](std::string_view piece) { line += piece; });
  return true;
}

}  // namespace pellora
