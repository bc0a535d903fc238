/*
 * Splits a count of seconds into whole days, which std::chrono turns into a calendar date, and a
 * remainder for the clock.
 */
#include "inspect/palm_date.h"

#include <chrono>
#include <cstdio>

std::string FormatPalmDate(std::uint32_t seconds) {
  using namespace std::chrono;
  constexpr sys_days kEpoch = year{1904} / January / 1;
  constexpr std::uint32_t kDay = 24 * 60 * 60;
  // 90061 seconds are one day and 3661 seconds: 1904-01-02 01:01:01.
  const year_month_day date{kEpoch + days{seconds / kDay}};
  const std::uint32_t time = seconds % kDay;
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02u:%02u:%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), time / 3600,
                time / 60 % 60, time % 60);
  return text;
}
