#include "formats/figures.h"

#include <tuple>

#include "ground/characters.h"
#include "ground/digits.h"

namespace pellora {
namespace {

// The digits from `at` as a number, held at a bound; `at` is left after them.
long digitsValue(std::string_view text, std::size_t& at) {
  const DigitRun run = leadingDigits(text.substr(std::min(at, text.size())));
  at += run.length;
  return static_cast<long>(run.value);
}

// The length of the figure name that starts `text` at `at`, or 0 when none does.
std::size_t figureNameLength(std::string_view text, std::size_t at) {
  std::size_t end = at;
  if (end >= text.size() || !isUpper(text[end])) return 0;
  ++end;
  while (end < text.size() && isDigit(text[end])) ++end;
  if (end >= text.size() || text[end] != '-') return 0;
  ++end;
  const std::size_t number = end;
  while (end < text.size() && isDigit(text[end])) ++end;
  if (end == number) return 0;
  // "T-1A" or "T-1_" is not the name T-1; "T-1." and "T-1?" are.
  if (end < text.size() && isWordCharacter(text[end])) return 0;
  return end - at;
}

}  // namespace

bool isFigureName(std::string_view name) {
  return !name.empty() && figureNameLength(name, 0) == name.size();
}

std::vector<std::string> citedFigures(std::string_view text) {
  std::vector<std::string> cited;
  constexpr std::string_view word = "igure";
  for (std::size_t at = text.find(word, 1); at != std::string_view::npos;
       at = text.find(word, at + 1)) {
    const std::size_t start = at - 1;
    if (text[start] != 'F' && text[start] != 'f') continue;
    if (start > 0 && isWordCharacter(text[start - 1])) continue;
    std::size_t name = at + word.size();
    const std::size_t blanks = name;
    while (name < text.size() && text[name] == ' ') ++name;
    if (name == blanks) continue;
    const std::size_t length = figureNameLength(text, name);
    if (length == 0) continue;
    std::string figure(text.substr(name, length));
    bool known = false;
    for (const std::string& earlier : cited) known = known || earlier == figure;
    if (!known) cited.push_back(std::move(figure));
  }
  return cited;
}

bool figureNameBefore(std::string_view a, std::string_view b) {
  const auto key = [](std::string_view name) {
    std::size_t at = 1;
    const long before = digitsValue(name, at);
    ++at;  // the dash
    const long after = digitsValue(name, at);
    return std::make_tuple(name.empty() ? '\0' : name[0], before, after, name);
  };
  return key(a) < key(b);
}

std::string figureLine(std::string_view figure, const std::filesystem::path& file) {
  std::string line = "Figure " + std::string(figure) + ": " + file.generic_string();
  for (char& c : line) {
    if (c < ' ' || c > '~') c = '?';
  }
  return line;
}

std::string figureFileName(std::string_view figure) {
  return std::string(figure) + ".png";
}

namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

std::uint32_t bigEndian(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

std::optional<FigurePixels> pngHeaderSize(std::string_view bytes) {
  // The signature, then the IHDR chunk: length, "IHDR", width, height.
  if (bytes.size() < 24 || !bytes.starts_with(kPngSignature) || bytes.substr(12, 4) != "IHDR") {
    return std::nullopt;
  }
  return FigurePixels{bigEndian(bytes, 16), bigEndian(bytes, 20)};
}

std::string figurePixelsFault(FigurePixels size) {
  const std::string pixels = std::to_string(size.width) + " x " + std::to_string(size.height);
  if (size.width <= 0 || size.height <= 0) return pixels + " pixels, no picture at all";
  // Each side is checked first, so that the product cannot overflow.
  if (size.width > kLargestFigureSide || size.height > kLargestFigureSide ||
      size.width * size.height > kLargestFigurePixels) {
    return pixels + " pixels, past the " + std::to_string(kLargestFigurePixels) +
           " pixels (4096 x 4096) of a figure";
  }
  return "";
}

std::string figureBytesFault(std::uintmax_t bytes) {
  if (bytes <= kLargestFigureBytes) return "";
  return std::to_string(bytes) + " bytes, past the " + std::to_string(kLargestFigureBytes) +
         " bytes (16 MB) of a figure";
}

}  // namespace pellora
