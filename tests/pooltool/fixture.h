#pragma once
// The release fixtures of these tests, and pool text made of lines.

#include <string>
#include <string_view>
#include <vector>

#include "support/source_file.h"

namespace pellora::pooltool::testing {

using pellora::testing::sourceFile;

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
