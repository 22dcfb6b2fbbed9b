#include "pool/figure_file.h"

#include <sys/stat.h>

#include "devices/io/file_names.h"

namespace pellora {

std::filesystem::path figurePlace(const std::filesystem::path& poolFile, std::string_view figure) {
  return poolFile.parent_path() / kFigureFolder / figureFileName(figure);
}

std::optional<std::filesystem::path> figureFile(const std::filesystem::path& poolFile,
                                                std::string_view figure) {
  const ResolvedName found = resolveName(figurePlace(poolFile, figure).string());
  struct stat info {};
  if (!found.exists || ::stat(found.path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  return found.path;
}

bool hasFigureFolder(const std::filesystem::path& directory) {
  const ResolvedName found = resolveName((directory / kFigureFolder).string());
  struct stat info {};
  return found.exists && ::stat(found.path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace pellora
