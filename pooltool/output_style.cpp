#include "pooltool/output_style.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

#include "charset/glyphs.h"

namespace pellora::pooltool {

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

constexpr std::string_view kAscii = "ANSI_X3.4-1968";

// The glyphs of a character set, made once per set.
const GlyphTable& glyphsOf(const std::string& codeset) {
  static std::map<std::string, GlyphTable> tables;
  const std::string name = codeset.empty() ? std::string(kAscii) : codeset;
  auto found = tables.find(name);
  if (found == tables.end()) found = tables.emplace(name, GlyphTable::forCodeset(name)).first;
  return found->second;
}

}  // namespace

OutputStyle standardOutputStyle() {
  OutputStyle style;
  style.localeCodeset = localeCodeset();
  if (::isatty(STDOUT_FILENO) != 1) return style;
  style.utf8 = isUtf8Codeset(style.localeCodeset);
  style.colour = style.utf8 && environment("NO_COLOR").empty() && environment("TERM") != "dumb";
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) style.width = size.ws_col;
  style.rows = size.ws_row > 0 ? size.ws_row : 24;
  return style;
}

std::optional<OutputStyle> withColourChoice(OutputStyle style, std::string_view when) {
  if (when == "always") {
    style.colour = true;
  } else if (when == "never") {
    style.colour = false;
  } else if (when != "auto") {
    return std::nullopt;
  }
  return style;
}

OutputStyle textStyle(OutputStyle style) {
  style.utf8 = isUtf8Codeset(style.localeCodeset);
  style.textCodeset = style.localeCodeset;
  style.colour = false;
  return style;
}

std::string shownText(std::string_view poolText, const OutputStyle& style) {
  const GlyphTable& glyphs = style.utf8 ? GlyphTable::utf8() : glyphsOf(style.textCodeset);
  std::string text;
  for (const char c : poolText) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 32 && code < 127) {
      text += c;
    } else {
      text += glyphs[code];
    }
  }
  return text;
}

std::string coloured(std::string_view text, int sgr, const OutputStyle& style) {
  if (!style.colour) return std::string(text);
  return "\x1b[" + std::to_string(sgr) + "m" + std::string(text) + "\x1b[0m";
}

std::vector<std::string> wrapWords(std::string_view text, int width) {
  const std::size_t room = static_cast<std::size_t>(width < 1 ? 1 : width);
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(text.find(' ', start), text.size());
    std::string_view word = text.substr(start, end - start);
    at = end;
    while (!word.empty()) {
      const std::size_t needed = line.empty() ? word.size() : line.size() + 1 + word.size();
      if (needed <= room) {
        if (!line.empty()) line += ' ';
        line += word;
        break;
      }
      if (!line.empty()) {
        lines.push_back(std::move(line));
        line.clear();
        continue;
      }
      line = std::string(word.substr(0, room));
      word.remove_prefix(room);
      lines.push_back(std::move(line));
      line.clear();
    }
  }
  if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
  return lines;
}

std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

}  // namespace pellora::pooltool
