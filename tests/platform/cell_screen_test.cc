#include "platform/cell_screen.h"

#include <gtest/gtest.h>

namespace vx2 {
namespace {

TEST(CellScreenTest, PrintWrapsAtColumn80AndScrollsTheView) {
  CellScreen s(25);
  s.SetColor(14, 1);
  s.Locate(25, 79);
  s.Print("ABC");
  // "AB" fill the last two cells; "C" scrolls the screen up one row.
  EXPECT_EQ(s.At(24, 79).ch, 'A');
  EXPECT_EQ(s.At(24, 80).ch, 'B');
  EXPECT_EQ(s.At(25, 1).ch, 'C');
  EXPECT_EQ(s.At(25, 1).attr, MakeAttr(14, 1));
}

TEST(CellScreenTest, AttributesCarryBlinkInBit7) {
  EXPECT_EQ(MakeAttr(31, 1), 0x9F);
  EXPECT_EQ(AttrFore(0x9F), 31);
  EXPECT_EQ(AttrBack(0x9F), 1);
}

TEST(CellScreenTest, OutsideCellsAreIgnored) {
  CellScreen s(25);
  s.Set(26, 1, Cell{'X', 7});
  s.Set(1, 81, Cell{'X', 7});
  EXPECT_EQ(s.At(26, 1).ch, ' ');
  EXPECT_EQ(s.RowText(1), std::string(80, ' '));
}

}  // namespace
}  // namespace vx2
