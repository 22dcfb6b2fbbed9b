#pragma once
// The error an operation raises, for checking it in one line.

#include <optional>

#include "ground/run_error.h"

namespace pellora::testing {

template <typename Operation>
std::optional<ErrorKind> raisedBy(Operation&& operation) {
  try {
    operation();
  } catch (const RunError& error) {
    return error.kind;
  }
  return std::nullopt;
}

}  // namespace pellora::testing
