#include "ground/numbers.h"

#include <cmath>
#include <limits>

#include "ground/run_error.h"

namespace pellora {
namespace {

// The smallest magnitude that rounds to infinity in binary32: halfway between the largest float
// and 2^128, where ties to even goes up (the largest float has an odd significand).
constexpr double kFloatOverflow = 0x1.ffffffp127;

}  // namespace

double integerPart(double value) {
  return std::floor(value);
}

std::int16_t roundToInt16(double value, std::source_location where) {
  // Rounded by hand rather than through the floating-point environment, whose mode may be changed.
  double whole = std::floor(value);
  const double fraction = value - whole;  // exact: both lie within one unit of each other
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  if (!(whole >= -32768.0 && whole <= 32767.0)) raise(ErrorKind::Overflow, where);
  return static_cast<std::int16_t>(whole);
}

double divide(double a, double b, std::source_location where) {
  if (b == 0.0) raise(a == 0.0 ? ErrorKind::Overflow : ErrorKind::DivisionByZero, where);
  const double quotient = a / b;
  if (!std::isfinite(quotient)) raise(ErrorKind::Overflow, where);
  return quotient;
}

float storeNumber(double value, std::source_location where) {
  if (!(std::fabs(value) < kFloatOverflow)) raise(ErrorKind::Overflow, where);
  // Between the largest float and the overflow point the nearest float is the largest one; the
  // conversion itself is only defined inside the float range.
  constexpr double kLargest = std::numeric_limits<float>::max();
  if (value > kLargest) return std::numeric_limits<float>::max();
  if (value < -kLargest) return -std::numeric_limits<float>::max();
  return static_cast<float>(value);
}

}  // namespace pellora
