#include "ground/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace pellora {
namespace {

constexpr int kSignificantDigits = 7;

// |value| as D x 10^exponent, D a whole number of 1 to 7 digits without trailing zeros.
struct DecimalValue {
  std::string digits;
  int exponent = 0;
};

// Rounds the exact binary value to 7 significant digits, a following digit of 5 or more
// rounding up. A binary32 value has at most 112 significant decimal digits, so this many
// digits of the expansion are exact and the digit after the seventh decides alone.
DecimalValue roundedDecimal(float magnitude) {
  if (magnitude == 0.0f) return {"0", 0};
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "%.120e", static_cast<double>(magnitude));
  const std::string_view text = buffer;
  std::string digits;
  digits += text[0];
  digits.append(text.substr(2, kSignificantDigits - 1));
  const char following = text[1 + kSignificantDigits];
  int power = std::atoi(buffer + text.find('e') + 1);  // of the first digit

  if (following >= '5') {
    int i = kSignificantDigits - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++power;
    }
  }
  int exponent = power - (kSignificantDigits - 1);
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  return {digits, exponent};
}

std::string exponentForm(const DecimalValue& value) {
  const int digitCount = static_cast<int>(value.digits.size());
  std::string text(1, value.digits[0]);
  if (digitCount > 1) text += "." + value.digits.substr(1);
  const int power = value.exponent + digitCount - 1;
  text += power < 0 ? "E-" : "E+";
  const int magnitude = std::abs(power);
  if (magnitude < 10) text += '0';
  text += std::to_string(magnitude);
  return text;
}

std::string plainForm(const DecimalValue& value) {
  const int digitCount = static_cast<int>(value.digits.size());
  const int before = digitCount + value.exponent;  // digits before the point
  if (before <= 0) return "." + std::string(-before, '0') + value.digits;
  if (before < digitCount) {
    return value.digits.substr(0, before) + "." + value.digits.substr(before);
  }
  return value.digits + std::string(before - digitCount, '0');
}

}  // namespace

std::string numberText(float value) {
  std::string text = value < 0 ? "-" : " ";
  // Stored numbers are always finite (storing an overflow is an error); this only keeps the
  // text sensible should one ever get here.
  if (!std::isfinite(value)) return text + (std::isnan(value) ? "NaN" : "Inf");
  const DecimalValue decimal = roundedDecimal(std::fabs(value));
  const int digitCount = static_cast<int>(decimal.digits.size());
  const bool exponent = std::abs(decimal.exponent) > kSignificantDigits ||
                        digitCount + decimal.exponent > kSignificantDigits;
  return text + (exponent ? exponentForm(decimal) : plainForm(decimal));
}

}  // namespace pellora
