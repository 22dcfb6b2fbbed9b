#include "pool/figure_file.h"

#include <sys/stat.h>

#include "devices/system/file_names.h"

namespace pellora {

namespace {

// The regular file at `place`, letter case aside.
std::optional<std::filesystem::path> regularFile(const std::filesystem::path& place) {
  const ResolvedName found = resolveName(place.string());
  struct stat info {};
  if (!found.exists || ::stat(found.path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  return found.path;
}

}  // namespace

std::filesystem::path figureFolderIn(const std::filesystem::path& directory) {
  return directory / kFigureFolder;
}

std::filesystem::path figureFolder(const std::filesystem::path& poolFile) {
  return figureFolderIn(poolFile.parent_path());
}

std::filesystem::path figurePlaceIn(const std::filesystem::path& directory,
                                    std::string_view figure) {
  return figureFolderIn(directory) / figureFileName(figure);
}

std::filesystem::path figurePlace(const std::filesystem::path& poolFile, std::string_view figure) {
  return figurePlaceIn(poolFile.parent_path(), figure);
}

std::optional<std::filesystem::path> figureFileIn(const std::filesystem::path& directory,
                                                  std::string_view figure) {
  return regularFile(figurePlaceIn(directory, figure));
}

std::optional<std::filesystem::path> figureFile(const std::filesystem::path& poolFile,
                                                std::string_view figure) {
  return figureFileIn(poolFile.parent_path(), figure);
}

std::optional<std::filesystem::path> figureDescriptionFile(const std::filesystem::path& poolFile,
                                                           std::string_view figure) {
  return regularFile(figurePlace(poolFile, figure).replace_extension(".txt"));
}

bool hasFigureFolder(const std::filesystem::path& directory) {
  const ResolvedName found = resolveName(figureFolderIn(directory).string());
  struct stat info {};
  return found.exists && ::stat(found.path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace pellora
