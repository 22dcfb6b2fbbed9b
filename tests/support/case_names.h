#pragma once
// Names of parameterised cases made from the text they type or the bytes they send, so that a
// case reads as what it tries ("Minus_3", "Esc_Bracket_A") and not as a number.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace pellora::testing {

// Runs of letters and digits stay as they are; every other character becomes a word of its own
// ("Blank", "Point", "Esc"; "U2018" for a UTF-8 character, "x1F" for any other byte), and the
// pieces are joined by "_". No text at all is "Empty".
std::string textCaseName(std::string_view text);

// The name generator of a suite whose cases are (or hold, in `field`) such a text.
inline auto namedByText() {
  return [](const auto& info) { return textCaseName(info.param); };
}
template <typename Case, typename Text>
auto namedByText(Text Case::*field) {
  return [field](const ::testing::TestParamInfo<Case>& info) {
    return textCaseName(info.param.*field);
  };
}

}  // namespace pellora::testing
