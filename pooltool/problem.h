#pragma once
// A finding of the import or the check, tied to a line of the file it was found in.

#include <string>

namespace pellora::pooltool {

struct Problem {
  int line = 0;  // from 1, as a text editor counts the file's lines
  std::string what;
};

}  // namespace pellora::pooltool
