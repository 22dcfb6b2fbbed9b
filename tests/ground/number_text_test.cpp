#include "ground/number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace pellora {
namespace {

struct Case {
  float value;
  const char* text;
};

TEST(NumberText, Table) {
  const Case cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {35.0f, " 35"},
      {5000.0f, " 5000"},
      {-3.0f, "-3"},
      {0.5f, " .5"},
      {2.0f / 3.0f, " .6666667"},
      {100.0f / 3.0f, " 33.33333"},
      {1234567.0f, " 1234567"},
      {12345678.0f, " 1.234568E+07"},
      {10000000.0f, " 1E+07"},
      {0.0000001f, " .0000001"},
      {0.00000015f, " 1.5E-07"},
      // rounding, carry and the change of form
      {9999999.0f, " 9999999"},
      {9999999.5f, " 1E+07"},        // not a binary32 value: it is stored as 10000000
      {99999.99609375f, " 100000"},  // carry out of the first digit
      {999999.9375f, " 999999.9"},
      {12345675.0f, " 1.234568E+07"},  // a following 5 rounds up
      {12345665.0f, " 1.234567E+07"},  // up, not to even
      {0.00000001f, " 1E-08"},
      {-0.25f, "-.25"},
      {74.0f, " 74"},
      {100.0f, " 100"},
      {1.5f, " 1.5"},
      {123.456f, " 123.456"},
      {-1234567.0f, "-1234567"},
      {0.01f, " .01"},
      {1e20f, " 1E+20"},
      {-2.5e-20f, "-2.5E-20"},
      {std::numeric_limits<float>::max(), " 3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
  };
  for (const Case& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace pellora
