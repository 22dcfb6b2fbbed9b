#include "pooltool/import/pdf_image_sizes.h"

#include <optional>

#include "ground/characters.h"

namespace pellora::pooltool {
namespace {

// PDF's white-space and delimiter characters end a name or a number.
bool endsToken(char c) {
  return std::string_view(" \t\r\n\f\0()<>[]{}/%", 17).find(c) != std::string_view::npos;
}

std::size_t pastBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && std::string_view(" \t\r\n\f\0", 6).find(text[at]) != text.npos) ++at;
  return at;
}

// The place just after the name `name` (with its slash) at `at`, when it stands there whole.
std::optional<std::size_t> nameAt(std::string_view text, std::size_t at, std::string_view name) {
  if (text.substr(at, name.size()) != name) return std::nullopt;
  const std::size_t end = at + name.size();
  if (end < text.size() && !endsToken(text[end])) return std::nullopt;
  return end;
}

// The whole number given directly after the key `key` in `dictionary`; nothing when it is not
// there, or is a reference («/Width 12 0 R»). Capped, so that a long run of digits cannot
// overflow: a capped value is past every bound all the same.
std::optional<std::int64_t> numberAfter(std::string_view dictionary, std::string_view key) {
  for (std::size_t at = dictionary.find(key); at != std::string_view::npos;
       at = dictionary.find(key, at + 1)) {
    const std::optional<std::size_t> end = nameAt(dictionary, at, key);
    if (!end) continue;
    std::size_t digit = pastBlanks(dictionary, *end);
    std::int64_t value = 0;
    const std::size_t first = digit;
    for (; digit < dictionary.size() && isDigit(dictionary[digit]); ++digit) {
      if (value < std::int64_t{1} << 40) value = value * 10 + (dictionary[digit] - '0');
    }
    if (digit == first) return std::nullopt;
    // «12 0 R»: another number and R after it make it a reference.
    std::size_t next = pastBlanks(dictionary, digit);
    if (next < dictionary.size() && isDigit(dictionary[next])) {
      while (next < dictionary.size() && isDigit(dictionary[next])) ++next;
      next = pastBlanks(dictionary, next);
      if (nameAt(dictionary, next, "R")) return std::nullopt;
    }
    return value;
  }
  return std::nullopt;
}

}  // namespace

std::vector<FigurePixels> declaredImageSizes(std::string_view pdf) {
  std::vector<FigurePixels> sizes;
  constexpr std::string_view subtype = "/Subtype";
  for (std::size_t at = pdf.find(subtype); at != std::string_view::npos;
       at = pdf.find(subtype, at + 1)) {
    const std::optional<std::size_t> end = nameAt(pdf, at, subtype);
    if (!end || !nameAt(pdf, pastBlanks(pdf, *end), "/Image")) continue;
    // The image's dictionary: from its object's start to its stream.
    const std::size_t objectStart = pdf.rfind("obj", at);
    const std::size_t from = objectStart == std::string_view::npos ? 0 : objectStart;
    const std::size_t streamStart = pdf.find("stream", at);
    const std::string_view dictionary =
        pdf.substr(from, (streamStart == std::string_view::npos ? pdf.size() : streamStart) - from);
    const std::optional<std::int64_t> width = numberAfter(dictionary, "/Width");
    const std::optional<std::int64_t> height = numberAfter(dictionary, "/Height");
    if (width && height) sizes.push_back({*width, *height});
  }
  return sizes;
}

}  // namespace pellora::pooltool
