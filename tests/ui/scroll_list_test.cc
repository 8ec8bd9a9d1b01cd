/*
 * Checks the cursor arithmetic of a scrolling list and the repainting built on it. MoveList
 * changes a ScrollList for a key and reports what happened: the cursor moved, the page start
 * moved, the move was refused, or the key is not a list key. ListKey turns that answer into
 * painting through a callback, or into a tone. First and row both count from 1, so the current
 * entry is first + row - 1, and in these cases the page start never goes beyond count - page + 1,
 * or 1 for a short list.
 */
#include "ui/scroll_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_source.h"
#include "support/test_app.h"

namespace vx2 {
namespace {

using test::TestApp;

const std::string kUp = ExtKey(72), kDown = ExtKey(80), kHome = ExtKey(71),
                  kEnd = ExtKey(79), kPgUp = ExtKey(73), kPgDn = ExtKey(81),
                  kCtrlHome = ExtKey(119), kCtrlEnd = ExtKey(117),
                  kCtrlUp = ExtKey(141), kCtrlDown = ExtKey(145);

// Short names for the results, so that a case in the big table fits on a line.
constexpr ListMove kRefused = ListMove::kRefused;
constexpr ListMove kCursor = ListMove::kCursor;
constexpr ListMove kPage = ListMove::kPage;

// The first four numbers describe the list before the key and the last two its position
// afterwards. Count and page must not change, so they have no expected value.
struct MoveCase {
  const char* what;
  int32_t count;
  int page;
  int32_t first;
  int row;
  std::string key;
  int32_t want_first;
  int want_row;
  ListMove want;
};

// A list of 20 entries in pages of 5 unless a case says otherwise; "f3 r2"
// means the page starts at entry 3 with the cursor on its second line.
TEST(ScrollListTest, EveryKeyAndEdge) {
  const MoveCase cases[] = {
      // Up / 8
      {"up within the page", 20, 5, 3, 2, kUp, 3, 1, kCursor},
      {"up at the top line scrolls", 20, 5, 3, 1, kUp, 2, 1, kPage},
      {"up on the first entry", 20, 5, 1, 1, kUp, 1, 1, kRefused},
      {"keypad 8 is up", 20, 5, 3, 2, "8", 3, 1, kCursor},
      // Down / 2
      {"down within the page", 20, 5, 3, 2, kDown, 3, 3, kCursor},
      {"down at the bottom line scrolls", 20, 5, 3, 5, kDown, 4, 5, kPage},
      {"down on the last entry", 20, 5, 16, 5, kDown, 16, 5, kRefused},
      {"down on the last of a short list", 3, 5, 1, 3, kDown, 1, 3, kRefused},
      {"keypad 2 is down", 20, 5, 3, 2, "2", 3, 3, kCursor},
      // Home / 7
      {"home from deep down", 20, 5, 9, 4, kHome, 1, 1, kPage},
      {"home on the first page", 20, 5, 1, 4, kHome, 1, 1, kCursor},
      {"home on the first entry", 20, 5, 1, 1, kHome, 1, 1, kRefused},
      {"keypad 7 is home", 20, 5, 9, 4, "7", 1, 1, kPage},
      // End / 1
      {"end: the page ends with the last", 20, 5, 2, 1, kEnd, 16, 5, kPage},
      {"end on the last page", 20, 5, 16, 2, kEnd, 16, 5, kCursor},
      {"end on the last entry", 20, 5, 16, 5, kEnd, 16, 5, kRefused},
      {"end of a short list", 3, 5, 1, 1, kEnd, 1, 3, kCursor},
      {"keypad 1 is end", 20, 5, 2, 1, "1", 16, 5, kPage},
      // PgUp / 9
      {"page up keeps the cursor line", 20, 5, 12, 3, kPgUp, 7, 3, kPage},
      {"page up stops at entry 1", 20, 5, 3, 4, kPgUp, 1, 4, kPage},
      {"page up on the first page", 20, 5, 1, 4, kPgUp, 1, 1, kCursor},
      {"page up on the first entry", 20, 5, 1, 1, kPgUp, 1, 1, kRefused},
      {"keypad 9 is page up", 20, 5, 12, 3, "9", 7, 3, kPage},
      // PgDn / 3
      {"page down keeps the cursor line", 20, 5, 2, 3, kPgDn, 7, 3, kPage},
      {"page down never past the end", 20, 5, 13, 2, kPgDn, 16, 2, kPage},
      {"page down on the last page", 20, 5, 16, 2, kPgDn, 16, 5, kCursor},
      {"page down on the last entry", 20, 5, 16, 5, kPgDn, 16, 5, kRefused},
      {"page down in a short list", 3, 5, 1, 1, kPgDn, 1, 3, kCursor},
      {"keypad 3 is page down", 20, 5, 2, 3, "3", 7, 3, kPage},
      // Ctrl+Home: top line of the page
      {"ctrl+home", 20, 5, 9, 4, kCtrlHome, 9, 1, kCursor},
      {"ctrl+home on the top line", 20, 5, 9, 1, kCtrlHome, 9, 1, kRefused},
      // Ctrl+End: bottom line, or the last entry of a short list
      {"ctrl+end", 20, 5, 9, 2, kCtrlEnd, 9, 5, kCursor},
      {"ctrl+end on the bottom line", 20, 5, 9, 5, kCtrlEnd, 9, 5, kRefused},
      {"ctrl+end in a short list", 3, 5, 1, 1, kCtrlEnd, 1, 3, kCursor},
      {"ctrl+end on the last of a short list", 3, 5, 1, 3, kCtrlEnd, 1, 3,
       kRefused},
      // Ctrl+Up: the page one entry up, the cursor line stays
      {"ctrl+up", 20, 5, 9, 3, kCtrlUp, 8, 3, kPage},
      {"ctrl+up at the start", 20, 5, 1, 3, kCtrlUp, 1, 3, kRefused},
      {"ctrl+up in a short list", 3, 5, 1, 2, kCtrlUp, 1, 2, kRefused},
      {"ctrl+up, list of exactly a page", 5, 5, 1, 2, kCtrlUp, 1, 2, kRefused},
      // Ctrl+Down: the page one entry down
      {"ctrl+down", 20, 5, 9, 3, kCtrlDown, 10, 3, kPage},
      {"ctrl+down at the end", 20, 5, 16, 3, kCtrlDown, 16, 3, kRefused},
      {"ctrl+down in a short list", 3, 5, 1, 2, kCtrlDown, 1, 2, kRefused},
      {"ctrl+down, list of exactly a page", 5, 5, 1, 2, kCtrlDown, 1, 2,
       kRefused},
      // One entry: nothing moves
      {"one entry: up", 1, 5, 1, 1, kUp, 1, 1, kRefused},
      {"one entry: down", 1, 5, 1, 1, kDown, 1, 1, kRefused},
      {"one entry: home", 1, 5, 1, 1, kHome, 1, 1, kRefused},
      {"one entry: end", 1, 5, 1, 1, kEnd, 1, 1, kRefused},
      {"one entry: page up", 1, 5, 1, 1, kPgUp, 1, 1, kRefused},
      {"one entry: page down", 1, 5, 1, 1, kPgDn, 1, 1, kRefused},
      {"one entry: ctrl+end", 1, 5, 1, 1, kCtrlEnd, 1, 1, kRefused},
      // An empty list refuses every list key
      {"empty list: down", 0, 5, 1, 1, kDown, 1, 1, kRefused},
      {"empty list: ctrl+end", 0, 5, 1, 1, kCtrlEnd, 1, 1, kRefused},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The initialisers follow the member order count, page, first, row; swapping two of them would
    // still compile.
    ScrollList l{c.count, c.page, c.first, c.row};
    EXPECT_EQ(MoveList(l, c.key), c.want);
    EXPECT_EQ(l.first, c.want_first);
    EXPECT_EQ(l.row, c.want_row);
  }
}

TEST(ScrollListTest, OtherKeysAreLeftToTheCaller) {
  // The digit 5 is the one keypad digit from 1 to 9 that is no list key apart from 4 and 6, which
  // are not tried here.
  for (const std::string& key :
       {std::string("\r"), std::string("5"), std::string("a"), ExtKey(75),
        ExtKey(77), ExtKey(59), ExtKey(30)}) {
    ScrollList l{20, 5, 3, 2};
    // Distinct from a refusal: the caller may give the key another meaning, while a refused key is
    // a list key that had nowhere to go.
    EXPECT_EQ(MoveList(l, key), ListMove::kOther);
    EXPECT_EQ(l.first, 3);
    EXPECT_EQ(l.row, 2);
  }
}

// Walking the whole list down and back up reaches every entry once each way
// and never shows a page that reaches past the end.
TEST(ScrollListTest, WalkingTheListVisitsEveryEntry) {
  ScrollList l{23, 9, 1, 1};
  for (int32_t want = 2; want <= 23; ++want) {
    ASSERT_NE(MoveList(l, kDown), ListMove::kRefused);
    EXPECT_EQ(l.Current(), want);
    // The page start must stop at 15; one step more would leave an empty line under the last
    // entry.
    EXPECT_LE(l.first + l.page - 1, 23);
  }
  EXPECT_EQ(MoveList(l, kDown), ListMove::kRefused);
  for (int32_t want = 22; want >= 1; --want) {
    ASSERT_NE(MoveList(l, kUp), ListMove::kRefused);
    EXPECT_EQ(l.Current(), want);
  }
}

TEST(ScrollListTest, FitAndMoveToKeepTheCursorOnItsEntry) {
  struct Case {
    const char* what;
    ScrollList before;
    int32_t move_to;  // 0: Fit only
    int32_t want_first;
    int want_row;
  } cases[] = {
      {"list shrank under the page", {4, 5, 3, 1}, 0, 1, 3},
      {"cursor past a shortened list", {3, 5, 1, 5}, 0, 1, 3},
      {"page grew at the end", {20, 9, 14, 1}, 0, 12, 3},
      {"already fits", {20, 5, 4, 2}, 0, 4, 2},
      {"entry on the page", {20, 5, 4, 1}, 6, 4, 3},
      {"entry below the page", {20, 5, 4, 1}, 12, 12, 1},
      {"entry on the last page", {20, 5, 1, 1}, 19, 16, 4},
      {"entry beyond the list", {20, 5, 1, 1}, 99, 16, 5},
  };
  // Not const, because Fit and MoveTo change the list held in the case itself.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.move_to == 0) {
      c.before.Fit();
    } else {
      c.before.MoveTo(c.move_to);
    }
    EXPECT_EQ(c.before.first, c.want_first);
    EXPECT_EQ(c.before.row, c.want_row);
  }
}

