#pragma once
// Parts of pellora-pool built apart, as modules, each with the libraries that only some commands
// need (the PDF and picture libraries): a module is loaded by the first call that needs it, so
// that every other command starts without those libraries.
//
// A module is found beside the tool in the build directory, and in pellora's library directory
// once installed.

#include <string>

namespace pellora::pooltool {

// The function `entry` of the module `file`, loaded once and kept for the rest of the run. A
// Failure names the module, what it is `for` and the loader's reason when it cannot be loaded.
void* moduleFunction(const std::string& file, const char* entry, const std::string& forWhat);

// The table of calls that a module's entry gives.
template <typename Table>
const Table& moduleTable(const std::string& file, const char* entry, const std::string& forWhat) {
  using Entry = const Table* (*)();
  return *reinterpret_cast<Entry>(moduleFunction(file, entry, forWhat))();
}

}  // namespace pellora::pooltool
