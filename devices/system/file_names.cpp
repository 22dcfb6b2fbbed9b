#include "devices/system/file_names.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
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
  std::vector<std::string> matches;
  std::error_code error;
  for (fs::directory_iterator it(base, error), end; !error && it != end; it.increment(error)) {
    std::string entry = it->path().filename().string();
    if (equalNoCase(entry, component)) matches.push_back(std::move(entry));
  }
  if (matches.empty()) return std::nullopt;
  return *std::min_element(matches.begin(), matches.end());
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
