#pragma once
// Reading a number or a string value from a typed line.

#include <optional>
#include <string>
#include <string_view>

#include "ground/run_error.h"

namespace pellora {

struct TypedNumber {
  enum class Status { Ok, Bad, Error } status = Status::Bad;
  float value = 0;
  ErrorKind error = ErrorKind::Overflow;  // with Status::Error
};

TypedNumber readTypedNumber(std::string_view line);
// The value, or nothing when the line is bad.
std::optional<std::string> readTypedString(std::string_view line);

}  // namespace pellora
