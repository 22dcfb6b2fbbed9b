#include "pooltool/modules.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "pooltool/failure.h"

namespace pellora::pooltool {
namespace {

// Where a module is looked for, in order: beside the running program (the build directory), then
// where the install puts modules, reached from the program's own directory so that an installed
// tree can be moved.
std::vector<std::filesystem::path> moduleDirectories() {
  std::error_code failed;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed) return {};
  const std::filesystem::path directory = program.parent_path();
  return {directory, directory / PELLORA_MODULE_FROM_BIN};
}

}  // namespace

void* moduleFunction(const std::string& file, const char* entry, const std::string& forWhat) {
  const auto refuse = [&](const char* why) {
    throw Failure("cannot load " + file + ", " + forWhat + ": " +
                  (why != nullptr ? why : "no reason given"));
  };
  // The first of the places that has the file; the loader's own search when none has.
  std::string path = file;
  for (const std::filesystem::path& directory : moduleDirectories()) {
    std::error_code failed;
    if (std::filesystem::exists(directory / file, failed)) {
      path = directory / file;
      break;
    }
  }
  // Kept open to the end of the run: what it gave may be in use until then. Loading the same
  // file again gives the same module.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) refuse(::dlerror());
  void* function = ::dlsym(module, entry);
  if (function == nullptr) refuse(::dlerror());
  return function;
}

}  // namespace pellora::pooltool
