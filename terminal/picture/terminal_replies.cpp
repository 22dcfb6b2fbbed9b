#include "terminal/picture/terminal_replies.h"

#include <vector>

#include "ground/characters.h"

namespace pellora {
namespace {

constexpr char kEsc = '\x1b';
constexpr std::size_t kLongestReply = 512;  // a longer "answer" is bytes typed, not an answer
constexpr long kNotReply = 0;
constexpr long kIncomplete = -1;

// The length of the answer at the start of `bytes`; kNotReply when none starts there,
// kIncomplete when one may start there and has not ended yet.
long replyLength(std::string_view bytes) {
  if (bytes.empty() || bytes[0] != kEsc) return kNotReply;
  if (bytes.size() < 2) return kIncomplete;
  if (bytes[1] == '_') {  // kitty: ESC _ G ... ESC backslash
    if (bytes.size() >= 3 && bytes[2] != 'G') return kNotReply;
    const std::size_t end = bytes.find("\x1b\\", 2);
    if (end != std::string_view::npos) return static_cast<long>(end + 2);
    return bytes.size() < kLongestReply ? kIncomplete : kNotReply;
  }
  if (bytes[1] != '[') return kNotReply;
  if (bytes.size() < 3) return kIncomplete;
  // Device attributes: CSI ? digits and semicolons c. Cell size: CSI 6 ; height ; width t.
  const bool attributes = bytes[2] == '?';
  if (!attributes && bytes[2] != '6') return kNotReply;
  for (std::size_t i = 3; i < bytes.size() && i < kLongestReply; ++i) {
    const char c = bytes[i];
    if (isDigit(c) || c == ';') continue;
    if ((attributes && c == 'c') || (!attributes && c == 't' && bytes[3] == ';')) {
      return static_cast<long>(i + 1);
    }
    return kNotReply;  // a key such as Page Down (CSI 6 ~)
  }
  return bytes.size() < kLongestReply ? kIncomplete : kNotReply;
}

std::vector<int> parameters(std::string_view text) {
  std::vector<int> values(1, 0);
  for (const char c : text) {
    if (c == ';') {
      values.push_back(0);
    } else if (isDigit(c) && values.back() < 100000) {
      values.back() = values.back() * 10 + (c - '0');
    }
  }
  return values;
}

}  // namespace

void TerminalReplies::feed(std::string_view bytes, std::string& keys) {
  held_.append(bytes);
  std::size_t at = 0;
  while (at < held_.size()) {
    const std::string_view rest = std::string_view(held_).substr(at);
    const long length = replyLength(rest);
    if (length == kIncomplete) break;
    if (length == kNotReply) {
      keys += held_[at++];
      continue;
    }
    take(rest.substr(0, static_cast<std::size_t>(length)));
    at += static_cast<std::size_t>(length);
  }
  held_.erase(0, at);
}

void TerminalReplies::finish(std::string& keys) {
  keys += held_;
  held_.clear();
}

void TerminalReplies::take(std::string_view reply) {
  if (reply[1] == '_') {
    const std::size_t message = reply.find(';');
    kitty_ = kitty_ || (message != std::string_view::npos && reply.substr(message + 1, 2) == "OK");
  } else if (reply[2] == '?') {
    for (const int value : parameters(reply.substr(3, reply.size() - 4))) {
      sixel_ = sixel_ || value == 4;
    }
    answered_ = true;
  } else {
    const std::vector<int> values = parameters(reply.substr(2, reply.size() - 3));
    if (values.size() == 3 && values[1] > 0 && values[2] > 0) {
      cellHeight_ = values[1];
      cellWidth_ = values[2];
    }
  }
}

PictureSupport TerminalReplies::support() const {
  PictureSupport support;
  // Kitty's protocol takes the PNG file as it is; sixel is drawn pixel by pixel.
  if (kitty_) {
    support.protocol = PictureProtocol::Kitty;
  } else if (sixel_) {
    support.protocol = PictureProtocol::Sixel;
  }
  support.cellWidth = cellWidth_;
  support.cellHeight = cellHeight_;
  return support;
}

}  // namespace pellora
