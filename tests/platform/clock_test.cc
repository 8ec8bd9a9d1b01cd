/*
 * Checks that BreakDown takes a LocalMs value apart into the same fields, with weekdays counted
 * from Sunday as 0.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace vx2 {
namespace {

TEST(ClockTest, BreakDownRoundTripsAndKnowsTheWeekday) {
  const LocalTime t = BreakDown(LocalMs(1998, 1, 5, 14, 7, 33, 250));
  EXPECT_EQ(t.year, 1998);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 5);
  EXPECT_EQ(t.weekday, 1);  // a Monday
  EXPECT_EQ(t.hour, 14);
  EXPECT_EQ(t.minute, 7);
  EXPECT_EQ(t.second, 33);
  EXPECT_EQ(t.millis, 250);
  EXPECT_EQ(BreakDown(0).weekday, 4);  // 1970-01-01 was a Thursday
  // 2000 is a leap year because it divides by 400.
  EXPECT_EQ(BreakDown(LocalMs(2000, 2, 29, 0, 0, 0)).day, 29);
}

}  // namespace
}  // namespace vx2
