// The numeric rules and the random generator.

#include "ground/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "ground/random.h"
#include "support/raised_by.h"

namespace pellora {
namespace {

using testing::raisedBy;

constexpr double kScale = 16777216.0;

TEST(Random, DrawsAreExactAndBelowOne) {
  EXPECT_EQ(0.764141261577606201171875, 12820163 / kScale);  // the first vector, written out
  RandomGenerator generator;
  for (int i = 0; i < 1000; ++i) {
    const float draw = drawRandom(generator);
    EXPECT_EQ(static_cast<double>(draw), generator.state / kScale);
    EXPECT_LT(draw, 1.0f);
  }
}

TEST(Random, SeedingKeepsTheLowByte) {
  RandomGenerator generator{0xABCDEF};
  seedRandom(generator, 43200.0);
  EXPECT_EQ(generator.state, 0x58E5EFu);
}

// The state before `target`: the generator run backwards.
std::uint32_t stateBefore(std::uint32_t target) {
  std::uint32_t inverse = 16598013;  // Newton's iteration for the inverse of an odd number
  for (int i = 0; i < 5; ++i) inverse *= 2 - 16598013u * inverse;
  return ((target - 12820163u) * inverse) & 0xFFFFFF;
}

TEST(Random, DrawnPlaceUsesTheUnroundedProduct) {
  RandomGenerator generator{stateBefore(11744051)};
  const float draw = drawRandom(generator);
  EXPECT_EQ(generator.state, 11744051u);
  const double groupSize = 10.0f;
  EXPECT_EQ(integerPart(static_cast<double>(draw) * groupSize), 6.0);
  EXPECT_EQ(roundToInt16(integerPart(static_cast<double>(draw) * groupSize) + 1), 7);
  EXPECT_EQ(draw * 10.0f, 7.0f);  // what rounding to binary32 first would have given
}

TEST(Numbers, IntegerPart) {
  const std::pair<double, double> cases[] = {{2.7, 2},    {-0.5, -1}, {5, 5},
                                             {0.9999, 0}, {-3, -3},   {1e20 + 0.5, 1e20}};
  for (auto [value, expected] : cases) EXPECT_EQ(integerPart(value), expected) << value;
}

TEST(Numbers, RoundToInt16) {
  const std::pair<double, int> cases[] = {{2.5, 2},           {3.5, 4},         {-2.5, -2},
                                          {-32768.5, -32768}, {32767.4, 32767}, {0.49, 0},
                                          {-0.5, 0},          {1.5, 2},         {7, 7}};
  for (auto [value, expected] : cases) EXPECT_EQ(roundToInt16(value), expected) << value;
  for (double value : {32767.5, -32768.51, 40000.0, -1e300, std::nan("")}) {
    EXPECT_EQ(raisedBy([&] { roundToInt16(value); }), ErrorKind::Overflow) << value;
  }
}

TEST(Numbers, Divide) {
  EXPECT_EQ(divide(1, 4), 0.25);
  EXPECT_EQ(raisedBy([] { divide(0, 0); }), ErrorKind::Overflow);
  EXPECT_EQ(raisedBy([] { divide(1, 0); }), ErrorKind::DivisionByZero);
  EXPECT_EQ(raisedBy([] { divide(-5, -0.0); }), ErrorKind::DivisionByZero);
  EXPECT_EQ(raisedBy([] { divide(1e300, 1e-300); }), ErrorKind::Overflow);
}

TEST(Numbers, StoreNumber) {
  constexpr float kLargest = std::numeric_limits<float>::max();
  EXPECT_EQ(storeNumber(0.1), 0.1f);
  EXPECT_EQ(storeNumber(-74.0), -74.0f);
  EXPECT_EQ(storeNumber(kLargest), kLargest);
  EXPECT_EQ(storeNumber(0x1.fffffefffffffp127), kLargest);  // just below the overflow point
  EXPECT_EQ(storeNumber(-0x1.fffffefffffffp127), -kLargest);
  for (double value : {0x1.ffffffp127, 1e39, -1e39, std::nan("")}) {
    EXPECT_EQ(raisedBy([&] { storeNumber(value); }), ErrorKind::Overflow) << value;
  }
}

}  // namespace
}  // namespace pellora
