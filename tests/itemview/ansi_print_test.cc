/*
 * Feeds lines of text holding ANSI sequences, pipe codes and heart codes to ANSIprint on an
 * in-memory screen, then compares cells, cursor, flags, counters, tones and notes with what is
 * expected. Fresh gives a case its known starting state; settings, cursor position or counters are
 * changed after it and before the first print. The output state in `app.out` lives on between
 * calls, so tables build a new TestApp per case, while tests about saved positions or open
 * sequences print several lines through the same one. The last tests call BRIQcolor and
 * TextStatusLine directly, because clearing the screen relies on both.
 */
#include "itemview/ansi_print.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "itemview/text_status_line.h"
#include "support/test_app.h"

namespace vx2 {
namespace {

using test::TestApp;

// A std::string rather than a literal, so that `kEsc + "[5H"` concatenates; two plain literals
// cannot be added.
const std::string kEsc = "\x1b";
// Kept apart from the digit after it: written as one literal, "\x037" would be a single hex
// escape, the character 0x37, and no heart code at all.
const std::string kHeart = "\x03";

// A cell the line should leave on the screen.
struct CellIs {
  // Both count from 1, like the cursor.
  int row, col;
  char ch;
  // The foreground runs 0..31: 0..7 is the colour, 8 makes it bright and 16 makes it blink, so
  // blinking light red is 4 + 8 + 16 = 28. The background is 0..7.
  int fore, back;
};

// One row of the table below. Cells that are not listed go unchecked, and the list may be empty
// when a case is about the cursor alone.
struct PrintCase {
  const char* what;
  std::string line;
  std::vector<CellIs> cells;
  // The column may be 81: after a character in column 80 the cursor rests past the edge, and the
  // wrap waits for the next character.
  int row, col;  // the cursor afterwards
  // Defaults let most rows of the table leave the start out; cases that move the cursor start at
  // 3, 7 to have room on both sides.
  int start_row = 1, start_col = 1;
};

// A fresh viewer state on a 25-row screen: the text area is rows 1..24.
void Fresh(TestApp& t) {
  t.screen.Reset(25);
  // Replaces the whole output state, so colours, counters, the saved position and any sequence
  // left open go back to their defaults. Values a test sets in `out` before this call are lost.
  t.app.out = TextOutput{};
  // With PAUSE on, a clear screen waits for a key, and most tests type none.
  t.app.set.pause = false;
  t.app.set.sound = false;
}

void ExpectCells(const TestApp& t, const std::vector<CellIs>& cells) {
  for (const CellIs& c : cells) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " col " << c.col);
    const Cell cell = t.At(c.row, c.col);
    // The cell holds an unsigned byte, while a plain char above 127 can be negative: without the
    // cast '\xfe' could compare as -2 against 254.
    EXPECT_EQ(cell.ch, static_cast<uint8_t>(c.ch));
    EXPECT_EQ(AttrFore(cell.attr), c.fore);
    EXPECT_EQ(AttrBack(cell.attr), c.back);
  }
}

