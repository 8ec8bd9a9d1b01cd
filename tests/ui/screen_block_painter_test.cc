/*
 * Checks how PaintScreenBlock turns a payload of width byte, height byte and cell text into screen
 * cells, and how ColourCode reads the two letters after a bar. Valid codes change the current
 * colour without using up width; other text is painted as it stands. Painting begins at the given
 * row and column, and whatever falls outside the screen is lost.
 */
#include "ui/screen_block_painter.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_app.h"

namespace vx2 {
namespace {

using test::TestApp;

std::string Payload(int width, int height, const std::string& cells) {
  return std::string(1, static_cast<char>(width)) + static_cast<char>(height) +
         cells;
}

TEST(PaintScreenBlockTest, ColourCodesTakeNoCell) {
  TestApp t;
  t.screen.SetColor(7, 0);
  // The width of 3 counts X, Y and Z. The code "pb" gives 15 on 1, and "cc" replaces "Oa" before Y
  // is painted.
  PaintScreenBlock(t.app, 2, 10, Payload(3, 1, "|pbX|Oa|ccYZ"));
  EXPECT_EQ(t.At(2, 10), (Cell{'X', MakeAttr(15, 1)}));
  // Two codes in a row: the last one counts.
  EXPECT_EQ(t.At(2, 11), (Cell{'Y', MakeAttr(2, 2)}));
  EXPECT_EQ(t.At(2, 12), (Cell{'Z', MakeAttr(2, 2)}));
  EXPECT_EQ(t.At(2, 13), Cell{});
  EXPECT_EQ(t.screen.Attr(), MakeAttr(2, 2));  // the colour last set stays
}

TEST(PaintScreenBlockTest, InvalidCodesAreOrdinaryCharacters) {
  const std::string cases[] = {"|zz", "|pz", "|qa", "|P9"};
  for (const std::string& cells : cases) {
    SCOPED_TRACE(cells);
    TestApp t;
    t.screen.SetColor(14, 1);
    PaintScreenBlock(t.app, 1, 1, Payload(3, 1, cells));
    EXPECT_EQ(t.Text(1, 1, 3), cells);
    EXPECT_EQ(t.At(1, 1).attr, MakeAttr(14, 1));
  }
}

TEST(PaintScreenBlockTest, RowsTransparencyAndShortCells) {
  TestApp t;
  t.screen.Locate(3, 5);
  t.screen.Print("......");
  t.screen.Locate(4, 5);
  t.screen.Print("......");
  PaintScreenBlock(t.app, 3, 5,
                   Payload(3, 3,
                           "AB\xff"
                           "C"));
  EXPECT_EQ(t.Text(3, 5, 4), "AB..");  // 255 leaves the cell as it was
  EXPECT_EQ(t.Text(4, 5, 4), "C...");  // the cells ran out
  EXPECT_EQ(t.Text(5, 5, 4), "    ");
}

TEST(PaintScreenBlockTest, CellsOffTheScreenAreDropped) {
  TestApp t;
  PaintScreenBlock(t.app, 25, 79, Payload(3, 2, "abcdef"));
  EXPECT_EQ(t.Text(25, 79, 2), "ab");
  EXPECT_EQ(t.Text(1, 1, 3), "   ");  // no wrap, no scroll
  EXPECT_EQ(t.Text(24, 79, 2), "  ");
  PaintScreenBlock(t.app, 1, 1, "");
  // A width byte without a height byte must be tolerated like the empty payload.
  PaintScreenBlock(t.app, 1, 1, std::string(1, '\x05'));
}

TEST(ColourCodeTest, Letters) {
  int fg = -1;
  int bg = -1;
  EXPECT_TRUE(ColourCode('a', 'a', &fg, &bg));
  EXPECT_EQ(fg, 0);
  EXPECT_EQ(bg, 0);
  // Capital foreground letters continue after 'p', so 'P' is 31; background letters end at h, in
  // either case.
  EXPECT_TRUE(ColourCode('P', 'H', &fg, &bg));
  EXPECT_EQ(fg, 31);
  EXPECT_EQ(bg, 7);
  EXPECT_FALSE(ColourCode('a', 'i', &fg, &bg));
  EXPECT_FALSE(ColourCode('Q', 'a', &fg, &bg));
}

}  // namespace
}  // namespace vx2
