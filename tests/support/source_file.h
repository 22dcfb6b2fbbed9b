#pragma once
// A file of the source tree, for the tests that read fixtures and sample pools.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace pellora::testing {

// The file at `name`, its path from the top of the source tree, read whole.
inline std::string sourceFile(std::string_view name) {
  const char* source = std::getenv("PELLORA_SOURCE_DIR");
  const std::string path = std::string(source ? source : ".") + "/" + std::string(name);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace pellora::testing
