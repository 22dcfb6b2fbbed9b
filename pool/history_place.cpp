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

// The file looked for: its path, what the system says of it, and its folded full name, which
// stays the same for every name it is held against.
struct LookedFor {
  const std::filesystem::path& path;
  std::optional<struct stat> info;
  const std::string& folded;
};

// The same file: one already there under either name (a link too), or one name for it when
// letter case is set aside, as the program sets it aside when it looks a file up.
bool sameFile(const LookedFor& a, const std::filesystem::path& b) {
  const std::optional<struct stat> bInfo = fileInfo(b);
  if (a.info && bInfo && a.info->st_dev == bInfo->st_dev && a.info->st_ino == bInfo->st_ino) {
    return true;
  }
  return a.folded == fullFoldedName(b);
}

// Whether `path` (of the folded full name `folded`) is the file the program finds by the name
// `name`.
bool foundAs(const std::filesystem::path& path, const std::string& folded,
             const std::filesystem::path& name) {
  const LookedFor a{path, fileInfo(path), folded};
  return sameFile(a, name) || sameFile(a, resolveName(name.string()).path);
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
  const std::string historyFolded = fullFoldedName(history);
  for (const Element& element : kElements) {
    if (foundAs(history, historyFolded, directory / element.poolFile)) {
      return historyPath + " is the pool of element " + std::to_string(element.number);
    }
  }
  if (foundAs(history, historyFolded, directory / kLogFile)) {
    return historyPath + " is the log of practice runs";
  }
  const std::filesystem::path parent =
      history.parent_path().empty() ? std::filesystem::path(".") : history.parent_path();
  if (foundAs(parent, fullFoldedName(parent), figureFolderIn(directory))) {
    return historyPath + " is in the folder of figures";
  }
  return "";
}

}  // namespace pellora
