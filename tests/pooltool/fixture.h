#pragma once
// The release fixtures of these tests, and pool text made of lines.

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "pooltool/command_table.h"
#include "support/source_file.h"

namespace pellora::pooltool::testing {

using pellora::testing::sourceFile;

// A file of fixtures/, read whole.
inline std::string fixture(std::string_view name) {
  return sourceFile("tests/pooltool/fixtures/" + std::string(name));
}

// What a command of the tool gave: its exit status and what it wrote.
struct ToolOutput {
  int status = -1;
  std::string out;
  std::string err;
};

// `words` as the tool takes them after its name; with `user`, for that history and time,
// otherwise for this user's.
inline ToolOutput runToolOn(const std::vector<std::string>& words, const OutputStyle& style = {},
                            const std::optional<UserState>& user = std::nullopt) {
  std::ostringstream out;
  std::ostringstream err;
  ToolOutput result;
  result.status = user ? runTool(words, out, err, style, *user) : runTool(words, out, err, style);
  result.out = out.str();
  result.err = err.str();
  return result;
}

inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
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
