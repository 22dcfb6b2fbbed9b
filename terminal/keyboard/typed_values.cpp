// Reading a number or a string value from a typed line.

#include "terminal/keyboard/typed_values.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

#include "ground/characters.h"

namespace pellora {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
// Inside a decimal number the carriage return is a blank as well.
bool isNumberBlank(char c) {
  return isBlank(c) || c == '\r';
}
bool isTypeMark(char c) {
  return c == '!' || c == '#' || c == '%' || c == '&';
}

// Reads the line from `at`, one byte at a time.
struct Cursor {
  std::string_view line;
  std::size_t at = 0;

  bool atEnd() const { return at >= line.size(); }
  char peek() const { return atEnd() ? '\0' : line[at]; }
  void skip(bool (*blank)(char)) {
    while (!atEnd() && blank(line[at])) ++at;
  }
  // The next byte after blanks inside a number, without consuming the blanks when it is not
  // wanted: "1 2" is 12, while the blank in "1 x" ends the number.
  bool takeAfterBlanks(bool (*wanted)(char), char& taken) {
    std::size_t next = at;
    while (next < line.size() && isNumberBlank(line[next])) ++next;
    if (next >= line.size() || !wanted(line[next])) return false;
    taken = line[next];
    at = next + 1;
    return true;
  }
};

int digitValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// "&H" hexadecimal, "&O" or "&" octal, the '&' already taken.
TypedNumber readBasedNumber(Cursor& cursor) {
  int base = 8;
  if (cursor.peek() == 'H' || cursor.peek() == 'h') {
    base = 16;
    ++cursor.at;
  } else if (cursor.peek() == 'O' || cursor.peek() == 'o') {
    ++cursor.at;
  }
  std::int64_t value = 0;
  while (!cursor.atEnd() && digitValue(cursor.peek()) < base) {
    value = std::min<std::int64_t>(value * base + digitValue(cursor.peek()), 1 << 20);
    ++cursor.at;
  }
  // 32768-65535 are the 16-bit two's-complement negatives. Values from 65536 on do not fit the
  // 16 bits the form stands for and are an overflow.
  if (value > 0xFFFF) return {TypedNumber::Status::Error, 0, ErrorKind::Overflow};
  if (value >= 0x8000) value -= 0x10000;
  return {TypedNumber::Status::Ok, static_cast<float>(value), ErrorKind::Overflow};
}

// A decimal number with optional sign, point and exponent; blanks inside it are skipped.
TypedNumber readDecimalNumber(Cursor& cursor) {
  std::string text;  // the number as from_chars reads it: "-12.5e3"
  char c = 0;
  if (cursor.takeAfterBlanks([](char x) { return x == '+' || x == '-'; }, c) && c == '-') {
    text += '-';
  }
  bool digits = false, point = false;
  for (;;) {
    if (cursor.takeAfterBlanks(isDigit, c)) {
      text += c;
      digits = true;
    } else if (!point && cursor.takeAfterBlanks([](char x) { return x == '.'; }, c)) {
      text += '.';
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return {TypedNumber::Status::Ok, 0, ErrorKind::Overflow};  // "", "-", "."
  int exponent = 0;
  if (cursor.takeAfterBlanks([](char x) { return x == 'E' || x == 'e' || x == 'D' || x == 'd'; },
                             c)) {
    const bool negative =
        cursor.takeAfterBlanks([](char x) { return x == '+' || x == '-'; }, c) && c == '-';
    // Past five digits the exponent only decides between overflow and zero.
    while (cursor.takeAfterBlanks(isDigit, c))
      exponent = std::min(exponent * 10 + (c - '0'), 99999);
    if (negative) exponent = -exponent;
  }
  text += 'e' + std::to_string(exponent);

  float value = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec ==
      std::errc::result_out_of_range) {
    // Too large for single precision is an overflow; too small to be held is zero. The power of
    // ten of the first significant digit tells which.
    const std::size_t pointAt = std::min(text.find('.'), text.find('e'));
    const std::size_t first = text.find_first_of("123456789");
    const long long power = exponent + static_cast<long long>(pointAt) -
                            static_cast<long long>(first) - (first < pointAt ? 1 : 0);
    if (power >= 0) return {TypedNumber::Status::Error, 0, ErrorKind::Overflow};
    value = text[0] == '-' ? -0.0f : 0.0f;
  }
  return {TypedNumber::Status::Ok, value, ErrorKind::Overflow};
}

}  // namespace

TypedNumber readTypedNumber(std::string_view line) {
  Cursor cursor{line};
  cursor.skip(isBlank);
  TypedNumber number;
  if (cursor.peek() == '&') {
    ++cursor.at;
    number = readBasedNumber(cursor);
  } else {
    number = readDecimalNumber(cursor);
  }
  if (number.status == TypedNumber::Status::Error) return number;
  // A type mark is accepted and changes nothing: the value is kept as a single-precision number
  // whatever the mark asks for.
  if (isTypeMark(cursor.peek())) ++cursor.at;
  cursor.skip(isBlank);
  if (!cursor.atEnd()) return {TypedNumber::Status::Bad, 0, ErrorKind::Overflow};
  return number;
}

std::optional<std::string> readTypedString(std::string_view line) {
  Cursor cursor{line};
  cursor.skip(isBlank);
  std::string value;
  if (cursor.peek() == '"') {
    const std::size_t start = cursor.at + 1;
    const std::size_t close = line.find('"', start);
    value = line.substr(start,
                        close == std::string_view::npos ? std::string_view::npos : close - start);
    cursor.at = close == std::string_view::npos ? line.size() : close + 1;
  } else {
    const std::size_t comma = std::min(line.find(',', cursor.at), line.size());
    value = line.substr(cursor.at, comma - cursor.at);
    value.erase(value.find_last_not_of(' ') + 1);
    cursor.at = comma;
  }
  cursor.skip(isBlank);
  if (!cursor.atEnd()) return std::nullopt;
  return value;
}

}  // namespace pellora
