#include "ui/tones.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "support/test_app.h"
#include "ui/keyboard.h"
#include "ui/screens.h"

namespace vx2 {
namespace {

using Tones = std::vector<std::pair<int, double>>;

Tones Recorded(const test::TestApp& t) {
  Tones out;
  for (const auto& tone : t.speaker.tones)
    out.emplace_back(tone.hz, tone.ticks);
  return out;
}

TEST(TonesTest, BleepRisesInFiveStepsWithPauses) {
  test::TestApp t;
  Bleep(t.app);
  EXPECT_EQ(Recorded(t), (Tones{{1000, 1},
                                {32767, 1},
                                {1250, 1},
                                {32767, 1},
                                {1500, 1},
                                {32767, 1},
                                {1750, 1},
                                {32767, 1},
                                {2000, 1},
                                {32767, 1}}));
}

TEST(TonesTest, LoToneIsShortAndLow) {
  test::TestApp t;
  LoTone(t.app);
  EXPECT_EQ(Recorded(t), (Tones{{125, 1}}));
}

TEST(TonesTest, SoundOffSilencesTonesAndMessageBells) {
  test::TestApp t;
  t.FullScreen();
  t.app.set.sound = false;
  Bleep(t.app);
  LoTone(t.app);
  Message(t.app, 1, "\aError: one bell");
  Message(t.app, 1, "\a\aError: two bells");
  // A pause across the full hour: the chime stays silent too.
  t.app.set.clock = true;
  t.clock.Set(2026, 12, 31, 13, 59, 59);
  Delay(t.app, 2, false);
  EXPECT_TRUE(t.speaker.tones.empty());
  EXPECT_EQ(t.display.bells, 0);
  // The bells are still taken off the text.
  EXPECT_EQ(t.Text(21, 6, 17), "Error: two bells ");
}

// The wait ends by the clock: seconds since midnight as Delay sees them.
int64_t MsOfDay(const test::TestApp& t) { return t.clock.Peek() % 86400000; }

TEST(DelayTest, AWaitAcrossMidnightEndsOnTime) {
  test::TestApp t;
  t.clock.Set(2026, 12, 31, 23, 59, 55);
  Delay(t.app, 15, true);
  // Ends at 00:00:10 of the next day: not at once, not a day later.
  EXPECT_GE(t.clock.Peek(), LocalMs(2027, 1, 1, 0, 0, 10));
  EXPECT_LT(t.clock.Peek(), LocalMs(2027, 1, 1, 0, 0, 11));
}

TEST(DelayTest, AKeyEndsTheWaitEarlyWhenAsked) {
  test::TestApp t;
  t.clock.Set(2026, 12, 31, 10, 0, 0);
  t.keys.KeyAfter(20, "x");
  Delay(t.app, 15, true);
  EXPECT_EQ(t.keys.Pending(), 0u);
  EXPECT_LT(MsOfDay(t), (10 * 3600 + 1) * 1000LL);
}

TEST(DelayTest, WithoutKeyEndsKeysAreThrownAwayAndTheFullTimeWaited) {
  test::TestApp t;
  t.clock.Set(2026, 12, 31, 10, 0, 0);
  t.keys.Type("abc");
  Delay(t.app, 3, false);
  EXPECT_EQ(t.keys.Pending(), 0u);
  EXPECT_GE(MsOfDay(t), (10 * 3600 + 3) * 1000LL);
  EXPECT_LT(MsOfDay(t), (10 * 3600 + 4) * 1000LL);
}

TEST(DelayTest, ZeroSecondsWaitsForTheFirstKeyEvenWithoutKeyEnds) {
  test::TestApp t;
  t.clock.Set(2026, 12, 31, 10, 0, 0);
  t.keys.KeyAfter(3000, "x");  // about a minute of polling
  t.keys.Type("y");
  Delay(t.app, 0, false);
  EXPECT_EQ(t.keys.Pending(), 1u);  // "y" is still there
  EXPECT_GT(MsOfDay(t), (10 * 3600 + 20) * 1000LL);
}

}  // namespace
}  // namespace vx2
