#include "pool/figure_file.h"

#include <sys/stat.h>

#include "devices/io/file_names.h"

namespace pellora {

std::filesystem::path figurePlace(const std::filesystem::path& poolFile, std::string_view figure) {
  return poolFile.parent_path() / kFigureFolder / figureFileName(figure);
}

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

std::optional<std::filesystem::path> figureFile(const std::filesystem::path& poolFile,
                                                std::string_view figure) {
  return regularFile(figurePlace(poolFile, figure));
}

std::optional<std::filesystem::path> figureDescriptionFile(const std::filesystem::path& poolFile,
                                                           std::string_view figure) {
  return regularFile(figurePlace(poolFile, figure).replace_extension(".txt"));
}

bool hasFigureFolder(const std::filesystem::path& directory) {
  const ResolvedName found = resolveName((directory / kFigureFolder).string());
  struct stat info {};
  return found.exists && ::stat(found.path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace pellora