// Attributes add up across sequences: after 1;5;32 the foreground is 2 + 8 + 16 = 26, and
// parameter 2 takes the 8 away, leaving 18. ANSI and DOS number the colours differently, so 33
// gives 6, which with bright and blink is 30. A cursor move that would leave the screen is refused
// as a whole, not cut to the edge: up 3 from row 3 stays on row 3, while up 2 reaches row 1.
// Parameters are rounded, so 4.6;2.4 means row 5, column 2.
TEST(ANSIprintTest, ColourCodesCursorAndEditing) {
  // Heart code 7 of the default colour table is attribute 9 (light blue
  // on black), heart code 4 is 31 (white on blue).
  // One case a line: what, line, cells, cursor row and column, start.
  // clang-format off
  const PrintCase cases[] = {
      {"pipe code 14 is yellow", "|14Hi", {{1, 1, 'H', 14, 0}, {1, 2, 'i', 14, 0}}, 1, 3},
      {"pipe code 99 is printed", "|99", {{1, 1, '|', 7, 0}, {1, 2, '9', 7, 0}, {1, 3, '9', 7, 0}}, 1, 4},
      {"pipe code b1 in lower case: blue background", "|b1X", {{1, 1, 'X', 7, 1}}, 1, 2},
      {"pipe codes 16..23 are backgrounds", "|20|00X", {{1, 1, 'X', 0, 4}}, 1, 2},
      {"pipe code B8 is printed", "|B8", {{1, 1, '|', 7, 0}, {1, 2, 'B', 7, 0}}, 1, 4},
      {"pipe code 24 is printed", "|24", {{1, 1, '|', 7, 0}, {1, 2, '2', 7, 0}}, 1, 4},
      {"a pipe at the line end is printed", "X|1", {{1, 2, '|', 7, 0}, {1, 3, '1', 7, 0}}, 1, 4},
      {"heart code 7: its colour, nothing printed", kHeart + "7X", {{1, 1, 'X', 9, 0}}, 1, 2},
      {"heart code 4 is white on blue", kHeart + "4X", {{1, 1, 'X', 15, 1}}, 1, 2},
      {"heart code 6 blinks", kHeart + "6X", {{1, 1, 'X', 28, 0}}, 1, 2},
      {"code 3 and a letter are printed", kHeart + "AX", {{1, 1, '\x03', 7, 0}, {1, 2, 'A', 7, 0}}, 1, 4},
      {"1;31 is bright red", kEsc + "[1;31mR", {{1, 1, 'R', 12, 0}}, 1, 2},
      {"0 is light grey on black", kEsc + "[1;5;31;44m" + kEsc + "[0mG", {{1, 1, 'G', 7, 0}}, 1, 2},
      {"an empty parameter is 0", kEsc + "[1;31m" + kEsc + "[mG", {{1, 1, 'G', 7, 0}}, 1, 2},
      {"1 twice stays bright", kEsc + "[1;1;34mB", {{1, 1, 'B', 9, 0}}, 1, 2},
      {"2 clears bright, keeps blink", kEsc + "[1;5;32m" + kEsc + "[2mX", {{1, 1, 'X', 18, 0}}, 1, 2},
      {"30..37 keep bright and blink", kEsc + "[1;5m" + kEsc + "[33mX", {{1, 1, 'X', 30, 0}}, 1, 2},
      {"7 is black on grey", kEsc + "[7mX", {{1, 1, 'X', 0, 7}}, 1, 2},
      {"8 is black on black", kEsc + "[8mX", {{1, 1, 'X', 0, 0}}, 1, 2},
      {"40..47 are backgrounds", kEsc + "[44;36mX", {{1, 1, 'X', 3, 1}}, 1, 2},
      {"unknown parameters change nothing", kEsc + "[4;39;99mX", {{1, 1, 'X', 7, 0}}, 1, 2},
      {"5;1 goes to row 5, column 1", kEsc + "[5;1HX", {{5, 1, 'X', 7, 0}}, 5, 2, 3, 7},
      {"f moves like H", kEsc + "[10;20fX", {{10, 20, 'X', 7, 0}}, 10, 21},
      {"H with one parameter changes the row", kEsc + "[5HX", {{5, 7, 'X', 7, 0}}, 5, 8, 3, 7},
      {"H without parameters leaves the cursor", kEsc + "[HX", {{3, 7, 'X', 7, 0}}, 3, 8, 3, 7},
      {"H to row 0 leaves the cursor", kEsc + "[0;5HX", {{3, 7, 'X', 7, 0}}, 3, 8, 3, 7},
      {"H off the screen leaves the cursor", kEsc + "[26;5H" + kEsc + "[5;81HX", {{3, 7, 'X', 7, 0}}, 3, 8, 3, 7},
      {"H may reach the status row", kEsc + "[25;3H", {}, 25, 3},
      {"rounded parameters", kEsc + "[4.6;2.4HX", {{5, 2, 'X', 7, 0}}, 5, 3},
      {"cursor up 0 moves one up", kEsc + "[0AX", {{2, 7, 'X', 7, 0}}, 2, 8, 3, 7},
      {"cursor up past the top does nothing", kEsc + "[3AX", {{3, 7, 'X', 7, 0}}, 3, 8, 3, 7},
      {"cursor up to row 1", kEsc + "[2AX", {{1, 7, 'X', 7, 0}}, 1, 8, 3, 7},
      {"cursor down", kEsc + "[BX", {{4, 7, 'X', 7, 0}}, 4, 8, 3, 7},
      {"cursor down past the screen does nothing", kEsc + "[23BX", {{3, 7, 'X', 7, 0}}, 3, 8, 3, 7},
      {"cursor right to column 80", kEsc + "[79CX", {{1, 80, 'X', 7, 0}}, 1, 81},
      {"cursor right past column 80 does nothing", kEsc + "[80CX", {{1, 1, 'X', 7, 0}}, 1, 2},
      {"cursor left", kEsc + "[2DX", {{3, 5, 'X', 7, 0}}, 3, 6, 3, 7},
      {"cursor left past column 1 does nothing", kEsc + "[7DX", {{3, 7, 'X', 7, 0}}, 3, 8, 3, 7},
      {"a huge parameter does nothing", kEsc + "[99999999999999AX", {{3, 7, 'X', 7, 0}}, 3, 8, 3, 7},
      {"save and restore", "AB" + kEsc + "[s" + kEsc + "[5;5HX" + kEsc + "[uY", {{1, 3, 'Y', 7, 0}, {5, 5, 'X', 7, 0}}, 1, 4},
      {"backspace 8", "AB\bC", {{1, 1, 'A', 7, 0}, {1, 2, 'C', 7, 0}}, 1, 3},
      {"backspace 29", "AB\x1d" "C", {{1, 2, 'C', 7, 0}}, 1, 3},
      {"backspace stops at column 1", "\b\bA", {{1, 1, 'A', 7, 0}}, 1, 2},
      {"codes 9, 10, 11, 28, 30, 31 are ignored", "A\t\n\v\x1c\x1e\x1f" "B", {{1, 1, 'A', 7, 0}, {1, 2, 'B', 7, 0}}, 1, 3},
      {"other control codes are printed", std::string("\x01\x0e\x00", 3), {{1, 1, '\x01', 7, 0}, {1, 2, '\x0e', 7, 0}, {1, 3, '\0', 7, 0}}, 1, 4},
      {"carriage return: next row, column 1", "AB\r\nCD", {{1, 2, 'B', 7, 0}, {2, 1, 'C', 7, 0}}, 2, 3},
      {"a sequence ends at its final character only", kEsc + "[1;31xymZ", {{1, 1, 'Z', 12, 0}}, 1, 2},
      {"a sequence goes on over a line end", kEsc + "[5\r\n;5HX", {{5, 5, 'X', 7, 0}}, 5, 6},
  };
  // clang-format on
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestApp t;
    Fresh(t);
    // Has to follow Fresh, which puts the cursor back to its default.
    t.app.out.row = c.start_row;
    t.app.out.col = c.start_col;
    ANSIprint(t.app, c.line);
    ExpectCells(t, c.cells);
    EXPECT_EQ(t.app.out.row, c.row);
    EXPECT_EQ(t.app.out.col, c.col);
  }
}

