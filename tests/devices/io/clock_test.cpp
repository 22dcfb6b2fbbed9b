// The clock: the time and date texts, and the seconds that seed the random generator.

#include "devices/io/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ground/random.h"
#include "support/fixed_clock.h"

namespace pellora {
namespace {

constexpr double kScale = 16777216.0;  // the draws are states / 2^24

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
