/*
 * Converts between calendar fields and a local millisecond count by way of whole days, using years
 * that start in March so that the leap day falls at the end.
 */
#include "platform/clock.h"

namespace vx2 {
namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

int64_t LocalMs(int year, int month, int day, int hour, int minute, int second,
                int millis) {
  const int64_t days = DaysFromCivil(year, month, day);
  return ((days * 24 + hour) * 60 + minute) * 60000 + second * 1000LL + millis;
}

LocalTime BreakDown(int64_t local_ms) {
  // Rounds down, not towards zero: -1 ms gives day -1 and 86399999 ms of day, which is
  // 23:59:59.999 on 1969-12-31.
  int64_t days = local_ms >= 0 ? local_ms / 86400000
                               : -((-local_ms + 86399999) / 86400000);
  int64_t ms_of_day = local_ms - days * 86400000;
  LocalTime t;
  // The remainder can be as low as -6; adding 11 keeps the sum positive and makes day 0 give 4.
  t.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01: Thu
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  // Takes the leap days out before dividing: the era's last day, 146096, gives 145999 / 365 = 399,
  // not 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
  t.hour = static_cast<int>(ms_of_day / 3600000);
  t.minute = static_cast<int>(ms_of_day / 60000 % 60);
  t.second = static_cast<int>(ms_of_day / 1000 % 60);
  t.millis = static_cast<int>(ms_of_day % 1000);
  return t;
}

}  // namespace vx2
