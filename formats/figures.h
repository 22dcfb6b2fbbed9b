#pragma once
// The figures of a pool: which ones a question text cites, the order of their names, and the
// name of a figure's picture and of its folder beside the pool file (found by figure_file.h in
// pool/). The import, the question screen, the review sheet and the printed job go by these.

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

// The file that holds the picture of `figure`: "T-1.png".
std::string figureFileName(std::string_view figure);

// The folder of figures beside a pool file: "figures".
inline constexpr std::string_view kFigureFolder = "figures";

}  // namespace pellora
