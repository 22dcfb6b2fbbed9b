#pragma once
// The answer history file as the program appends to it: one line per answer, at the moment it
// is given, under an exclusive lock so that runs at once never mix their lines. A history that
// cannot be written never stops a run: the first failure is kept for one warning at the end,
// and later answers are not tried.

#include <filesystem>
#include <functional>
#include <string>

#include "devices/system/system_calls.h"

namespace pellora {

struct HistoryFile {
  std::string path;          // empty when there is nowhere to keep it
  std::string failure = {};  // why it could not be written, once it could not
};

// The history at `path` for runs in the pool directory `poolDirectory`. A path that names a file
// the program reads there (a pool, the log, a figure) is refused: nothing is written, and the
// warning says why.
HistoryFile historyFileFor(std::string path, const std::filesystem::path& poolDirectory);

// What the wait for the history's lock does while another program holds it: `beforeWait` runs once
// when the wait begins, `endSignal` is asked all along. A break ends the wait at once and throws
// KeyboardBreak: the run ends, the answer unwritten.
struct HistoryWait {
  std::function<void()> beforeWait;
  EndSignal endSignal;
};

// Appends `line` (its line feed included), making the directories it needs.
void appendToHistory(HistoryFile& file, const std::string& line, const HistoryWait& wait = {});

// The warning to give on standard error once the terminal is given back; empty when none.
std::string historyWarning(const HistoryFile& file);

}  // namespace pellora
