#include "terminal/picture/terminal_replies.h"

#include <string_view>
#include <vector>

#include "ground/characters.h"
#include "ground/digits.h"

namespace pellora {
namespace {

constexpr char kEsc = '\x1b';
constexpr std::size_t kLongestReply = 512;  // a longer "answer" is bytes typed, not an answer

// The kitty query's image number, which its answer repeats.
constexpr std::string_view kKittyQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
constexpr std::string_view kSizeQueries =
    "\x1b[16t"
    "\x1b[14t"
    "\x1b[?2;1;0S"
    "\x1b[c";

bool startsWith(const char* text, std::string_view prefix) {
  return text != nullptr && std::string_view(text).starts_with(prefix);
}

bool isSet(const char* text) {
  return text != nullptr && *text != '\0';
}

ReplyMatch partial(bool couldBeKey) {
  return {ReplyMatch::Partial, 0, couldBeKey};
}

ReplyMatch whole(std::size_t length) {
  return {ReplyMatch::Whole, length, false};
}

// Kitty's answer: ESC _ G, printable bytes, ESC backslash. "ESC _" alone may be Alt with '_'.
ReplyMatch kittyReply(std::string_view bytes) {
  if (bytes.size() < 3) return partial(true);
  if (bytes[2] != 'G') return {};
  for (std::size_t i = 3; i < bytes.size() && i < kLongestReply; ++i) {
    if (bytes[i] != kEsc) {
      if (bytes[i] < ' ' || bytes[i] > '~') return {};
      continue;
    }
    if (i + 1 == bytes.size()) return partial(false);
    return bytes[i + 1] == '\\' ? whole(i + 2) : ReplyMatch{};
  }
  return bytes.size() < kLongestReply ? partial(false) : ReplyMatch{};
}

// CSI ? digits and semicolons, then c (device attributes) or S (sixel geometry); CSI 4 or 6,
// two more parameters, then t (pixel sizes). A key shares the beginning of the second kind up
// to its second parameter ("CSI 6 ~", "CSI 6 ; 5 ~").
ReplyMatch csiReply(std::string_view bytes) {
  if (bytes.size() < 3) return partial(true);
  const bool question = bytes[2] == '?';
  if (!question && bytes[2] != '4' && bytes[2] != '6') return {};
  int separators = 0;
  for (std::size_t i = question ? 3 : 2; i < bytes.size() && i < kLongestReply; ++i) {
    const char c = bytes[i];
    if (isDigit(c)) continue;
    if (c == ';') {
      ++separators;
      continue;
    }
    if (question) return c == 'c' || c == 'S' ? whole(i + 1) : ReplyMatch{};
    // CSI 4 t or 6 t with one parameter only: no answer (a digit after 4 or 6 is one too).
    return c == 't' && separators == 2 && bytes[3] == ';' ? whole(i + 1) : ReplyMatch{};
  }
  if (bytes.size() >= kLongestReply) return {};
  if (question) return partial(false);
  if (bytes.size() > 3 && bytes[3] != ';') return {};  // CSI 40..., CSI 61...: no answer
  return partial(separators < 2);
}

// The numbers of "12;0;800", in order; a missing one is 0. Past any size a terminal gives, a
// larger number only has to stay one.
std::vector<int> parameters(std::string_view text) {
  std::vector<int> values;
  for (;;) {
    const std::size_t end = std::min(text.find(';'), text.size());
    values.push_back(static_cast<int>(leadingDigits(text.substr(0, end), 1'000'000).value));
    if (end == text.size()) return values;
    text.remove_prefix(end + 1);
  }
}

// A size in pixels from two parameters; 0 x 0 unless both are there.
PixelSize pixels(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  return {width, height};
}

}  // namespace

std::string pictureQueries(bool kitty) {
  std::string queries;
  if (kitty) queries += kKittyQuery;
  queries += kSizeQueries;
  return queries;
}

bool mayAskForPictures(const char* term) {
  return !startsWith(term, "linux") && !(term != nullptr && std::string_view(term) == "dumb");
}

bool underMultiplexer(const char* term, const char* tmux, const char* sty) {
  return isSet(tmux) || isSet(sty) || startsWith(term, "tmux") || startsWith(term, "screen");
}

ReplyMatch matchReply(std::string_view bytes) {
  if (bytes.empty() || bytes[0] != kEsc) return {};
  if (bytes.size() < 2) return partial(true);
  if (bytes[1] == '_') return kittyReply(bytes);
  if (bytes[1] == '[') return csiReply(bytes);
  return {};
}

void TerminalReplies::feed(std::string_view bytes, std::string& keys) {
  held_.append(bytes);
  std::size_t at = 0;
  while (at < held_.size()) {
    const std::string_view rest = std::string_view(held_).substr(at);
    const ReplyMatch match = matchReply(rest);
    if (match.shape == ReplyMatch::Partial) break;
    if (match.shape == ReplyMatch::None) {
      keys += held_[at++];
      continue;
    }
    take(rest.substr(0, match.length));
    at += match.length;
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
    return;
  }
  const char final = reply.back();
  const bool question = reply[2] == '?';
  const std::vector<int> values =
      parameters(reply.substr(question ? 3 : 2, reply.size() - (question ? 4 : 3)));
  if (question && final == 'c') {
    for (const int value : values) sixel_ = sixel_ || value == 4;
    answered_ = true;
  } else if (question) {
    // Sixel graphics (item 2), status 0 (success), width, height.
    if (values.size() == 4 && values[0] == 2 && values[1] == 0) {
      sixelGeometry_ = pixels(values[2], values[3]);
    }
  } else if (values.size() == 3) {
    (values[0] == 6 ? cell_ : area_) = pixels(values[2], values[1]);
  }
}

PictureSupport TerminalReplies::support(std::optional<TerminalSize> cells) const {
  PictureSupport support;
  // Kitty's protocol takes the PNG file as it is; sixel is drawn pixel by pixel.
  if (kitty_) {
    support.protocol = PictureProtocol::Kitty;
  } else if (sixel_) {
    support.protocol = PictureProtocol::Sixel;
  }
  PixelSize cell = cell_;
  for (const PixelSize over : {area_, sixelGeometry_}) {
    if (cell.width > 0 || over.width <= 0 || !cells || cells->columns <= 0 || cells->rows <= 0) {
      continue;
    }
    cell = pixels(over.width / cells->columns, over.height / cells->rows);
  }
  support.cellWidth = cell.width;
  support.cellHeight = cell.height;
  if (sixel_) support.largestSixel = sixelGeometry_;
  return support;
}

}  // namespace pellora
