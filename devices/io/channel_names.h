#pragma once
// Channel names: a printer port (LPT1:, LPT2:) or a disk file.

#include <source_location>
#include <string_view>

namespace pellora {

enum class NameKind { DiskFile, PrinterPort };

struct SortedName {
  NameKind kind = NameKind::DiskFile;
  int port = 0;                 // printer ports: 1 for LPT1, 2 for LPT2
  bool optionTextValid = true;  // printer ports: blanks, an optional "BIN", blanks
};

// Sorts a name into a printer port or a disk file. A disk file name the file system cannot take
// (wildcards, NUL, no final component) raises "Bad file name". Bad option text is only reported,
// because a wrong mode is the first thing to be refused for a port.
SortedName sortName(std::string_view name,
                    std::source_location where = std::source_location::current());

}  // namespace pellora
