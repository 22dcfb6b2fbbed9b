#pragma once
// Channel names: printer ports and disk files, found without regard to letter case.

#include <filesystem>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

namespace pellora {

enum class NameKind { DiskFile, PrinterPort };

struct SortedName {
  NameKind kind = NameKind::DiskFile;
  int port = 0;                 // printer ports: 1 for LPT1, 2 for LPT2
  bool optionTextValid = true;  // printer ports: blanks, an optional "BIN", blanks
};

// Letters a-z become A-Z; every other byte stays.
std::string foldName(std::string_view name);

// Sorts a name into a printer port or a disk file. A disk file name the file system cannot take
// (wildcards, NUL, no final component) raises "Bad file name". Bad option text is only reported,
// because a wrong mode is the first thing to be refused for a port.
SortedName sortName(std::string_view name,
                    std::source_location where = std::source_location::current());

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
