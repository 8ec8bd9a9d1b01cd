#include "ui/keyboard.h"

#include <gtest/gtest.h>

#include "platform/key_source.h"
#include "support/test_app.h"
#include "ui/line_editor.h"

namespace vx2 {
namespace {

// The clock field ends with character 198 in column 79 of the top row.
bool ClockDrawn(const test::TestApp& t) { return t.At(1, 79).ch == 198; }

class KeyboardTest : public ::testing::Test {
 protected:
  KeyboardTest() {
    t.FullScreen();
    t.app.set.clock = true;
    t.clock.Set(2026, 12, 31, 13, 30, 0);
  }
  test::TestApp t;
};

TEST_F(KeyboardTest, WaitingModeLeavesTheTopRowAlone) {
  t.keys.KeyAfter(5, "a");
  EXPECT_EQ(GetKey(t.app, kKeyWait), "a");
  EXPECT_FALSE(ClockDrawn(t));
  EXPECT_EQ(t.Text(1), std::string(80, ' '));
}

TEST_F(KeyboardTest, ForcedAndPollingModesDrawTheClock) {
  t.keys.Ext(72);
  EXPECT_EQ(GetKey(t.app, kKeyWaitForceClock), ExtKey(72));
  EXPECT_TRUE(ClockDrawn(t));

  test::TestApp p;
  p.FullScreen();
  p.app.set.clock = true;
  EXPECT_EQ(GetKey(p.app, kKeyPoll), "");
  EXPECT_TRUE(ClockDrawn(p));
}

TEST_F(KeyboardTest, TheHourlyChimeSoundsInEveryMode) {
  t.clock.Set(2026, 12, 31, 14, 0, 0);
  t.keys.Type("x");
  EXPECT_EQ(GetKey(t.app, kKeyWait), "x");
  ASSERT_EQ(t.speaker.tones.size(), 3u);
  EXPECT_EQ(t.speaker.tones[0].hz, 2000);
  EXPECT_FALSE(ClockDrawn(t));
}

TEST_F(KeyboardTest, TheClockRunsWhileALineIsEdited) {
  t.keys.Type("ab\r");
  EXPECT_EQ(Build(t.app, 21, 6, 10, "ABC", "", true), "AB");
  EXPECT_TRUE(ClockDrawn(t));
}

TEST_F(KeyboardTest, ProgressIsDueOncePerRefreshInterval) {
  t.clock.step_ms = 1;
  int due = 0;
  for (int i = 0; i < 3000; ++i) due += ProgressDue(t.app) ? 1 : 0;
  // 3000 ms of walking at one item per millisecond: one draw per 30 ms.
  EXPECT_GE(due, 99);
  EXPECT_LE(due, 101);
  // A clock set back does not silence the progress.
  t.clock.Set(2026, 12, 31, 0, 0, 1);
  EXPECT_TRUE(ProgressDue(t.app));
}

}  // namespace
}  // namespace vx2