// The flags of a line, which the viewer reads after ANSIprint.
TEST(ANSIprintTest, PerLineFlags) {
  // `repositioned` stands for moves that can change the row: A, B, H, f and u set it, C and D do
  // not. Both s and u set `saved_or_restored`, and `new_row` needs a line end.
  struct FlagCase {
    std::string line;
    bool heart, repositioned, saved_or_restored, new_row;
  };
  const FlagCase cases[] = {
      {"plain\r\n", false, false, false, true},
      {"plain", false, false, false, false},
      {kHeart + "1x\r\n", true, false, false, true},
      {kEsc + "[A", false, true, false, false},
      {kEsc + "[B", false, true, false, false},
      {kEsc + "[C" + kEsc + "[D", false, false, false, false},
      {kEsc + "[2;2H", false, true, false, false},
      {kEsc + "[2;2f", false, true, false, false},
      {kEsc + "[s", false, false, true, false},
      {kEsc + "[u", false, true, true, false},
      {kEsc + "[31m" + kEsc + "[K", false, false, false, false},
  };
  for (const FlagCase& c : cases) {
    // PrintToString writes control characters as escapes, so a failure message stays readable.
    SCOPED_TRACE(testing::PrintToString(c.line));
    TestApp t;
    Fresh(t);
    // Away from the top row, so that the cursor can move up as well as down.
    t.app.out.row = 5;
    // Starting from true shows that ANSIprint clears the flags itself; a case expecting false
    // would otherwise pass by default.
    t.app.out.heart_used = t.app.out.repositioned = true;  // from a line before
    ANSIprint(t.app, c.line);
    EXPECT_EQ(t.app.out.heart_used, c.heart);
    EXPECT_EQ(t.app.out.repositioned, c.repositioned);
    EXPECT_EQ(t.app.out.saved_or_restored, c.saved_or_restored);
    EXPECT_EQ(t.app.out.new_row, c.new_row);
  }
}

