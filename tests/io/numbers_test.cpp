#include "ground/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "devices/io/clock.h"
#include "ground/random.h"
#include "io/io_checks.h"
#include "support/fixed_clock.h"

namespace pellora {
namespace {

using testing::raisedBy;

constexpr double kScale = 16777216.0;

struct SeedCase {
  TimeReading time;
  float seconds;
  std::uint32_t seededState;
  std::vector<std::uint32_t> draws;  // the next states; each draw is state / 2^24
};

TEST(Random, SeedAndDrawVectors) {
  const SeedCase cases[] = {
      {{0, 0, 0, 0}, 0.0f, 0, {12820163, 6000250, 1792853}},
      {{12, 34, 56, 78}, 45296.78125f, 6225664, {6463939, 4883834, 15365717}},
      {{12, 0, 0, 0}, 43200.0f, 5825792, {9236419}},
  };
  for (const SeedCase& c : cases) {
    FixedClock clock({2000, 1, 1}, c.time);
    const float seconds = secondsSinceMidnight(clock);
    EXPECT_EQ(seconds, c.seconds);
    RandomGenerator generator;
    EXPECT_EQ(generator.state, 327680u);
    seedRandom(generator, static_cast<double>(seconds));
    EXPECT_EQ(generator.state, c.seededState);
    for (const std::uint32_t state : c.draws) {
      EXPECT_EQ(static_cast<double>(drawRandom(generator)), state / kScale);
    }
  }
}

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

TEST(Clock, SecondsAreNotRoundedToWholeSeconds) {
  FixedClock clock({2000, 1, 1}, {23, 59, 59, 99});
  EXPECT_EQ(secondsSinceMidnight(clock), 86399.9921875f);
}

TEST(Clock, TimeText) {
  const std::pair<TimeReading, const char*> cases[] = {
      {{9, 5, 3, 0}, "09:05:03"},     {{23, 59, 59, 49}, "23:59:59"},
      {{12, 59, 59, 50}, "13:00:00"}, {{23, 59, 59, 50}, "24:00:00"},
      {{0, 0, 0, 0}, "00:00:00"},     {{14, 22, 5, 99}, "14:22:06"},
  };
  for (const auto& [time, expected] : cases) {
    FixedClock clock({2000, 1, 1}, time);
    EXPECT_EQ(timeText(clock), expected);
  }
}

TEST(Clock, DateText) {
  const std::pair<DateReading, const char*> cases[] = {
      {{1999, 12, 31}, "12-31-1999"}, {{2000, 1, 1}, "01-01-2000"}, {{2001, 3, 15}, "03-15-2001"}};
  for (const auto& [date, expected] : cases) {
    FixedClock clock(date, {});
    EXPECT_EQ(dateText(clock), expected);
  }
}

TEST(Clock, SystemClockFieldsAreInRange) {
  SystemClock clock;
  const DateReading date = clock.readDate();
  const TimeReading time = clock.readTime();
  EXPECT_GE(date.year, 2000);
  EXPECT_TRUE(date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= 31);
  EXPECT_TRUE(time.hour >= 0 && time.hour <= 23 && time.minute >= 0 && time.minute <= 59);
  EXPECT_TRUE(time.second >= 0 && time.second <= 59);
  EXPECT_TRUE(time.hundredths >= 0 && time.hundredths <= 99);
  EXPECT_EQ(dateText(clock).size(), 10u);
  EXPECT_EQ(timeText(clock).size(), 8u);
}

}  // namespace
}  // namespace pellora
