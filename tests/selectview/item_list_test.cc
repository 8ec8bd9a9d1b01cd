/*
 * Plays scripted keys to the item selection list and checks the result, the item flags and the
 * screen it leaves. A test loads items, queues its keys, names with Grab the key at which the
 * screen is to be copied, and then calls RunList, which plays the script. Shot, ShotLine and shot
 * read that copy, while t.Text and t.At read the screen as it stands after the run. Tests that run
 * the list several times share one fixture, so each round starts with ResetKeys and sets its items
 * and options again. A few tests call SelectItemLine, ItemListMassDelete or WalkItems directly,
 * without the list around them.
 */
#include "selectview/item_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/fixtures.h"
#include "select/item_flags.h"
#include "selectview/item_list_marks.h"
#include "selectview/list_rig.h"
#include "ui/exit.h"
#include "ui/scroll_list.h"

namespace vx2 {
namespace {

using fixture::Item;
using test::kOwnNode;
using test::Node;
using test::TypedItem;

// On a 25-line screen the seven item rows are 9 to 15. Taller screens keep row 9, and the label
// row stays two below the last item row, so a page of 25 puts it at 9 + 25 + 1 = 35.
constexpr int kFirstRow = 9;
constexpr int kLabelRow = 17;
// Scan codes, not characters: they must go through PressExt or ExtKey. Typed as text they would
// arrive as ordinary letters or control characters.
constexpr int kDown = 80, kEnd = 79, kPgDn = 81, kDel = 83, kIns = 82;
constexpr int kAltG = 34, kAltF = 33, kAltL = 38, kAltM = 50, kAltN = 49,
              kAltU = 22, kAltT = 20, kAltCloseBracket = 27, kCtrlRight = 116,
              kF1 = 59, kF10 = 68;
// Single characters, so Type sends each as one key.
const std::string kEsc = "\x1b", kEnter = "\r", kCtrlD = "\x04",
                  kCtrlR = "\x12";

// The rig's constructor paints the browser screen, turns SAFETY off and reads `now` from the test
// clock. A test that wants the confirmation questions has to turn SAFETY on itself.
class ItemListTest : public ::testing::Test, public test::ListRig {
 protected:
  // The plain item of these tests, main type 2 and minor type 0. Tests that need a second kind use
  // another main type, so that a search can tell them apart.
  Item Mail(int hours = 1, int length = 10) {
    return TypedItem(2, 0, now, hours, length);
  }
  void LoadMails(int n) { LoadItems(std::vector<Item>(n, Mail())); }
  // Runs the list with the keys typed so far; its result.
  int32_t RunList() {
    // -1 marks a view that never returned. ESC gives 0, so 0 could not serve as the start value.
    int32_t chosen = -1;
    EXPECT_TRUE(RunView([&] { chosen = SelectItem(t.app); }));
    // Keys left over mean that the view ended sooner than the script expected. RunView catches the
    // opposite case, a view still asking after the last key.
    EXPECT_EQ(t.keys.Pending(), 0u);
    return chosen;
  }
  // Taken from the program's own colour functions, so the checks hold for whatever bar colours are
  // configured.
  uint8_t BarAttr() const {
    return MakeAttr(ListFore(t.app, true), ListBack(t.app, true));
  }
  // The item number shown on a grabbed row.
  std::string NumberAt(int row) const { return Stripped(Shot(row, 11, 10)); }
};

// Calls SelectItemLine for one item after another on the same row, so each case also has to
// overwrite what the line before it left there.
TEST_F(ItemListTest, LinesFieldByField) {
  Item listed = TypedItem(28, 0, now, 3, 20);
  // Each listed node adds two bytes to the size shown: 20 bytes of text and three nodes give 26,
  // and the pair below, 10 bytes and two nodes, gives 14. The To column then shows the number of
  // nodes instead of an address.
  listed.To({3, 4, 5});
  Item pair = TypedItem(28, 0, now, 1, 10);
  pair.To({3, 4});
  Item own = Mail();
  // An item from the own node shows [Here] in the From column in place of a node number.
  own.from_node = kOwnNode;
  own.to_node = 12;
  // The item of 1000 hours is too old for its column and shows as +999 Hours.
  LoadItems({Mail(1, 100), Mail(), listed, own, Mail(1000), Mail(0),
             fixture::BlankedItem(kOwnNode, 100000,
                                  static_cast<uint32_t>(now - 7200)),
             pair});
  SetTag(t.app, 2, kFlagTagged, TagMode::kSet);
  SetTag(t.app, 2, kFlagDeleted, TagMode::kSet);
  SetTag(t.app, 2, kFlagHit, TagMode::kSet);
  t.app.pkt.current = 2;
  // Expected texts keep their padding, so a field shifted by one column fails too.
  struct Case {
    int32_t item;
    const char* flags;   // columns 5..9
    const char* number;  // 11..20
    // The arrow of the current item stands in the first cell of this column. In the table it is a
    // separate literal, because "\x1A2" would be read as one longer hex escape.
    const char* type;    // 22..31
    const char* from;    // 33..40
    const char* to;      // 42..53
    const char* age;     // 55..66
    const char* size;    // 68..75
  } cases[] = {
      {1, "     ", "        1 ", " 2/0      ", "     @1 ", "         @2 ",
       "     1 Hour ", "    100 "},
      // The browser's current item carries the arrow.
      {2, " TDM ", "        2 ",
       "\x1A"
       "2/0      ",
       "     @1 ", "         @2 ", "     1 Hour ", "     10 "},
      {3, "     ", "        3 ", " 28/0     ", "     @1 ", "    3 Nodes ",
       "    3 Hours ", "     26 "},
      {4, "     ", "        4 ", " 2/0      ", " [Here] ", "        @12 ",
       "     1 Hour ", "     10 "},
      {5, "     ", "        5 ", " 2/0      ", "     @1 ", "         @2 ",
       " +999 Hours ", "     10 "},
      {6, "     ", "        6 ", " 2/0      ", "     @1 ", "         @2 ",
       "    0 Hours ", "     10 "},
      // Filler: "deleted", no addresses, a size above 99999.
      {7, "  D  ", "        7 ", " deleted  ", "        ", "            ",
       "    2 Hours ", " +99999 "},
      {8, "     ", "        8 ", " 28/0     ", "     @1 ", "    2 Nodes ",
       "     1 Hour ", "     14 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // The bar stands on a row of no item here.
    SelectItemLine(t.app, c.item, 8, 1, kFirstRow, kFirstRow + 20);
    EXPECT_EQ(t.Text(kFirstRow, 5, 5), c.flags);
    EXPECT_EQ(t.Text(kFirstRow, 11, 10), c.number);
    EXPECT_EQ(t.Text(kFirstRow, 22, 10), c.type);
    EXPECT_EQ(t.Text(kFirstRow, 33, 8), c.from);
    EXPECT_EQ(t.Text(kFirstRow, 42, 12), c.to);
    EXPECT_EQ(t.Text(kFirstRow, 55, 12), c.age);
    EXPECT_EQ(t.Text(kFirstRow, 68, 8), c.size);
    EXPECT_EQ(t.At(kFirstRow, 6).attr, test::kCyanOnBlue);
    EXPECT_EQ(t.At(kFirstRow, 15).attr, test::kWhiteOnBlue);
  }
  // The line of the bar is in the selection-bar colours, its flags too.
  SelectItemLine(t.app, 2, 8, 1, kFirstRow + 1, kFirstRow + 1);
  EXPECT_EQ(t.At(kFirstRow + 1, 6).attr, BarAttr());
  EXPECT_EQ(t.At(kFirstRow + 1, 40).attr, BarAttr());
  // Past the last item: blank in the same columns.
  SelectItemLine(t.app, 9, 8, 1, kFirstRow, kFirstRow + 20);
  for (int col : {5, 11, 22, 33, 42, 55, 68, 75}) {
    EXPECT_EQ(t.At(kFirstRow, col).ch, ' ') << col;
  }
}

// The current item goes to the top row unless that would leave rows empty at the end. With 100
// items the last page starts at 94, so item 97 gives first item 94 and bar row 9 + 3 = 12, while
// item 93 still stands on row 9.
TEST_F(ItemListTest, OpensPositionedOnTheCurrentItem) {
  struct Case {
    int items;
    int32_t current;
    int32_t first;  // the item on row 9
    int bar_row;
  } cases[] = {
      {3, 1, 1, 9},     {3, 3, 1, 11},     {100, 100, 94, 15},
      {100, 50, 50, 9}, {100, 97, 94, 12}, {100, 93, 93, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.items << " " << c.current);
    ResetKeys();
    LoadMails(c.items);
    t.app.pkt.current = c.current;
    Type(kEsc);
    // Copies the screen as the ESC is handed out, which is the list as it opened, before it has
    // handled a key.
    Grab(0);
    EXPECT_EQ(RunList(), 0);
    EXPECT_EQ(NumberAt(kFirstRow), std::to_string(c.first));
    EXPECT_EQ(shot.At(c.bar_row, 40).attr, BarAttr());
    EXPECT_EQ(Stripped(Shot(kLabelRow, 6, 63)), "Email");
    EXPECT_EQ(ShotLine(1), "Use cursor pad keys to select item");
    EXPECT_EQ(ShotLine(2), "Press ENTER when item is selected, or ESC to exit");
  }
}

// End moves to the last item, not to the last row of the page, and Enter returns that item's
// number. The rows after item 3 stay empty.
TEST_F(ItemListTest, ThreeItemsOnAPageOfSeven) {
  LoadMails(3);
  PressExt(kEnd);
  Type(kEnter);
  Grab(1);
  EXPECT_EQ(RunList(), 3);
  for (int row = 9; row <= 11; ++row) {
    EXPECT_EQ(NumberAt(row), std::to_string(row - 8));
  }
  for (int row = 12; row <= 15; ++row) EXPECT_EQ(NumberAt(row), "");
  EXPECT_EQ(shot.At(11, 40).attr, BarAttr());
  EXPECT_EQ(shot.At(kFirstRow, 76).ch, ' ');  // no position bar
}

// PgDn moves by the page of the current screen height. With 25 rows the second page shows items 26
// to 50, with 32 rows items 33 to 64.
TEST_F(ItemListTest, TallerScreensShowMoreLines) {
  LoadMails(100);
  struct Case {
    int lines, page, label_row;
  } cases[] = {{43, 25, 35}, {50, 32, 42}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    ResetKeys();
    t.app.set.max_rez_gui = true;
    SetMode(t.app, c.lines);
    t.app.scr.main_on_display = false;
    ShowMain(t.app);
    PressExt(kPgDn);
    Type(kEsc);
    Grab(1);
    RunList();
    EXPECT_EQ(NumberAt(kFirstRow), std::to_string(1 + c.page));
    EXPECT_EQ(NumberAt(kFirstRow + c.page - 1), std::to_string(2 * c.page));
    EXPECT_EQ(Stripped(Shot(c.label_row, 6, 63)), "Email");
    EXPECT_EQ(shot.At(kFirstRow + c.page - 1, 76).ch, 25);  // the bar's end
  }
}

// With sticky_list on, an item found by a search becomes the browser's current item even when the
// list is left with ESC. With it off, the current item stays 2.
TEST_F(ItemListTest, EscReturnsNothingAndStickyKeepsTheItemFound) {
  for (bool sticky : {false, true}) {
    SCOPED_TRACE(sticky);
    ResetKeys();
    LoadMails(20);
    t.app.set.sticky_list = sticky;
    t.app.pkt.current = 2;
    SetTag(t.app, 12, kFlagTagged, TagMode::kSet);
    PressExt(kAltCloseBracket);  // the next tagged item: 12
    // Moves the bar on to item 13. The current item must still be 12, since the search sets it and
    // plain bar movement does not.
    PressExt(kDown);
    Type(kEsc);
    // Key 1 is the Down key, so the copy shows the list right after the jump and before the bar
    // moves on.
    Grab(1);
    EXPECT_EQ(RunList(), 0);
    EXPECT_EQ(NumberAt(kFirstRow), "12");
    EXPECT_EQ(t.app.pkt.current, sticky ? 12 : 2);
  }
}

// With 30 items the last page starts at 24, so item 25 cannot be the top row and the bar stands on
// row 10.
TEST_F(ItemListTest, GoToMakesTheItemCurrent) {
  LoadMails(30);
  PressExt(kAltG);
  Type("25\r");
  Type(kEsc);
  // Alt+G, "2", "5" and Enter are keys 0 to 3, so key 4 is the ESC, handed out when the list is
  // back.
  Grab(4);
  RunList();
  EXPECT_EQ(t.app.pkt.current, 25);
  EXPECT_EQ(NumberAt(kFirstRow), "24");  // the last page
  EXPECT_EQ(shot.At(10, 40).attr, BarAttr());
}

// The marks are checked twice, as flags in the index and as letters in the flag columns. The three
// low tones are the three keys refused on the filler item.
TEST_F(ItemListTest, MarksOfTheItemUnderTheBar) {
  LoadItems({Mail(), Mail(),
             fixture::BlankedItem(kOwnNode, 10, static_cast<uint32_t>(now))});
  // Space tags item 1; Del deletes item 2, "0" restores it, "." deletes
  // it again; Del, Ins and "0" on the filler are refused.
  Type(" ");
  PressExt(kDown);
  PressExt(kDel);
  Type("0");
  Type(".");
  PressExt(kDown);
  PressExt(kDel);
  PressExt(kIns);
  Type("0");
  Type(kEsc);
  Grab(9);
  RunList();
  EXPECT_EQ(ItemsWith(kFlagTagged), std::vector<int32_t>{1});
  EXPECT_EQ(ItemsWith(kFlagDeleted), std::vector<int32_t>{2});
  EXPECT_EQ(LowTones(), 3);
  EXPECT_EQ(Shot(kFirstRow, 5, 5), " T   ");
  EXPECT_EQ(Shot(kFirstRow + 1, 5, 5), "  D  ");
}

// One mass operation on six fresh items. The marks are set before the run, the keys are played,
// and exactly the items in `deleted` must carry the delete flag afterwards.
struct MassCase {
  const char* name;
  bool safety;
  std::vector<int32_t> tagged_before, deleted_before;
  std::vector<std::string> keys;  // then ESC
  std::vector<int32_t> deleted;
  const char* line1;  // at the last key, "" for any
};

// With SAFETY on, a question comes before the range and "ARE YOU SURE?" after it. When items are
// tagged, one more question follows the range, which is why the tagged case has two answers there
// and the untagged one has a single answer.
TEST_F(ItemListTest, MassDeleteRestoreAndTruncate) {
  const std::string down = ExtKey(kDown), trunc = ExtKey(kAltT);
  const MassCase cases[] = {
      {"mass delete with SAFETY off asks nothing but the range",
       false,
       {},
       {},
       {kCtrlD, "3\r", "5\r"},
       {3, 4, 5},
       ""},
      {"a range walked backwards",
       false,
       {},
       {},
       {kCtrlD, "5\r", "3\r"},
       {3, 4, 5},
       ""},
      {"a start outside the packet skips the end prompt",
       false,
       {},
       {},
       {kCtrlD, "9\r"},
       {},
       ""},
      {"an end outside the packet does nothing",
       false,
       {},
       {},
       {kCtrlD, "2\r", "9\r"},
       {},
       ""},
      {"only the tagged items",
       true,
       {2, 4},
       {},
       {kCtrlD, "y", "1\r", "6\r", "y", "y"},
       {2, 4},
       ""},
      {"no to the last question",
       true,
       {},
       {},
       {kCtrlD, "y", "1\r", "6\r", "n"},
       {},
       "ARE YOU SURE? [Y/n]"},
      {"all deleted already",
       false,
       {},
       {1, 2, 3, 4, 5, 6},
       {kCtrlD, "x"},
       {1, 2, 3, 4, 5, 6},
       "Error: All items are already deleted!"},
      {"mass restore of a range",
       false,
       {},
       {1, 2, 5, 6},
       {kCtrlR, "2\r", "5\r"},
       {1, 6},
       ""},
      {"mass restore with nothing deleted",
       false,
       {},
       {},
       {kCtrlR, "x"},
       {},
       "Error: There are no deleted items to recover!"},
      {"truncate here from the item under the bar",
       false,
       {},
       {},
       {down, down, down, trunc},
       {4, 5, 6},
       ""},
  };
  for (const MassCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetKeys();
    LoadMails(6);
    t.app.set.safety = c.safety;
    for (int32_t i : c.tagged_before)
      SetTag(t.app, i, kFlagTagged, TagMode::kSet);
    for (int32_t i : c.deleted_before) {
      SetTag(t.app, i, kFlagDeleted, TagMode::kSet);
    }
    for (const std::string& k : c.keys) {
      // An answer such as "3\r" is typed character by character. Other entries are one key each
      // and must go in whole, because an extended key is a string of several bytes.
      if (k.size() > 1 && k.back() == '\r') {
        Type(k);
      } else {
        Press(k);
      }
    }
    Type(kEsc);
    // Pending counts the closing ESC too, so minus 2 is the index of the case's own last key. For
    // Ctrl+D, "x", ESC that is 3 - 2 = 1: the screen on which "x" answers the error message.
    Grab(t.keys.Pending() - 2);
    RunList();
    EXPECT_EQ(ItemsWith(kFlagDeleted), c.deleted);
    if (*c.line1) {
      EXPECT_EQ(ShotLine(1), c.line1);
    }
    // The list shows the marks and its own lines again.
    EXPECT_EQ(Trimmed(t.Text(21, 6, 69)), "Use cursor pad keys to select item");
  }
}

// Item 3 is never of type 2 but starts with a hit flag, so each case also shows that a new search
// drops old hits. The default answers tag the hits as well, hence the same list for both flags.
TEST_F(ItemListTest, SearchFormMarksTheHitsAndCountsThem) {
  struct Case {
    std::vector<uint16_t> types;
    const char* count;
    std::vector<int32_t> hits;
  } cases[] = {
      {{2, 4, 4}, "1 item matched search criteria", {1}},
      {{2, 2, 4}, "2 items matched search criteria", {1, 2}},
      {{4, 4, 4}, "No items matched search criteria", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    ResetKeys();
    t.app.search.Reset();
    std::vector<Item> items;
    for (uint16_t m : c.types) items.push_back(TypedItem(m, 0, now));
    LoadItems(items);
    SetTag(t.app, 3, kFlagHit, TagMode::kSet);  // a hit of an earlier search
    // F10, main type 2 in the form, ESC; every question takes its default
    // (SAFETY off); "x" ends the count's pause.
    PressExt(kF10);
    Type("A2\r");
    Type(kEsc);
    Type("x");
    Type(kEsc);
    Grab(5);
    // The speaker is not part of the key script, so ResetKeys leaves its tones. Without this, a
    // tone of an earlier case would satisfy the check below.
    t.speaker.tones.clear();
    RunList();
    EXPECT_EQ(ShotLine(1), c.count);
    EXPECT_EQ(ItemsWith(kFlagHit), c.hits);
    EXPECT_EQ(ItemsWith(kFlagTagged), c.hits);
    EXPECT_GE(LowTones(), 1);
  }
  // A form left empty takes every hit flag away.
  ResetKeys();
  t.app.search.Reset();
  SetTag(t.app, 2, kFlagHit, TagMode::kSet);
  PressExt(kF10);
  Type("A\r");
  Type(kEsc);
  Type(kEsc);
  RunList();
  EXPECT_EQ(ItemsWith(kFlagHit), std::vector<int32_t>{});
}

TEST_F(ItemListTest, TheSearchFormOnATallScreenClearsTheListFirst) {
  LoadMails(3);
  t.app.set.max_rez_gui = true;
  SetMode(t.app, 43);
  t.app.scr.main_on_display = false;
  ShowMain(t.app);
  PressExt(kF10);
  Type(kEsc);  // leaves the form
  Type(kEsc);
  // Key 1 is the ESC that leaves the form, so the copy is taken while the form is still up.
  Grab(1);
  RunList();
  // Row 6 is above the form (drawn from row 10): cleared to the frame.
  EXPECT_EQ(shot.At(6, 1).ch, 186);
  EXPECT_EQ(shot.At(6, 80).ch, 186);
  EXPECT_EQ(Shot(6, 2, 78), std::string(78, ' '));
  EXPECT_EQ(shot.At(6, 40).attr, MakeAttr(4, 7));
  EXPECT_EQ(shot.At(37, 40).attr, MakeAttr(4, 7));
  // The frame's rule above the message lines stays.
  EXPECT_EQ(shot.At(38, 40).ch, 196);
}

// The searches start beside the current item and go round the end of the packet: from item 5 with
// only item 1 tagged, the next tagged item is 1. When nothing can be found, an error shows and the
// current item stays 5.
TEST_F(ItemListTest, SearchesFindTheNextHitAndTaggedItem) {
  // From item 5, with STICKY_LIST on: the item found becomes current.
  struct Case {
    const char* name;
    std::vector<int32_t> tagged, hits;
    bool criteria;
    int key;
    const char* line1;  // after the key, "" when found
    int32_t current;    // afterwards
  } cases[] = {
      {"next tagged", {3, 9}, {}, false, kAltCloseBracket, "", 9},
      {"next tagged, Alt+Right", {3, 9}, {}, false, 157, "", 9},
      {"previous tagged", {3, 9}, {}, false, 26, "", 3},
      {"previous tagged, Alt+Left", {3, 9}, {}, false, 155, "", 3},
      {"the first item, round the end", {1}, {}, false, kAltCloseBracket, "",
       1},
      {"no item tagged", {}, {}, false, kAltCloseBracket,
       "Error: No items have been tagged!", 5},
      // The search tests the items again: item 6 is the next to match,
      // item 4 the previous (item 2 is of another type).
      {"next hit", {}, {4}, true, kCtrlRight, "", 6},
      {"previous hit", {}, {4}, true, 115, "", 4},
      {"no criteria", {}, {}, false, kCtrlRight,
       "Error: No search criteria set - use F10 to define", 5},
      {"criteria but no hits", {}, {}, true, kCtrlRight,
       "Error: No items matched the last search criteria!", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetKeys();
    t.app.search.Reset();
    LoadItems({Mail(), TypedItem(4, 0, now), Mail(), Mail(), Mail(), Mail(),
               Mail(), Mail(), Mail(), Mail(), Mail(), Mail()});
    t.app.set.sticky_list = true;
    t.app.pkt.current = 5;
    if (c.criteria) {
      // Operator 4 is "equals", so this sets the criterion "main type = 2" without going through
      // the form.
      t.app.search.main_op = 4;
      t.app.search.main_value = 2;
    }
    for (int32_t i : c.tagged) SetTag(t.app, i, kFlagTagged, TagMode::kSet);
    // At least one hit flag is needed before the search starts. With the same criteria but no
    // flag, the last case gets the error, although items of type 2 are there.
    for (int32_t i : c.hits) SetTag(t.app, i, kFlagHit, TagMode::kSet);
    PressExt(c.key);
    Type("x");
    Type(kEsc);
    Grab(1);
    RunList();
    if (*c.line1) {
      EXPECT_EQ(ShotLine(1), c.line1);
    } else {
      EXPECT_EQ(ShotLine(1), "Use cursor pad keys to select item");
    }
    EXPECT_EQ(t.app.pkt.current, c.current);
  }
}

// Each key opens a view or a refusal message over the list. The copied screen must contain the
// expected words, and the live screen must show the complete list after the first ESC has closed
// the pop-up.
TEST_F(ItemListTest, TheViewsOfTheItemAndTheListComingBack) {
  struct Case {
    const char* name;
    bool nodes, lomem;
    int key;
    const char* seen;  // on the screen at the key after it
  } cases[] = {
      {"node detail without node data", false, false, kAltF,
       "No node data is loaded"},
      {"node detail in low-memory mode", false, true, kAltF, "low-memory mode"},
      {"node detail", true, false, kAltF, "Node Detail"},
      {"destination list", true, false, kAltL, "Destination List"},
      {"network node list", true, false, kAltN, "Network Node List"},
      {"packet summary", false, false, kAltM, "Packet Summary"},
      {"summary in low-memory mode", false, true, kAltM, "low-memory mode"},
      {"no sub for an e-mail", false, false, kAltU, "does not belong to a sub"},
      {"help", false, false, kF1, "Item selection list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetKeys();
    t.app.start.lomem = c.lomem;
    // The app lives on from case to case, so node data loaded for one case has to be removed for
    // the next that wants none.
    if (c.nodes) {
      Nodes({Node(1, "One"), Node(2, "Two"), Node(kOwnNode, "Home")});
    } else {
      t.app.nodes = NodeList{};
    }
    LoadMails(3);
    PressExt(c.key);
    Type(kEsc);  // ends the pop-up, leaves the view
    Type(kEsc);
    Grab(1);
    RunList();
    std::string screen;
    for (int r = 1; r <= 25; ++r) screen += Shot(r);
    EXPECT_NE(screen.find(c.seen), std::string::npos) << screen;
    // The list is whole again afterwards.
    EXPECT_NE(t.Text(6).find("Item Selection List"), std::string::npos);
    EXPECT_EQ(Stripped(t.Text(kFirstRow, 11, 10)), "1");
    EXPECT_EQ(Trimmed(t.Text(22, 6, 69)),
              "Press ENTER when item is selected, or ESC to exit");
    EXPECT_EQ(Trimmed(t.Text(20, 1, 3)), "\xC7\xC4\xC4");
  }
}

// One ESC is enough for the script: the refusal is only a tone, and no pop-up opens that would
// need a key of its own.
TEST_F(ItemListTest, TheDestinationListOfFillerIsRefused) {
  LoadItems(
      {Mail(), fixture::BlankedItem(kOwnNode, 10, static_cast<uint32_t>(now))});
  PressExt(kDown);
  PressExt(kAltL);
  Type(kEsc);
  RunList();
  EXPECT_EQ(LowTones(), 1);
}

// Calls the mass delete directly. SAFETY is off, so the two range answers are the only keys before
// the walk starts.
TEST_F(ItemListTest, TheBreakKeyEndsALongMassDelete) {
  LoadItems(std::vector<Item>(100000, Mail(1, 1)));
  // Read before the deletion and compared at the end, to show that the interrupted walk left the
  // packet file unchanged.
  const std::string packet = t.dir.Read("P1.NET");
  Type("1\r");
  Type("100000\r");
  // The walk looks at the keyboard every 32 items: about a third of it.
  t.keys.KeyAfter(1000, test::kBreakKey);
  std::string progress;
  t.keys.before_key = [&](const std::string&) { progress = t.Text(22, 6, 30); };
  EXPECT_THROW(ItemListMassDelete(t.app), ProgramExit);
  // The share done so far was on line 2: neither empty nor full.
  EXPECT_EQ(progress.find("100%"), std::string::npos) << progress;
  EXPECT_NE(progress.find("%"), std::string::npos) << progress;
  EXPECT_EQ(t.dir.Read("P1.NET"), packet);
}

// The clock stands still, so a timed refresh does not come due again during the walk, yet the line
// must end at 100%.
TEST_F(ItemListTest, AWalkDrawsItsProgressOncePerRefresh) {
  LoadMails(5000);
  t.clock.step_ms = 0;  // the progress is due once
  uint64_t before = t.screen.Version();
  WalkItems(t.app, ItemRange{1, 5000}, [](int32_t) {});
  // The callback does nothing, so the screen changes all come from the progress display. Drawing
  // once per item would make at least 5000 of them.
  EXPECT_LT(t.screen.Version() - before, 1000u);
  EXPECT_EQ(t.Text(22, 6, 30).substr(25), " 100%");
}

}  // namespace
}  // namespace vx2
