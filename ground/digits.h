#pragma once
// Decimal digits read as a number, the one way every file format, reply and option reads them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ground/characters.h"

namespace pellora {

struct DigitRun {
  std::int64_t value = 0;
  std::size_t length = 0;  // how many digits; 0 when `text` does not start with one
};

// The decimal digits at the start of `text`, up to the first byte that is no digit: their value,
// held at `most` once it gets there, so that a long run of digits in a hostile text cannot
// overflow (a value held so is past every bound all the same).
inline DigitRun leadingDigits(std::string_view text, std::int64_t most = 1'000'000'000'000) {
  DigitRun run;
  for (; run.length < text.size() && isDigit(text[run.length]); ++run.length) {
    run.value = std::min(run.value * 10 + (text[run.length] - '0'), most);
  }
  return run;
}

// Whether `text` is digits and nothing else, at least one.
inline bool allDigits(std::string_view text) {
  return !text.empty() && leadingDigits(text).length == text.size();
}

}  // namespace pellora
