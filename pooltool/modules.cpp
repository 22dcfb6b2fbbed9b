#include "pooltool/modules.h"

#include <dlfcn.h>

#include "pooltool/failure.h"

namespace pellora::pooltool {

void* moduleFunction(const std::string& file, const char* entry, const std::string& forWhat) {
  // Kept open to the end of the run: what it gave may be in use until then. Loading the same
  // file again gives the same module.
  void* module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  const auto refuse = [&] {
    const char* why = ::dlerror();
    throw Failure("cannot load " + file + ", " + forWhat + ": " +
                  (why != nullptr ? why : "no reason given"));
  };
  if (module == nullptr) refuse();
  void* function = ::dlsym(module, entry);
  if (function == nullptr) refuse();
  return function;
}

}  // namespace pellora::pooltool
