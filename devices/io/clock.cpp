#include "devices/io/clock.h"

#include <time.h>

#include <algorithm>
#include <cstdio>

namespace pellora {
namespace {

struct LocalNow {
  tm fields{};
  long nanoseconds = 0;
};

LocalNow readLocalNow() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  LocalNow local;
  local.nanoseconds = now.tv_nsec;
  ::localtime_r(&now.tv_sec, &local.fields);
  return local;
}

}  // namespace

DateReading SystemClock::readDate() {
  const LocalNow now = readLocalNow();
  return {now.fields.tm_year + 1900, now.fields.tm_mon + 1, now.fields.tm_mday};
}

TimeReading SystemClock::readTime() {
  const LocalNow now = readLocalNow();
  // A leap second (60) is shown as the last second of its minute.
  return {now.fields.tm_hour, now.fields.tm_min, std::min(now.fields.tm_sec, 59),
          static_cast<int>(now.nanoseconds / 10'000'000)};
}

float secondsSinceMidnight(Clock& clock) {
  const TimeReading time = clock.readTime();
  const int hundredths =
      ((time.hour * 60 + time.minute) * 60 + time.second) * 100 + time.hundredths;
  // Both operands are exact in binary32 and one division rounds once: the nearest value.
  return static_cast<float>(hundredths) / 100.0f;
}

std::string dateText(Clock& clock) {
  const DateReading date = clock.readDate();
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month, date.day, date.year);
  return text;
}

std::string timeText(Clock& clock) {
  TimeReading time = clock.readTime();
  // The seconds are rounded from the hundredths; the carry may reach 24:00:00, never the date.
  if (time.hundredths >= 50) ++time.second;
  if (time.second == 60) {
    time.second = 0;
    ++time.minute;
  }
  if (time.minute == 60) {
    time.minute = 0;
    ++time.hour;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour, time.minute, time.second);
  return text;
}

}  // namespace pellora
