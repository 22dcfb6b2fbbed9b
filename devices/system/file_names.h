#pragma once
// File names found without regard to letter case, as both programs find the files they are
// given: the name as written, else folded to upper case, else any entry of that spelling.

#include <filesystem>
#include <string>
#include <string_view>

namespace pellora {

// Letters a-z become A-Z; every other byte stays.
std::string foldName(std::string_view name);

// Where a disk file name leads on a file system that tells letter cases apart.
struct ResolvedName {
  // The existing file or directory the name matches, or the place where a file of this name is
  // created: the directories found, then the final component folded to upper case.
  std::filesystem::path path;
  bool exists = false;
  bool directoryMissing = false;  // a directory part of the name does not exist
};

// Each component matches, in this order: exactly as written, folded to upper case, or else the
// first entry of its directory (in sorted order) that equals it regardless of case.
ResolvedName resolveName(std::string_view name);

// The folded absolute name by which two channels are found to hold the same file.
std::string fullFoldedName(const std::filesystem::path& path);

}  // namespace pellora
