// Time of day and date. Every read of the time goes through a Clock, so a
// test clock can make a 15-second pause cost nothing.
#ifndef VX2_PLATFORM_CLOCK_H_
#define VX2_PLATFORM_CLOCK_H_

#include <cstdint>

namespace vx2 {

// Local wall-clock time broken down.
struct LocalTime {
  int year = 1970;
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  int weekday = 4;  // 0 = Sunday
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millis = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Local wall time in milliseconds since 1970-01-01 00:00 local time.
  virtual int64_t NowMs() = 0;
};

// Breaks a local millisecond count down into date and time.
LocalTime BreakDown(int64_t local_ms);
// The local millisecond count of a date and time.
int64_t LocalMs(int year, int month, int day, int hour, int minute, int second,
                int millis = 0);

}  // namespace vx2

#endif  // VX2_PLATFORM_CLOCK_H_
