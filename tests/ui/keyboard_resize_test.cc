// A window made smaller than the taller text mode.
#include <gtest/gtest.h>

#include "support/test_app.h"
#include "ui/keyboard.h"
#include "ui/screens.h"

namespace vx2 {
namespace {

// Text printed in a tall mode has to land on its row of the 25-line layout after the fallback,
// with its colour kept, not simply be cut off at row 25.
TEST(KeyboardResizeTest, ATooSmallWindowFallsBackToTwentyFiveRowsInLayout) {
  struct Case {
    int rows, mid_row, bottom_row;
  };
  // Layout rows 15 and 21 lie on rows 24 and 39 with 43 lines, and on 27 and 46 with 50.
  for (const Case c : {Case{43, 15 + 9, 21 + 18}, Case{50, 15 + 12, 21 + 25}}) {
    test::TestApp t;
    t.FullScreen();
    SetMode(t.app, c.rows);
    ASSERT_EQ(t.app.scr.lines, c.rows);
    PrintAt(t.app, 1, 1, 14, 1, "TOP");
    PrintAt(t.app, c.mid_row, 18, 15, 1, "MID");
    PrintAt(t.app, c.bottom_row, 6, 11, 1, "MSG");
    t.app.start.usable_rows = {25, 43, 50};
    t.display.max_rows = 25;  // the window shrinks
    Refresh(t.app, true);
    EXPECT_EQ(t.screen.Rows(), 25);
    EXPECT_EQ(t.app.scr.lines, 25);
    EXPECT_EQ(t.app.scr.suffix, "_25");
    EXPECT_EQ(t.Text(1, 1, 3), "TOP");
    EXPECT_EQ(t.Text(15, 18, 3), "MID");
    EXPECT_EQ(t.Text(21, 6, 3), "MSG");
    EXPECT_EQ(t.At(21, 6).attr, MakeAttr(11, 1));
    // The modes that no longer fit are dropped from the list.
    EXPECT_EQ(t.app.start.usable_rows, std::vector<int>{25});
  }
}

// A window of exactly the mode's height still counts as fitting.
TEST(KeyboardResizeTest, AWindowThatStillFitsKeepsTheMode) {
  test::TestApp t;
  t.FullScreen();
  SetMode(t.app, 43);
  t.display.max_rows = 43;
  Refresh(t.app, true);
  EXPECT_EQ(t.screen.Rows(), 43);
}

}  // namespace
}  // namespace vx2