struct Painted {
  int screen_row;
  int32_t entry;
  bool cursor;
  // Needed to compare whole vectors with EXPECT_EQ, which also checks the order in which lines are
  // painted.
  bool operator==(const Painted&) const = default;
};

class ListKeyTest : public ::testing::Test {
 protected:
  ListMove Press(const std::string& key) {
    // Drops the record of earlier presses, so the checks see the painting of this key alone.
    painted.clear();
    return ListKey(t.app, list, key, kTop, [&](int r, int32_t e, bool c) {
      painted.push_back({r, e, c});
    });
  }
  size_t Tones() const { return t.speaker.tones.size(); }

  // Screen row of the first list line; list line n is painted on row 9 + n - 1.
  static constexpr int kTop = 9;
  TestApp t;
  // The starting cursor is on entry 3 + 2 - 1 = 4, at screen row 10. Tests that need another
  // position assign the list anew before pressing a key.
  ScrollList list{20, 5, 3, 2};
  std::vector<Painted> painted;
};

TEST_F(ListKeyTest, ACursorMoveRepaintsOnlyTheOldAndTheNewLine) {
  EXPECT_EQ(Press(kDown), ListMove::kCursor);
  // The old line comes first, without the cursor bar, and then the new one with it.
  EXPECT_EQ(painted, (std::vector<Painted>{{10, 4, false}, {11, 5, true}}));
  EXPECT_EQ(Tones(), 0u);
}

