#pragma once
// A finding of the import or the check, tied to a line of the file it was found in.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace pellora::pooltool {

struct Problem {
  int line = 0;  // from 1, as a text editor counts the file's lines
  std::string what;
};

// One line each, "FILE:LINE: " and the label, as compilers and editors take them.
inline void writeProblems(std::ostream& out, const std::string& file,
                          const std::vector<Problem>& problems, std::string_view label = "") {
  for (const Problem& problem : problems) {
    out << file << ':' << problem.line << ": " << label << problem.what << '\n';
  }
}

}  // namespace pellora::pooltool
