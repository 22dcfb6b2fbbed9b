#pragma once
// Functions of a shared library that is loaded while the program runs (dlopen), bound by name.

#include <dlfcn.h>

#include <algorithm>
#include <initializer_list>

namespace pellora {

// Binds `call` to the function `name` of `library`; false when the library has none of that name.
template <typename Function>
bool bindFunction(void* library, const char* name, Function& call) {
  void* symbol = ::dlsym(library, name);
  call = reinterpret_cast<Function>(symbol);
  return symbol != nullptr;
}

// True when every binding of the list succeeded.
inline bool allBound(std::initializer_list<bool> bound) {
  return std::all_of(bound.begin(), bound.end(), [](bool b) { return b; });
}

}  // namespace pellora
