#include "devices/system/file_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "ground/characters.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

bool entryExists(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

bool isDirectory(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The entry of `directory` that matches `component`, or nothing.
std::optional<std::string> findEntry(const fs::path& directory, const std::string& component) {
  if (component == "." || component == "..") return component;
  const fs::path base = directory.empty() ? fs::path(".") : directory;
  if (entryExists(base / component)) return component;
  const std::string folded = foldName(component);
  if (entryExists(base / folded)) return folded;
  // The entries' names are compared as the directory gives them: a start looks up several
  // names that are not there, and a path object built for every entry would be most of its work.
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(base.c_str()), ::closedir);
  if (!listing) return std::nullopt;
  std::optional<std::string> first;
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    if (equalNoCase(name, component) && (!first || name < *first)) first = std::string(name);
  }
  return first;
}

}  // namespace

std::string foldName(std::string_view name) {
  std::string folded(name);
  std::transform(folded.begin(), folded.end(), folded.begin(), upperCase);
  return folded;
}

ResolvedName resolveName(std::string_view name) {
  const fs::path written(name);
  fs::path found = written.has_root_directory() ? written.root_path() : fs::path();
  std::vector<std::string> components;
  for (const fs::path& part : written.relative_path()) components.push_back(part.string());
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (i > 0 && !isDirectory(found)) return {written, false, true};
    const std::optional<std::string> entry = findEntry(found, components[i]);
    if (!entry) {
      // A missing final component is where the file is created, under its upper-case name.
      if (i + 1 == components.size()) return {found / foldName(components[i]), false, false};
      return {written, false, true};
    }
    found /= *entry;
  }
  return {found, true, false};
}

std::string fullFoldedName(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  if (error) absolute = path;
  return foldName(absolute.lexically_normal().string());
}

}  // namespace pellora
