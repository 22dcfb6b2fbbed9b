#pragma once
// Where the answer history is kept, for both programs: the place the environment gives, and where
// it may not be: over a file that the program reads from a pool directory. The history is
// appended to at every answer; pointed at a pool, the log or a figure, it would write into a file
// the program only reads.

#include <filesystem>
#include <string>

namespace pellora {

// $PELLORA_HISTORY when set; else $XDG_STATE_HOME/pellora/history.tsv; else
// ~/.local/state/pellora/history.tsv. Empty or unset variables count as not set; empty when
// there is no home either.
std::string historyPath(const char* pelloraHistory, const char* xdgStateHome, const char* home);
// The same of this process's environment.
std::string historyPathOfEnvironment();

// Why the answer history may not be at `historyPath`, given as the user gave it: it is, or by
// the program's way of finding files without regard to letter case would be taken for, a pool
// file, the log or a file of the figures folder of `directory`. «tech.txt is the pool of element
// 2»; "" when the history may be kept there.
std::string historyPlaceRefusal(const std::string& historyPath,
                                const std::filesystem::path& directory);

}  // namespace pellora
