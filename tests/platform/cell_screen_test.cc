/*
 * Drives a CellScreen through its writes, scrolls, clears and cursor moves and compares what it
 * reads back. Rows and columns count from 1, and cells are read one at a time with At, as text
 * with RowText, or as the whole screen with Cells. The version counter ties the cases together: it
 * must stay put when a call changes no cell and move when one does. The fixed cases pin single
 * rules, while the random one repeats each step on a plain array and expects equal cells.
 */
#include "platform/cell_screen.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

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
  // 31 is colour 15 plus 16 for blink. The 15 stays in the low four bits, the 16 moves up to bit 7
  // (0x80) and background 1 becomes 0x10, which together make 0x9F.
  EXPECT_EQ(MakeAttr(31, 1), 0x9F);
  EXPECT_EQ(AttrFore(0x9F), 31);
  EXPECT_EQ(AttrBack(0x9F), 1);
}

TEST(CellScreenTest, OutsideCellsAreIgnored) {
  struct Place {
    int row, col;
  };
  // Column 81 of row 1 would be column 1 of row 2 in a flat array, so a check of the array index
  // alone would not catch it.
  const Place outside[] = {{0, 1}, {1, 0},  {26, 1},  {1, 81},
                           {0, 0}, {-3, 5}, {26, 80}, {25, 81}};
  CellScreen s(25);
  // The two corner cells are marked so that a bad place pulled back to the nearest cell shows up:
  // (0, 0) would overwrite '<' and (26, 80) would overwrite '>'.
  s.Set(1, 1, Cell{'<', 0x1E});
  s.Set(25, 80, Cell{'>', 0x1E});
  const std::vector<Cell> before = s.Cells();
  const uint64_t version = s.Version();
  for (const Place& p : outside) {
    s.Set(p.row, p.col, Cell{'X', 7});
    // A run that starts outside is dropped whole, not clipped: from (1, 0) the 'Y' would land on
    // (1, 1), which must keep its '<'.
    s.SetRun(p.row, p.col, "XYZ", 3, 7);
    s.FillRun(p.row, p.col, 3, Cell{'X', 7});
    EXPECT_EQ(s.At(p.row, p.col), Cell{}) << p.row << "," << p.col;
  }
  EXPECT_EQ(s.Cells(), before);
  EXPECT_EQ(s.Version(), version);
  // Cells written again as they are change nothing either, in short runs
  // and long ones; one cell that differs is a change.
  s.SetRun(1, 1, "<", 1, 0x1E);
  s.FillRun(25, 80, 1, Cell{'>', 0x1E});
  EXPECT_EQ(s.Version(), version);
  for (const int n : {5, 15, 16, 17, 40, 80}) {
    std::string run(static_cast<size_t>(n), 'r');
    // Starting at 81 - n makes each run end in column 80; 5 cells start at column 76, and 80 cells
    // at column 1.
    s.SetRun(3, 81 - n, run.data(), n, 0x17);
    const uint64_t written = s.Version();
    s.SetRun(3, 81 - n, run.data(), n, 0x17);
    EXPECT_EQ(s.Version(), written) << n;
    // Only the last cell differs now, so a comparison that stops before the end of the run would
    // miss it. The whole run counts as one change.
    run.back() = 's';
    s.SetRun(3, 81 - n, run.data(), n, 0x17);
    EXPECT_EQ(s.Version(), written + 1) << n;
    EXPECT_EQ(s.At(3, 80), (Cell{'s', 0x17})) << n;
    EXPECT_EQ(s.At(3, 81 - n), (Cell{'r', 0x17})) << n;
  }
}

// A reset and a clear leave no cell of the view behind and put the
// cursor home; a place for the cursor is kept on the screen.
TEST(CellScreenTest, ResetClearAndLocateStartFromTheFirstColumn) {
  CellScreen s(25);
  s.Reset(43);
  s.Print("A");
  EXPECT_EQ(s.At(1, 1).ch, 'A');
  for (int r = 1; r <= 43; ++r) s.FillRun(r, 1, 80, Cell{'#', 7});
  // The view must be set before Clear, which blanks rows 3 to 10 and leaves the '#' rows around
  // them alone.
  s.SetView(3, 10);
  s.SetColor(15, 1);
  s.Clear();
  for (int r = 1; r <= 43; ++r) {
    const std::string want(80, r >= 3 && r <= 10 ? ' ' : '#');
    EXPECT_EQ(s.RowText(r), want) << r;
  }
  EXPECT_EQ(s.At(10, 80).attr, MakeAttr(15, 1));
  EXPECT_EQ(s.CursorRow(), 3);
  EXPECT_EQ(s.CursorCol(), 1);
  s.Print("B");
  EXPECT_EQ(s.At(3, 1).ch, 'B');
  struct Move {
    int row, col, want_row, want_col;
  };
  // Locate clamps to the screen and not to the view, which is still rows 3 to 10: row 44, column
  // 81 becomes (43, 80), and rows 1 and 43 are accepted.
  for (const Move& m : {Move{5, 1, 5, 1}, Move{5, 0, 5, 1}, Move{0, 80, 1, 80},
                        Move{44, 81, 43, 80}, Move{-1, -1, 1, 1}}) {
    s.Locate(m.row, m.col);
    EXPECT_EQ(s.CursorRow(), m.want_row) << m.row << "," << m.col;
    EXPECT_EQ(s.CursorCol(), m.want_col) << m.row << "," << m.col;
  }
}

