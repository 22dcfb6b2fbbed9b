#pragma once
// The figures of a pool: which ones a question text cites, the order of their names, and the
// name of a figure's picture and of its folder beside the pool file (found by figure_file.h in
// pool/). The import, the question screen, the review sheet and the printed job go by these.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellora {

// A figure name of the releases' form: one capital letter, the subelement's digits if any, a
// dash and the figure's number ("T-1", "G7-1", "E6-3").
bool isFigureName(std::string_view name);

// The figures `text` cites, each once, in the order of their first citation. A citation is the
// word "Figure" or "figure", blanks, and a figure name ending the word: «figure T-1», «Figure
// E6-3?»; «noise figure of 2 dB» and «the figure below» cite nothing.
std::vector<std::string> citedFigures(std::string_view text);

// The order of figure names: by the letter, then the number before the dash (none counts as
// 0), then the number after it: T-1, T-2, T-3; E5-1, E6-1, E6-2, E9-1, E10-1.
bool figureNameBefore(std::string_view a, std::string_view b);

// The line that names a figure and its file where its picture is not shown, «Figure T-1:
// figures/T-1.png»; a byte of the file name that is no printable ASCII is '?', so that no name
// reaches a terminal as a control code.
std::string figureLine(std::string_view figure, const std::filesystem::path& file);

// The file that holds the picture of `figure`: "T-1.png".
std::string figureFileName(std::string_view figure);

// The folder of figures beside a pool file: "figures".
inline constexpr std::string_view kFigureFolder = "figures";

// --- The bound on a figure's picture ---
// The same for the screen, the print job and the import. A figure of the releases is a few
// hundred kilobytes and under two thousand pixels a side; a picture past the bound is left out
// with a word, so that a damaged or hostile file cannot take the memory or the time of a run
// (a PNG of 8192 x 8192 blank pixels is 196 KB on disk and 256 MB once decoded).
inline constexpr std::uintmax_t kLargestFigureBytes = 16 * 1024 * 1024;
inline constexpr std::int64_t kLargestFigurePixels = std::int64_t{4096} * 4096;  // 64 MB as RGBA
inline constexpr std::int64_t kLargestFigureSide = 8192;

struct FigurePixels {
  std::int64_t width = 0, height = 0;
};

// The size a PNG file's header gives, read before anything is decoded; nullopt when `bytes` do
// not begin as a PNG file does.
std::optional<FigurePixels> pngHeaderSize(std::string_view bytes);

// Why a picture of `size` is no figure to decode: «8192 x 8192 pixels, past the 16777216 pixels
// (4096 x 4096) of a figure»; "" when it is within the bound.
std::string figurePixelsFault(FigurePixels size);
// The same for a file of `bytes` bytes.
std::string figureBytesFault(std::uintmax_t bytes);

}  // namespace pellora
