#pragma once
// What every fuzz target shares: a failed property stops the fuzzer at once, so that libFuzzer
// keeps the input that broke it.

#include <cstdio>
#include <cstdlib>
#include <source_location>
#include <string_view>

namespace pellora::fuzz {

inline void require(bool holds, std::string_view property,
                    std::source_location where = std::source_location::current()) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %.*s (%s:%u)\n", static_cast<int>(property.size()),
               property.data(), where.file_name(), static_cast<unsigned>(where.line()));
  std::abort();
}

}  // namespace pellora::fuzz