// The screen as plain rows of cells, moved cell by cell when the view
// scrolls: what every read of a CellScreen must show.
struct PlainRows {
  explicit PlainRows(int rows)
      : cells(static_cast<size_t>(rows) * CellScreen::kCols) {}
  Cell& At(int row, int col) {
    return cells[static_cast<size_t>(row - 1) * CellScreen::kCols + col - 1];
  }
  void Scroll(int top, int bottom, Cell blank) {
    // Going downwards reads each row before it is overwritten. With top equal to bottom nothing
    // moves and the one row is just blanked.
    for (int r = top; r < bottom; ++r) {
      for (int c = 1; c <= CellScreen::kCols; ++c) At(r, c) = At(r + 1, c);
    }
    for (int c = 1; c <= CellScreen::kCols; ++c) At(bottom, c) = blank;
  }
  std::vector<Cell> cells;
};

TEST(CellScreenTest, ScrolledViewsReadBackAsPlainRows) {
  for (const int rows : {25, 43, 50}) {
    // The seed is the row count, so a failing step comes back the same on the next run.
    std::mt19937 rng(static_cast<uint32_t>(rows));
    CellScreen s(rows);
    PlainRows plain(rows);
    const auto any = [&](int lo, int hi) {
      return lo + static_cast<int>(rng() % static_cast<uint32_t>(hi - lo + 1));
    };
    for (int step = 0; step < 3000; ++step) {
      const int row = any(1, rows);
      const int col = any(1, CellScreen::kCols);
      const Cell cell{static_cast<uint8_t>(any(0, 255)),
                      static_cast<uint8_t>(any(0, 255))};
      switch (any(0, 5)) {
        case 0:
          s.Set(row, col, cell);
          plain.At(row, col) = cell;
          break;
        case 1: {
          // Lengths go up to 90, more than a row holds, so many runs must be cut off at column 80
          // and not wrap.
          const std::string run(static_cast<size_t>(any(1, 90)),
                                'a' + step % 26);
          s.SetRun(row, col, run.data(), static_cast<int>(run.size()),
                   cell.attr);
          for (int c = col;
               c < col + static_cast<int>(run.size()) && c <= CellScreen::kCols;
               ++c) {
            plain.At(row, c) = Cell{static_cast<uint8_t>(run[0]), cell.attr};
          }
          break;
        }
        case 2: {
          const int n = any(1, 90);
          s.FillRun(row, col, n, cell);
          for (int c = col; c < col + n && c <= CellScreen::kCols; ++c) {
            plain.At(row, c) = cell;
          }
          break;
        }
        case 3:
        case 4: {
          // The text area above a status line, or any other view.
          const int top = any(0, 1) ? 1 : any(1, rows);
          const int bottom = top == 1 && any(0, 1) ? rows - 1 : any(top, rows);
          s.SetView(top, bottom);
          // The row that scrolls in takes the current attribute, so it is set before the scroll
          // and given to the plain rows as their blank.
          s.SetAttr(cell.attr);
          s.ScrollView();
          plain.Scroll(top, bottom, Cell{' ', cell.attr});
          break;
        }
        case 5:
          // A read of every cell in the middle of the scrolls.
          ASSERT_EQ(s.Cells(), plain.cells) << rows << " rows, step " << step;
          break;
      }
      // After a write this is the first cell written; after a scroll it is a random cell, inside
      // the view or not.
      ASSERT_EQ(s.At(row, col), plain.At(row, col))
          << rows << " rows, step " << step;
    }
    EXPECT_EQ(s.Cells(), plain.cells) << rows << " rows";
    for (int r = 1; r <= rows; ++r) {
      for (int c = 1; c <= CellScreen::kCols; ++c) {
        ASSERT_EQ(s.At(r, c), plain.At(r, c)) << r << "," << c;
      }
    }
  }
}

TEST(CellScreenTest, ScrollCountsAsAChangeAndResetPutsTheRowsInPlace) {
  CellScreen s(25);
  s.SetView(1, 24);
  s.Set(2, 1, Cell{'X', 7});
  s.Set(25, 1, Cell{'S', 0x1E});
  const uint64_t before = s.Version();
  s.ScrollView();
  EXPECT_GT(s.Version(), before);
  EXPECT_EQ(s.At(1, 1).ch, 'X');
  EXPECT_EQ(s.At(24, 1).ch, ' ');
  EXPECT_EQ(s.At(25, 1).ch, 'S');  // below the view: the status row stays
  // The reset follows a scroll on purpose: rows must read blank, and the last element of Cells
  // must again be row 43, column 80.
  s.Reset(43);
  for (int r = 1; r <= 43; ++r) EXPECT_EQ(s.RowText(r), std::string(80, ' '));
  s.Set(43, 80, Cell{'E', 7});
  EXPECT_EQ(s.Cells().back().ch, 'E');
}

}  // namespace
}  // namespace vx2
