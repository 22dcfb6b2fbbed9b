// Reading a number or a string value from a typed line, over arbitrary lines.

#include "terminal/keyboard/typed_values.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"

namespace {

using pellora::readTypedNumber;
using pellora::readTypedString;
using pellora::TypedNumber;
using pellora::fuzz::require;

bool sameNumber(const TypedNumber& a, const TypedNumber& b) {
  if (a.status != b.status) return false;
  if (a.status == TypedNumber::Status::Error) return a.error == b.error;
  return std::bit_cast<std::uint32_t>(a.value) == std::bit_cast<std::uint32_t>(b.value);
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// A decimal number as the C library writes one: sign, digits, point, digits, exponent; no blanks.
bool isPlainDecimal(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  const std::size_t digitsFrom = at;
  while (at < text.size() && isDigit(text[at])) ++at;
  if (at == digitsFrom) return false;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && isDigit(text[at])) ++at;
  }
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    const std::size_t exponentFrom = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    if (at == exponentFrom) return false;
  }
  return at == text.size();
}

void checkNumber(const std::string& line) {
  const TypedNumber number = readTypedNumber(line);
  if (number.status == TypedNumber::Status::Ok) {
    require(std::isfinite(number.value), "an Ok number is finite");
    for (const char* blanks : {" ", "\t", "\n", " \t\n  "}) {
      require(sameNumber(readTypedNumber(line + blanks), number), "trailing blanks change nothing");
    }
  } else {
    require(number.value == 0, "a line that is not a number gives no value");
  }
  require(sameNumber(readTypedNumber(" \t\n" + line), number), "leading blanks change nothing");

  if (isPlainDecimal(line)) {
    // The C library rounds a decimal to single precision the same way.
    errno = 0;
    const float expected = std::strtof(line.c_str(), nullptr);
    if (errno == 0) {
      require(number.status == TypedNumber::Status::Ok && number.value == expected,
              "a plain decimal reads as the nearest single-precision value");
    } else if (std::isinf(expected)) {
      require(number.status == TypedNumber::Status::Error &&
                  number.error == pellora::ErrorKind::Overflow,
              "a decimal too large for single precision is an overflow");
    }
  }
}

void checkString(const std::string& line) {
  const std::optional<std::string> value = readTypedString(line);
  require(readTypedString(" \t\n" + line) == value, "leading blanks change nothing");
  if (!value) return;
  require(line.find(*value) != std::string::npos, "the value is a piece of the line as typed");
  const std::size_t first = line.find_first_not_of(" \t\n");
  const bool quoted = first != std::string::npos && line[first] == '"';
  if (quoted) {
    require(value->find('"') == std::string::npos, "a quoted value stops at the next quote");
    return;
  }
  require(value->find(',') == std::string::npos, "an unquoted value stops at a comma");
  require(value->empty() || (value->front() != ' ' && value->front() != '\t' &&
                             value->front() != '\n' && value->back() != ' '),
          "an unquoted value has no blanks around it");
  require(readTypedString(line + "   ") == value, "trailing spaces change nothing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  checkNumber(line);
  checkString(line);
  return 0;
}
