#pragma once
// Checks a pool file against the layout rules that the practice runs and the exam pick rely on.

#include <string_view>
#include <vector>

#include "pooltool/problem.h"

namespace pellora::pooltool {

struct CheckResult {
  bool clean() const { return problems.empty(); }
  std::vector<Problem> problems;  // in line order
  int groups = 0;                 // group headers
  int questions = 0;              // question records
  int examLength = 0;             // questions in an exam: one per group header
};

CheckResult checkPool(std::string_view poolBytes);

}  // namespace pellora::pooltool
