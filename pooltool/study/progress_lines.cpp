#include "pooltool/study/progress_lines.h"

namespace pellora::pooltool {

namespace {

// Pool text cut to `room` characters.
std::string fitted(const std::string& poolText, int room, const OutputStyle& style) {
  if (room <= 3) return "";
  if (static_cast<int>(poolText.size()) <= room) return shownText(poolText, style);
  return shownText(poolText.substr(0, static_cast<std::size_t>(room - 3)), style) + "...";
}

}  // namespace

std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string withHeading(const std::string& lead, const std::string& heading,
                        const OutputStyle& style) {
  if (heading.empty()) return lead.substr(0, lead.find_last_not_of(' ') + 1);
  return lead + fitted(heading, kReportWidth - static_cast<int>(lead.size()), style);
}

}  // namespace pellora::pooltool