TEST(ANSIprintTest, TheLineEndSavesThePositionUnlessTheLineDidItself) {
  TestApp t;
  Fresh(t);
  // Ends with the cursor at row 1, column 4, and that position is saved because the line holds
  // neither "s" nor "u".
  ANSIprint(t.app, "ABC");
  // "u" goes back to 1, 4, where Y lands. Having used "u", this line does not save its own end.
  ANSIprint(t.app, kEsc + "[10;10HX" + kEsc + "[uY");
  EXPECT_EQ(t.At(1, 4).ch, 'Y');  // back to where the line before ended

  // Saves 1, 5, the place after Y, then leaves the cursor on row 20. If the line end saved as
  // well, the next "u" would go to row 20 instead.
  ANSIprint(t.app, kEsc + "[s" + kEsc + "[20;1H");
  ANSIprint(t.app, kEsc + "[uZ");  // the position saved by "s" still holds
  EXPECT_EQ(t.At(1, 5).ch, 'Z');
}

TEST(ANSIprintTest, WrappingCountsRowsIntoTheCounters) {
  struct WrapCase {
    int length;
    int rows_added;  // rows started by wrapping
    int end_row;
  };
  // A line of exactly 80 characters and its line end take one row, as on
  // a terminal.
  const WrapCase cases[] = {{79, 0, 2},  {80, 0, 2},  {81, 1, 3},
                            {100, 1, 3}, {160, 1, 3}, {161, 2, 4}};
  // With 81 characters, the first 80 fill row 1, the last one wraps to row 2 and adds one to the
  // counters, and the line end moves on to row 3. The line end itself is not counted here: 80
  // characters leave the total at 10.
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.length);
    TestApp t;
    Fresh(t);
    // Three different starting values, so that counters mixed up with one another would show.
    t.app.out.total_lines = 10;
    t.app.out.current_line = 3;
    t.app.out.page_row = 4;
    std::string line;
    for (int i = 0; i < c.length; ++i)
      line.push_back(static_cast<char>('a' + i % 26));
    ANSIprint(t.app, line + "\r\n");
    EXPECT_EQ(t.app.out.total_lines, 10 + c.rows_added);
    EXPECT_EQ(t.app.out.current_line, 3 + c.rows_added);
    EXPECT_EQ(t.app.out.page_row, 4 + c.rows_added);
    EXPECT_EQ(t.app.out.row, c.end_row);
    EXPECT_EQ(t.app.out.col, 1);
    EXPECT_EQ(t.At(1, 1).ch, 'a');
    if (c.length > 80) {
      // Index 80 is the 81st character, the first to wrap. As 80 % 26 is 2, it is 'c', which
      // cannot be mistaken for the 'a' that starts row 1.
      EXPECT_EQ(t.At(2, 1).ch, static_cast<uint8_t>(line[80]));
    }
  }
}

// Fills the screen with a row letter per row and a marked status row.
void FillRows(TestApp& t) {
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      // Row 1 gets 'A', row 24 gets 'X' and the status row 25 gets 'Y'; the scroll tests tell by
      // these letters which rows moved. It writes 25 rows, so the screen must be that high.
      t.screen.Set(r, c, Cell{static_cast<uint8_t>('A' + r - 1), 0x07});
    }
  }
}

