#pragma once
// A clock that always reads the same, so that dates, times and the seed are known in tests.

#include "devices/io/clock.h"

namespace pellora {

class FixedClock final : public Clock {
 public:
  FixedClock(DateReading date_, TimeReading time_) : date(date_), time(time_) {}
  DateReading readDate() override { return date; }
  TimeReading readTime() override { return time; }
  DateReading date;
  TimeReading time;
};

}  // namespace pellora
