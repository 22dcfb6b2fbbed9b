#pragma once
// The clock seam and the texts made from it.

#include <string>

namespace pellora {

struct DateReading {
  int year = 2000, month = 1, day = 1;
};

struct TimeReading {
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateReading readDate() = 0;
  virtual TimeReading readTime() = 0;
};

// The local date and time of the machine.
class SystemClock final : public Clock {
 public:
  DateReading readDate() override;
  TimeReading readTime() override;
};

float secondsSinceMidnight(Clock& clock);
std::string dateText(Clock& clock);  // mm-dd-yyyy
std::string timeText(Clock& clock);  // hh:mm:ss, seconds rounded from the hundredths

}  // namespace pellora
