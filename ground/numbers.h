#pragma once
// Numeric rules: numbers are stored as binary32 and evaluated in binary64.

#include <cstdint>
#include <source_location>

namespace pellora {

// The floor, in the evaluation format.
double integerPart(double value);
// Nearest whole number, ties to even; "Overflow" outside -32768..32767.
std::int16_t roundToInt16(double value,
                          std::source_location where = std::source_location::current());
// a / b: "Overflow" for 0 / 0, "Division by zero" for any other number / 0.
double divide(double a, double b, std::source_location where = std::source_location::current());
// Rounds to binary32 when a result is stored: "Overflow" when it is too large.
float storeNumber(double value, std::source_location where = std::source_location::current());

}  // namespace pellora