TEST(ANSIprintTest, ScrollingStaysAboveTheStatusLine) {
  const std::string status_row(80, 'Y');
  {
    SCOPED_TRACE("line end on the last row of the text area");
    TestApp t;
    Fresh(t);
    FillRows(t);
    t.app.out.row = 24;
    // "end" overwrites the first three X of row 24, then the line end scrolls rows 1..24 up by
    // one. The old row 2, all B, becomes row 1, and "endX" shows on row 23.
    ANSIprint(t.app, kEsc + "[44mend\r\n");
    EXPECT_EQ(t.Text(1), std::string(80, 'B'));
    EXPECT_EQ(t.Text(23, 1, 4), "endX");
    EXPECT_EQ(t.Text(24), std::string(80, ' '));
    EXPECT_EQ(AttrBack(t.At(24, 1).attr), 1);  // in the current background
    EXPECT_EQ(t.Text(25), status_row);
    // The text moved up under the cursor, which stays on the last row of the text area.
    EXPECT_EQ(t.app.out.row, 24);
    EXPECT_TRUE(t.app.out.new_row);
  }
  {
    SCOPED_TRACE("wrapping on the last row of the text area");
    TestApp t;
    Fresh(t);
    FillRows(t);
    t.app.out.row = 24;
    // 80 characters fill row 24, the 81st scrolls them to row 23, and the remaining five stand on
    // the fresh row 24. That single wrap takes the total from 0 to 1.
    ANSIprint(t.app, std::string(85, 'z'));
    EXPECT_EQ(t.Text(23), std::string(80, 'z'));
    EXPECT_EQ(t.Text(24, 1, 6), "zzzzz ");
    EXPECT_EQ(t.Text(25), status_row);
    EXPECT_EQ(t.app.out.total_lines, 1);
  }
  {
    SCOPED_TRACE("on the status row a line end does nothing");
    TestApp t;
    Fresh(t);
    FillRows(t);
    // H may put the cursor on the status row and text prints there, but the line end neither moves
    // the cursor nor scrolls, and it leaves `new_row` unset.
    ANSIprint(t.app, kEsc + "[25;1Hab\r\n");
    EXPECT_EQ(t.Text(25, 1, 3), "abY");
    EXPECT_EQ(t.app.out.row, 25);
    EXPECT_FALSE(t.app.out.new_row);
    EXPECT_EQ(t.Text(1), std::string(80, 'A'));
  }
  {
    SCOPED_TRACE("the print view is left as it was");
    TestApp t;
    Fresh(t);
    // Rows 3..20 differ from the area 1..24 that the line end below scrolls, so a view left
    // changed by the scroll would show.
    t.screen.SetView(3, 20);
    t.app.out.row = 24;
    ANSIprint(t.app, "\r\n");
    EXPECT_EQ(t.screen.ViewTop(), 3);
    EXPECT_EQ(t.screen.ViewBottom(), 20);
  }
}

TEST(ANSIprintTest, EraseToTheEndOfTheRow) {
  TestApp t;
  Fresh(t);
  FillRows(t);
  // Through column 80, in the current background; the cursor stays.
  ANSIprint(t.app, kEsc + "[3;78H" + kEsc + "[41m" + kEsc + "[KX");
  // K blanks columns 78..80 and X then lands on 78, because the cursor did not move. Columns 76
  // and 77 keep the letter of row 3.
  EXPECT_EQ(t.Text(3, 76, 5), "CCX  ");
  EXPECT_EQ(AttrBack(t.At(3, 80).attr), 4);
  EXPECT_EQ(AttrBack(t.At(3, 77).attr), 0);
  // Never on the status row.
  ANSIprint(t.app, kEsc + "[25;10H" + kEsc + "[K");
  EXPECT_EQ(t.Text(25), std::string(80, 'Y'));
}

TEST(ANSIprintTest, BellOnlyWithSound) {
  TestApp t;
  Fresh(t);
  ANSIprint(t.app, "a\ab");
  EXPECT_TRUE(t.speaker.tones.empty());
  // The bell takes no column even when it is silent: 'b' follows 'a' directly.
  EXPECT_EQ(t.Text(1, 1, 3), "ab ");
  t.app.set.sound = true;
  ANSIprint(t.app, "\a");
  ASSERT_EQ(t.speaker.tones.size(), 1u);
  EXPECT_EQ(t.speaker.tones[0].hz, 1250);
  EXPECT_EQ(t.speaker.tones[0].ticks, 2);
}

