#include "pooltool/import/pdf_image_sizes.h"

#include <optional>
#include <string>
#include <utility>

#include "ground/characters.h"
#include "ground/digits.h"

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

// The whole number at `at` (held at a bound, as leadingDigits holds it) and the place after its
// digits; nothing when no digit is there.
std::optional<std::pair<std::int64_t, std::size_t>> numberAt(std::string_view text,
                                                             std::size_t at) {
  const DigitRun run = leadingDigits(text.substr(std::min(at, text.size())));
  if (run.length == 0) return std::nullopt;
  return std::pair{run.value, at + run.length};
}

// The number that the object `number` `generation` holds, where it stands in the file's bytes as
// written («12 0 obj 31 endobj»); nothing when it does not (an object inside a compressed object
// stream).
std::optional<std::int64_t> objectNumber(std::string_view pdf, std::int64_t number,
                                         std::int64_t generation) {
  const std::string header = std::to_string(number) + " " + std::to_string(generation) + " obj";
  for (std::size_t at = pdf.find(header); at != std::string_view::npos;
       at = pdf.find(header, at + 1)) {
    if (at > 0 && !endsToken(pdf[at - 1])) continue;  // «112 0 obj» is another object
    if (const auto value = numberAt(pdf, pastBlanks(pdf, at + header.size()))) {
      return value->first;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

// The whole number given after the key `key` in `dictionary`, directly or by reference to an
// object of `pdf` («/Width 12 0 R»); nothing when it is not there or cannot be found.
std::optional<std::int64_t> numberAfter(std::string_view pdf, std::string_view dictionary,
                                        std::string_view key) {
  for (std::size_t at = dictionary.find(key); at != std::string_view::npos;
       at = dictionary.find(key, at + 1)) {
    const std::optional<std::size_t> end = nameAt(dictionary, at, key);
    if (!end) continue;
    const auto value = numberAt(dictionary, pastBlanks(dictionary, *end));
    if (!value) return std::nullopt;
    // «12 0 R»: another number and R after it make it a reference.
    if (const auto generation = numberAt(dictionary, pastBlanks(dictionary, value->second))) {
      if (nameAt(dictionary, pastBlanks(dictionary, generation->second), "R")) {
        return objectNumber(pdf, value->first, generation->first);
      }
    }
    return value->first;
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
    const std::optional<std::int64_t> width = numberAfter(pdf, dictionary, "/Width");
    const std::optional<std::int64_t> height = numberAfter(pdf, dictionary, "/Height");
    if (width && height) sizes.push_back({*width, *height});
  }
  return sizes;
}

}  // namespace pellora::pooltool
