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

namespace {

// Whether a line appended after `bytes` is read by the rules above as a line of its own.
bool appendedLineStandsAlone(const std::string& bytes) {
  constexpr std::string_view appended = "N";
  const std::string file = bytes + std::string(appended);
  TextLines lines(file);
  std::string line;
  std::string last;
  while (lines.readInto(line)) last = line;
  return last == appended;
}

}  // namespace

std::string_view lineEndBeforeAppending(std::string_view tail, bool whole) {
  // Before the run of line ends after the last other byte, the rules are inside a line, whatever
  // came earlier; a tail of line ends alone that is not the whole file is taken as following text.
  const std::size_t text = tail.find_last_not_of("\r\n");
  std::string probe = text == std::string_view::npos && whole ? "" : "x";
  probe += tail.substr(text == std::string_view::npos ? 0 : text + 1);
  // The fewest bytes, in the file's own way (nothing after a CR LF, a LF to make a lone CR one,
  // else CR LF, with one CR before it where the rules take the first as text), that leave the
  // appended line one of its own.
  for (const std::string_view ending : {"", "\n", "\r\n", "\r\r\n"}) {
    if (ending.empty() && !probe.empty() && !probe.ends_with(kLineEnd)) continue;
    if (ending == "\n" && !probe.ends_with('\r')) continue;
    if (appendedLineStandsAlone(probe + std::string(ending))) return ending;
  }
  return "\r\r\n";  // ends a line after any bytes at all
}

std::string_view lineFeedBeforeAppending(std::string_view tail) {
  return tail.empty() || tail.ends_with('\n') ? "" : "\n";
}

}  // namespace pellora