TEST(ANSIprintTest, MusicIsNeverPrinted) {
  // The sequence opens with "[M", takes one more character as part of its opening, here "F", and
  // runs to code 14.
  const std::string music = kEsc + "[MFT120L4O3A\x0e";
  {
    SCOPED_TRACE("SOUND off: dropped silently");
    TestApp t;
    Fresh(t);
    ANSIprint(t.app, "x" + music + "y");
    EXPECT_EQ(t.Text(1, 1, 3), "xy ");
    EXPECT_TRUE(t.speaker.music.empty());
    EXPECT_TRUE(t.speaker.tones.empty());
    EXPECT_FALSE(t.app.out.escape_open);
  }
  {
    SCOPED_TRACE("SOUND on: played as notes");
    TestApp t;
    Fresh(t);
    t.app.set.sound = true;
    ANSIprint(t.app, "x" + music + "y");
    EXPECT_EQ(t.Text(1, 1, 3), "xy ");
    ASSERT_EQ(t.speaker.music.size(), 1u);
    const std::vector<Note>& notes = t.speaker.music[0];
    ASSERT_EQ(notes.size(), 2u);  // "F" is the fourth character: not music
    EXPECT_DOUBLE_EQ(notes[0].hz, 440.0);
    // At 120 beats a minute a quarter note lasts 500 ms. It sounds for seven eighths of that,
    // 437.5 ms, and a note of 0 Hz fills the gap.
    EXPECT_DOUBLE_EQ(notes[0].ms, 437.5);
    EXPECT_DOUBLE_EQ(notes[1].hz, 0.0);
  }
  {
    SCOPED_TRACE("characters outside the notation are dropped");
    TestApp t;
    Fresh(t);
    t.app.set.sound = true;
    // The line end, "x", "|" and the escape inside the music fall away, leaving ML, O3 and A. The
    // fourth character is a blank here, so ML counts as music.
    ANSIprint(t.app, kEsc +
                         "[M ML\r\nxO3|A\x1b\x0e"
                         "Z");
    EXPECT_EQ(t.Text(1, 1, 2), "Z ");
    ASSERT_EQ(t.speaker.music.size(), 1u);
    ASSERT_EQ(t.speaker.music[0].size(), 1u);  // legato A: no gap after it
    EXPECT_DOUBLE_EQ(t.speaker.music[0][0].hz, 440.0);
  }
  {
    SCOPED_TRACE("a music line makes no row");
    TestApp t;
    Fresh(t);
    t.app.set.sound = true;
    // Set by hand, because ANSIprint reads this flag to leave out the row.
    t.app.out.music_line = true;
    ANSIprint(t.app, kEsc + "[M CDE\x0e\r\n");
    EXPECT_EQ(t.app.out.row, 1);
    EXPECT_FALSE(t.app.out.new_row);
    EXPECT_EQ(t.speaker.music.size(), 1u);
    EXPECT_EQ(t.Text(1), std::string(80, ' '));
  }
  {
    SCOPED_TRACE("music open across lines ends at its code 14");
    TestApp t;
    Fresh(t);
    // Without code 14 the sequence stays open and swallows the line end too, which is why "ok"
    // later appears on row 1.
    ANSIprint(t.app, kEsc + "[M CDE\r\n");
    EXPECT_TRUE(t.app.out.escape_open);
    ANSIprint(t.app, "FG\x0eok");
    EXPECT_EQ(t.Text(1, 1, 3), "ok ");
  }
}

TEST(ANSIprintTest, ClearScreen) {
  // The sequence and the form feed must give the same result.
  for (const std::string& clear : {kEsc + "[2J", std::string("\f")}) {
    SCOPED_TRACE(testing::PrintToString(clear));
    TestApp t;
    Fresh(t);
    FillRows(t);
    t.app.out.page_row = 20;
    t.app.out.total_lines = 40;
    t.app.out.current_line = 10;
    // Colours other than the defaults come first, to show that the clear drops them: the blank
    // cells turn light grey on black, and X takes the colour of heart code 0.
    ANSIprint(t.app, kEsc + "[44;33m" + clear + "X");
    EXPECT_EQ(t.Text(1, 1, 2), "X ");
    EXPECT_EQ(t.Text(24), std::string(80, ' '));
    EXPECT_EQ(t.At(24, 1).attr, MakeAttr(7, 0));
    // Heart code 0 of the colour table: white on black.
    EXPECT_EQ(t.At(1, 1).attr, MakeAttr(15, 0));
    EXPECT_EQ(t.app.out.page_row, 1);
    EXPECT_EQ(t.At(25, 1).ch, 186);  // the status line is back
    // The clear resets only the page row; total and current line keep their values.
    EXPECT_EQ(t.Text(25, 32, 8), "10 of 40");
  }
}

// A key source that notes the pause mark each time the keyboard is read.
class MarkWatcher : public KeySource {
 public:
  // Keeps a reference to the screen, so the screen must outlive the watcher.
  explicit MarkWatcher(const CellScreen& screen) : screen_(screen) {}
  std::string Poll(int) override {
    // Copies the cell during the wait, since the mark has its normal colour again by the time
    // ANSIprint returns.
    marks.push_back(screen_.At(25, text_status::kPauseCol));
    rows_at_key.push_back(screen_.RowText(1));
    // Answers the first read with a key, so the pause ends at once and one mark is recorded per
    // wait.
    return "x";
  }
  std::vector<Cell> marks;
  std::vector<std::string> rows_at_key;