TEST_F(ListKeyTest, ANewPageStartRepaintsTheWholePage) {
  list = {20, 5, 3, 1};
  EXPECT_EQ(Press(kUp), ListMove::kPage);
  // Moving up from the top line shifts the page start from 3 to 2. The entries on all five rows
  // change, so repainting two lines would not do.
  EXPECT_EQ(painted, (std::vector<Painted>{{9, 2, true},
                                           {10, 3, false},
                                           {11, 4, false},
                                           {12, 5, false},
                                           {13, 6, false}}));
}

TEST_F(ListKeyTest, ARefusedMoveSoundsTheLowToneAndPaintsNothing) {
  list = {20, 5, 1, 1};
  EXPECT_EQ(Press(kUp), ListMove::kRefused);
  EXPECT_TRUE(painted.empty());
  ASSERT_EQ(Tones(), 1u);
  EXPECT_EQ(t.speaker.tones[0].hz, 125);  // LoTone
}

TEST_F(ListKeyTest, AnotherKeyDoesNothingAtAll) {
  EXPECT_EQ(Press("\r"), ListMove::kOther);
  EXPECT_TRUE(painted.empty());
  EXPECT_EQ(Tones(), 0u);
}

TEST_F(ListKeyTest, RowsBelowAShortListArePaintedAsEntriesPastTheCount) {
  list = {3, 5, 1, 2};
  painted.clear();
  // DrawListPage calls back for the full page height. Rows 12 and 13 receive entries 4 and 5
  // although the count is 3, so a callback has to compare the entry with the count before it reads
  // any data, and can blank the row instead.
  DrawListPage(list, kTop, [&](int r, int32_t e, bool c) {
    painted.push_back({r, e, c});
  });
  EXPECT_EQ(painted, (std::vector<Painted>{{9, 1, false},
                                           {10, 2, true},
                                           {11, 3, false},
                                           {12, 4, false},
                                           {13, 5, false}}));
}

TEST(ListColoursTest, CursorBarFromTheSettingsOthersWhiteOnBlue) {
  TestApp t;
  // Values that differ from the fixed 15 on 1 of ordinary lines, so a mix-up of the two cases is
  // noticed.
  t.app.set.cbar_fore = 14;
  t.app.set.cbar_back = 4;
  EXPECT_EQ(ListFore(t.app, true), 14);
  EXPECT_EQ(ListBack(t.app, true), 4);
  EXPECT_EQ(ListFore(t.app, false), 15);
  EXPECT_EQ(ListBack(t.app, false), 1);
}

}  // namespace
}  // namespace vx2
