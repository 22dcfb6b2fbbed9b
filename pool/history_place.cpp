#include "pool/history_place.h"

#include <sys/stat.h>

#include <optional>
#include <vector>

#include "devices/system/file_names.h"
#include "formats/elements.h"
#include "formats/figures.h"
#include "formats/log_record.h"

namespace pellora {
namespace {

std::optional<struct stat> fileInfo(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return info;
}

// The same file: one already there under either name (a link too), or one name for it when
// letter case is set aside, as the program sets it aside when it looks a file up.
bool sameFile(const std::filesystem::path& a, const std::optional<struct stat>& aInfo,
              const std::filesystem::path& b) {
  const std::optional<struct stat> bInfo = fileInfo(b);
  if (aInfo && bInfo && aInfo->st_dev == bInfo->st_dev && aInfo->st_ino == bInfo->st_ino) {
    return true;
  }
  return fullFoldedName(a) == fullFoldedName(b);
}

// Whether `path` is the file the program finds by the name `name`.
bool foundAs(const std::filesystem::path& path, const std::filesystem::path& name) {
  const std::optional<struct stat> info = fileInfo(path);
  return sameFile(path, info, name) || sameFile(path, info, resolveName(name.string()).path);
}

}  // namespace

std::string historyPlaceRefusal(const std::string& historyPath,
                                const std::filesystem::path& directory) {
  if (historyPath.empty()) return "";
  const std::filesystem::path history(historyPath);
  for (const Element& element : kElements) {
    if (foundAs(history, directory / element.poolFile)) {
      return historyPath + " is the pool of element " + std::to_string(element.number);
    }
  }
  if (foundAs(history, directory / kLogFile)) return historyPath + " is the log of practice runs";
  const std::filesystem::path parent =
      history.parent_path().empty() ? std::filesystem::path(".") : history.parent_path();
  if (foundAs(parent, directory / kFigureFolder)) {
    return historyPath + " is in the folder of figures";
  }
  return "";
}

}  // namespace pellora