 private:
  const CellScreen& screen_;
};

TEST(ANSIprintTest, ClearScreenWithPauseWaitsForAKeyFirst) {
  TestApp t;
  Fresh(t);
  t.app.set.pause = true;
  t.keys.patience = 5;
  ANSIprint(t.app, "before");
  // No key was typed, so the wait ends in this exception, which proves that the clear screen does
  // read the keyboard.
  EXPECT_THROW(ANSIprint(t.app, kEsc + "[2J"), test::KeysExhausted);

  TestApp u;
  Fresh(u);
  u.app.set.pause = true;
  u.keys.Type("z");
  ANSIprint(u.app, "before");
  ANSIprint(u.app, kEsc + "[2Jafter");
  // The pause used up the key.
  EXPECT_EQ(u.keys.Pending(), 0u);
  EXPECT_EQ(u.Text(1, 1, 6), "after ");
  const Cell mark = u.At(25, text_status::kPauseCol);
  EXPECT_EQ(mark.ch, 254);

  // The page is still there while the mark blinks light red.
  MarkWatcher watcher(u.screen);
  // A second App on the same screen, but with the watcher as its keyboard. It has its own settings
  // and output state, so nothing set in `u.app` applies to it. PAUSE is not set here: the wait
  // depends on it being on by default.
  App app(Platform{u.screen, u.display, watcher, u.clock, u.speaker, u.console,
                   u.files, u.env});
  app.set.clock = false;
  app.set.sound = false;
  // Clears the shared screen and resets `u.app`; the state of `app` is untouched.
  Fresh(u);
  // Leaves lines still to print. The status line also blinks the mark once the current line
  // reaches the total, which would hide what the pause itself does.
  app.out.total_lines = 10;
  ANSIprint(app, "before");
  ANSIprint(app, kEsc + "[2J");
  ASSERT_EQ(watcher.marks.size(), 1u);
  EXPECT_EQ(watcher.marks[0].ch, 254);
  EXPECT_EQ(watcher.marks[0].attr, MakeAttr(12 + 16, 1));
  EXPECT_EQ(watcher.rows_at_key[0].substr(0, 6), "before");
  // Afterwards the pause mark is cyan again.
  EXPECT_EQ(u.At(25, text_status::kPauseCol).attr, MakeAttr(11, 1));
}

TEST(ANSIprintTest, ClearScreenWithoutPauseReadsNoKey) {
  TestApp t;
  Fresh(t);
  t.keys.Type("k");
  // J clears without its usual 2 as well; the key typed above must still be waiting afterwards.
  ANSIprint(t.app, kEsc + "[J");
  EXPECT_EQ(t.keys.Pending(), 1u);
}

TEST(BRIQcolorTest, AppliesTheColourTable) {
  TestApp t;
  Fresh(t);
  // In 0x9E the top bit is blink, the next three bits are background 1 and the low four are
  // foreground 14; blink counts as 16 in the foreground, so it reads as 30.
  t.app.set.color[2] = 0x9E;  // blinking yellow on blue
  BRIQcolor(t.app, 2);
  EXPECT_EQ(t.app.out.fore, 14 + 16);
  EXPECT_EQ(t.app.out.back, 1);
  EXPECT_EQ(t.screen.Attr(), 0x9E);
  // The table has no entry 10 or -1, and such numbers must leave the colours as they are.
  BRIQcolor(t.app, 10);
  BRIQcolor(t.app, -1);
  EXPECT_EQ(t.app.out.fore, 30);
  // The heart code comes after the pipe code and sets both colours, so nothing of the 14 remains
  // in X.
  ANSIprint(t.app, "|14" + kHeart + "2X");
  EXPECT_EQ(t.At(1, 1).attr, 0x9E);
}

