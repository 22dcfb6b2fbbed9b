#pragma once
// The release fixtures of these tests, and pool text made of lines.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace pellora::pooltool::testing {

// A file of the source tree, by its path from the top, read whole.
inline std::string sourceFile(std::string_view name) {
  const char* source = std::getenv("PELLORA_SOURCE_DIR");
  const std::string path = std::string(source ? source : ".") + "/" + std::string(name);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// A file of fixtures/, read whole.
inline std::string fixture(std::string_view name) {
  return sourceFile("tests/pooltool/fixtures/" + std::string(name));
}

// Lines joined with `end` after each one.
inline std::string joined(const std::vector<std::string>& lines, std::string_view end = "\n") {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += end;
  }
  return text;
}

}  // namespace pellora::pooltool::testing
