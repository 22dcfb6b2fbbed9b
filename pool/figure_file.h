#pragma once
// Where the picture of a figure is kept: figures/ beside the pool file, letter case aside.

#include <filesystem>
#include <optional>
#include <string_view>

#include "formats/figures.h"

namespace pellora {

// The figures folder beside the pool file `poolFile`, as written: `figures` in its directory.
std::filesystem::path figureFolder(const std::filesystem::path& poolFile);
// The same for the pool directory `directory` itself.
std::filesystem::path figureFolderIn(const std::filesystem::path& directory);

// Where the picture of `figure` goes for the pool file `poolFile`, as written: `figures/T-1.png`
// in the pool file's directory.
std::filesystem::path figurePlace(const std::filesystem::path& poolFile, std::string_view figure);

// The picture of `figure` for the pool file `poolFile`: its place, the folder and file found
// without regard to letter case; nullopt when there is no such file.
std::optional<std::filesystem::path> figureFile(const std::filesystem::path& poolFile,
                                                std::string_view figure);

// The text that describes `figure` for those who cannot see its picture, beside the picture
// (`figures/T-1.txt`), as a club or a user writes it; nullopt when there is none.
std::optional<std::filesystem::path> figureDescriptionFile(const std::filesystem::path& poolFile,
                                                           std::string_view figure);

// The same as figurePlace and figureFile for the pool directory `directory` itself.
std::filesystem::path figurePlaceIn(const std::filesystem::path& directory,
                                    std::string_view figure);
std::optional<std::filesystem::path> figureFileIn(const std::filesystem::path& directory,
                                                  std::string_view figure);

// Whether `directory` holds a figures folder (letter case aside): without one no question can
// show a picture, so the terminal need not be asked what it shows.
bool hasFigureFolder(const std::filesystem::path& directory);

}  // namespace pellora