TEST(TextStatusLineTest, FrameMarksCountersAndBar) {
  TestApp t;
  Fresh(t);
  t.app.set.pause = false;
  t.app.set.sound = true;
  t.app.out.total_lines = 40;
  t.app.out.current_line = 10;
  t.app.out.page_row = 5;
  TextStatusLine(t.app);
  std::string frame = t.Text(25);
  EXPECT_EQ(frame.substr(0, 25), "\xba [ ] Pause \xb3 [\xfe] Sound \xba");
  // Indexes here count from 0 and screen columns from 1, so index 25 is column 26 and the line
  // number itself begins at column 32.
  EXPECT_EQ(frame.substr(25, 21), " Line 10 of 40       ");
  EXPECT_EQ(frame.substr(46, 3), "\xba \xdb");
  // 10 of 40 lines is 25 percent.
  EXPECT_EQ(frame.substr(73, 7), "  25% \xba");
  EXPECT_EQ(t.At(25, 1).attr, MakeAttr(14, 1));
  EXPECT_EQ(t.At(25, 16).attr, MakeAttr(11, 1));
  EXPECT_EQ(t.At(25, 32).attr, MakeAttr(11, 1));
  EXPECT_EQ(t.At(25, 34).attr, MakeAttr(14, 1));  // " of "
  EXPECT_EQ(t.At(25, 49).attr, MakeAttr(12, 1));  // the bar

  struct MarkCase {
    bool pause;
    int32_t current, page_row;
    char mark;
    int fore;
  };
  // The mark shows steadily in cyan when PAUSE is on. With PAUSE off it still appears, blinking
  // light red (12 + 16 = 28), once the last line is printed or the page is full; on 25 rows that
  // is page row 23, not yet 22.
  const MarkCase marks[] = {
      {false, 10, 5, ' ', 11},     {true, 10, 5, '\xfe', 11},
      {false, 40, 5, '\xfe', 28},   // all lines printed
      {false, 10, 23, '\xfe', 28},  // the page is full
      {false, 10, 22, ' ', 11},
  };
  for (const MarkCase& m : marks) {
    SCOPED_TRACE(testing::Message()
                 << m.pause << " " << m.current << " " << m.page_row);
    t.app.set.pause = m.pause;
    t.app.out.current_line = m.current;
    t.app.out.page_row = m.page_row;
    TextStatusLine(t.app);
    EXPECT_EQ(t.At(25, 4).ch, static_cast<uint8_t>(m.mark));
    EXPECT_EQ(AttrFore(t.At(25, 4).attr), m.fore);
  }

  // A current line beyond the total is cut to it.
  t.app.out.current_line = 55;
  TextStatusLine(t.app);
  // The cut is written back to the output state, not just applied to the text shown.
  EXPECT_EQ(t.app.out.current_line, 40);
  EXPECT_EQ(t.Text(25, 32, 15), "40 of 40       ");
  EXPECT_EQ(t.Text(25, 74, 4), " 100");

  // A damaged frame is drawn again.
  t.screen.Set(25, 1, Cell{'x', 0x07});
  t.app.set.sound = false;
  TextStatusLine(t.app);
  EXPECT_EQ(t.At(25, 1), (Cell{186, MakeAttr(14, 1)}));
  EXPECT_EQ(t.At(25, 16).ch, ' ');
}

TEST(TextStatusLineTest, MusicMarkAndTallScreens) {
  TestApp t;
  Fresh(t);
  // Follows Fresh, which sets 25 rows. The status line goes by the screen height and is now on row
  // 50.
  t.screen.Reset(50);
  t.app.set.sound = true;
  t.app.out.music_line = true;
  t.app.out.total_lines = 0;
  TextStatusLine(t.app);
  // In a line of music the sound mark becomes character 14, blinking while SOUND is on and steady
  // when it is off.
  EXPECT_EQ(t.At(50, 16), (Cell{14, MakeAttr(14 + 16, 1)}));
  EXPECT_EQ(t.Text(50, 32, 6), "0 of 0");
  t.app.set.sound = false;
  TextStatusLine(t.app);
  EXPECT_EQ(t.At(50, 16), (Cell{14, MakeAttr(14, 1)}));
  // Row 25 is ordinary text area on a tall screen and gets no frame.
  EXPECT_EQ(t.At(25, 1).ch, ' ');

  // A text area scroll on 50 rows leaves row 50 alone.
  t.app.out.music_line = false;
  // Row 49 is the last text row here, so the line end scrolls 'x' up to row 48. The music flag had
  // to be cleared first, or nothing would be printed.
  t.app.out.row = 49;
  ANSIprint(t.app, "x\r\n");
  EXPECT_EQ(t.At(48, 1).ch, 'x');
  EXPECT_EQ(t.At(50, 1).ch, 186);
}

}  // namespace
}  // namespace vx2
