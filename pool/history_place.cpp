#include "pool/history_place.h"

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "devices/system/file_names.h"
#include "formats/elements.h"
#include "formats/log_record.h"
#include "pool/figure_file.h"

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

bool given(const char* value) {
  return value != nullptr && *value != '\0';
}

std::string joined(const char* base, std::string_view rest) {
  std::string path(base);
  if (!path.ends_with('/')) path += '/';
  return path.append(rest);
}

}  // namespace

std::string historyPath(const char* pelloraHistory, const char* xdgStateHome, const char* home) {
  if (given(pelloraHistory)) return pelloraHistory;
  if (given(xdgStateHome)) return joined(xdgStateHome, "pellora/history.tsv");
  if (given(home)) return joined(home, ".local/state/pellora/history.tsv");
  return "";
}

std::string historyPathOfEnvironment() {
  return historyPath(std::getenv("PELLORA_HISTORY"), std::getenv("XDG_STATE_HOME"),
                     std::getenv("HOME"));
}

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
  if (foundAs(parent, figureFolderIn(directory))) {
    return historyPath + " is in the folder of figures";
  }
  return "";
}

}  // namespace pellora
