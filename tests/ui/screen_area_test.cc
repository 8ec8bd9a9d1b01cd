/*
 * Checks that a screen rectangle copied by SaveArea comes back through ShowArea with its
 * characters and attribute bytes intact. The tests write a screen, save a part, overwrite or clear
 * the screen and then restore. Bounds are 1-based and inclusive, in the order top, bottom, left,
 * right, and a SavedArea is used up by showing it.
 */
#include "ui/screen_area.h"

#include <gtest/gtest.h>

#include "support/test_app.h"

namespace vx2 {
namespace {

using test::TestApp;

TEST(ScreenAreaTest, RestoresCharactersAndAttributesIncludingBlink) {
  TestApp t;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      t.screen.Set(
          r, c,
          Cell{static_cast<uint8_t>(r + c), static_cast<uint8_t>(r * 16 + c)});
    }
  }
  const std::vector<Cell> before = t.screen.Cells();
  // Rows 5 to 8 and columns 10 to 30 include both ends, so 4 * 21 = 84 cells are held.
  SavedArea area = SaveArea(t.app, 5, 8, 10, 30);
  EXPECT_EQ(area.cells.size(), 4u * 21u);
  t.screen.SetColor(31, 4);
  for (int r = 1; r <= 25; ++r) {
    t.screen.Locate(r, 1);
    t.screen.Print(std::string(80, 'X'));
  }
  t.screen.Locate(22, 7);
  ShowArea(t.app, area);
  EXPECT_TRUE(area.Empty());  // discarded once shown
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const bool inside = r >= 5 && r <= 8 && c >= 10 && c <= 30;
      const Cell want = inside ? before[static_cast<size_t>(r - 1) * 80 + c - 1]
                               : Cell{'X', MakeAttr(31, 4)};
      ASSERT_EQ(t.At(r, c), want) << r << "," << c;
    }
  }
  EXPECT_EQ(t.screen.CursorRow(), 22);
  EXPECT_EQ(t.screen.CursorCol(), 7);
  EXPECT_EQ(t.screen.Attr(), MakeAttr(31, 4));
}

TEST(ScreenAreaTest, ClippedToTheScreen) {
  TestApp t;
  t.screen.Set(1, 80, Cell{'A', 0x9E});
  t.screen.Set(25, 1, Cell{'B', 0x1F});
  SavedArea area = SaveArea(t.app, -3, 40, 70, 95);
  EXPECT_EQ(area.top, 1);
  EXPECT_EQ(area.bottom, 25);
  EXPECT_EQ(area.right, 80);
  // Clipping leaves the single cell at row 25, column 1.
  SavedArea corner = SaveArea(t.app, 25, 30, -5, 1);
  t.screen.Reset(25);
  ShowArea(t.app, area);
  ShowArea(t.app, corner);
  EXPECT_EQ(t.At(1, 80), (Cell{'A', 0x9E}));
  EXPECT_EQ(t.At(25, 1), (Cell{'B', 0x1F}));

  // Bottom lies above top, so nothing is held and showing the area must still be harmless.
  SavedArea none = SaveArea(t.app, 10, 9, 1, 80);  // an empty rectangle
  EXPECT_TRUE(none.Empty());
  ShowArea(t.app, none);
}

}  // namespace
}  // namespace vx2
