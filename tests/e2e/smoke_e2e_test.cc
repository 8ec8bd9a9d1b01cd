// The program started in a real terminal.
#include <gtest/gtest.h>

#include "support/test_app.h"
#include "support/tmux_session.h"

namespace vx2::test {
namespace {

TEST(SmokeE2eTest, StartsAndEndsInARealTerminal) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  TmuxSession tmux;
  ASSERT_TRUE(
      tmux.Start(std::string(VX2_BINARY_DIR) + "/vexa2", dir.path(), 80, 25));
  ASSERT_TRUE(tmux.WaitForExit());
  EXPECT_TRUE(tmux.WaitForText("VEXA-II"));
}

TEST(TmuxCaptureTest, ColoursComeBackAsDosNumbers) {
  // Yellow on blue, then bright white via 256-colour index 15, blinking.
  const auto rows = ParseCapture("\033[33m\033[44mA\033[38;5;15;5mB\n", 4);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0].ch, "A");
  EXPECT_EQ(rows[0][0].fore, 6);  // ANSI yellow is DOS brown
  EXPECT_EQ(rows[0][0].back, 1);  // ANSI blue is DOS 1
  EXPECT_EQ(rows[0][1].fore, 15);
  EXPECT_TRUE(rows[0][1].blink);
}

}  // namespace
}  // namespace vx2::test
