/*
 * Tests the list of destination nodes that a packet names but the node database lacks: its
 * counting, its lines and the keys of its screen. Counting tests write and scan a packet, then
 * compare the list CountNonEx leaves in the app with ages set from the test clock. Screen tests
 * fill that list by hand, queue their keys before calling EditNonEx and read the screen cells
 * afterwards. Closing the screen paints over it, so tests that inspect an open one let the keys
 * run out and catch the exception.
 */
#include "netview/nonex_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/file_access.h"
#include "fixtures/fixtures.h"
#include "packet/scan.h"
#include "platform/key_source.h"
#include "support/test_app.h"
#include "ui/exit.h"
#include "ui/resource_file.h"
#include "ui/screens.h"

namespace vx2 {
namespace {

using fixture::Item;
using fixture::Packet;

constexpr int64_t kHour = 3600;
constexpr char kEnter[] = "\r";
constexpr char kEsc[] = "\x1b";
// Codes of extended keys, to be sent through Ext or ExtKey. As plain characters they would mean
// something else: 32 is the space, which toggles an entry's mark, while extended 32 is Alt+D,
// which deletes the entry.
constexpr int kAltD = 32;
constexpr int kAltC = 46;
constexpr int kF1 = 59;
constexpr int kDown = 80;
constexpr int kEnd = 79;
// The high four bits of an attribute are the background and the low four the foreground: 0x1F is
// colour 15 on colour 1.
constexpr uint8_t kWhiteOnBlue = 0x1F;
constexpr uint8_t kYellowOnBlue = 0x1E;
constexpr uint8_t kLowToneHz = 125;

// Leaves mark and cutoff at their defaults. The tests below rely on the default mark being 255,
// which a line shows as "-DelAll-".
NonExEntry Entry(uint32_t node, uint32_t count = 1, uint16_t oldest = 0,
                 uint16_t newest = 0) {
  NonExEntry e;
  e.node = node;
  e.count = count;
  e.oldest = oldest;
  e.newest = newest;
  return e;
}

// A message line's 69 cells holding the text.
std::string Padded(std::string text) {
  // Also cuts a longer text to 69 cells, so a comparison covers exactly the width that Line1 and
  // Line2 read.
  text.resize(69, ' ');
  return text;
}

std::vector<uint32_t> NodesOf(const std::vector<NonExEntry>& list) {
  std::vector<uint32_t> out;
  for (const NonExEntry& e : list) out.push_back(e.node);
  return out;
}

// A fresh fixture is built for each TEST_F, so settings, list, keys and tones do not carry over
// between tests. Within one test they do, which the tests that call EditNonEx twice make use of.
class NonExTest : public ::testing::Test {
 protected:
  NonExTest() {
    t.app.gui.installed = {std::string(VX2_BINARY_DIR) + "/VEXA2GUI.BIN"};
    LoadATable(t.app);
    t.FullScreen();
    t.app.host.temp_dir = t.dir.path() + "/";
    t.app.pkt.host_node = 7;
    // With both off, an edit asks no question and a single ESC leaves the screen. Tests of the
    // questions or the menus turn them on.
    t.app.set.safety = false;
    t.app.set.use_pull_down = false;
  }

  // The node database holds these nodes (ascending).
  void Nodes(const std::vector<uint16_t>& nodes) {
    t.app.nodes.Reset();
    for (uint16_t n : nodes) {
      NodeEntry e;
      e.node = n;
      t.app.nodes.entries.push_back(e);
    }
  }
  uint32_t HoursOld(int64_t hours) const {
    // The clock runs in milliseconds and item stamps in seconds, hence the division. Three days,
    // 72 hours, gives a stamp 72 * 3600 = 259200 seconds before now.
    return static_cast<uint32_t>(t.clock.Peek() / 1000 - hours * kHour);
  }
  void Load(const Packet& p) {
    ASSERT_TRUE(fixture::WriteFile(t.dir.File("P1.NET"), p.bytes()));
    ASSERT_TRUE(Scan(t.app, t.dir.path() + "/", "P1.NET"));
  }
  // A key typed after the half-second pause of a yes/no answer.
  void Later(const std::string& key) { t.keys.KeyAfter(100, key); }
  // Searches the tones recorded since the test began, so a check that no wrong key was heard must
  // come before a wrong key is typed.
  bool LowTone() const {
    for (const auto& tone : t.speaker.tones) {
      if (tone.hz == kLowToneHz) return true;
    }
    return false;
  }
  std::string Line1() const { return t.Text(21, 6, 69); }
  std::string Line2() const { return t.Text(22, 6, 69); }

  test::TestApp t;
};

// A single destination goes into the item's to_node field, several go into its list, so the
// counting tests cover both ways of addressing an item.
Item To(std::vector<uint16_t> nodes, uint32_t stamp) {
  Item i;
  i.main_type = 28;  // a type that may carry a list
  i.text = "text";
  i.stamp = stamp;
  if (nodes.size() == 1) {
    i.to_node = nodes[0];
  } else {
    i.To(std::move(nodes));
  }
  return i;
}

// Node 9999 is named by items 1, 2 and 3, aged 72, 263 and 30 hours. Whole days give 3, 10 and 1,
// so count is 3, oldest 10 and newest 1. Node 500 follows because it first appears in item 3.
// Nodes 12 and 300 are known, and the blanked item adds no entry.
TEST_F(NonExTest, CountCollectsTheNodesTheNodeListLacks) {
  Nodes({12, 300});
  t.app.set.drop_bad_node = true;
  Load(Packet()
           .Add(To({12, 9999}, HoursOld(3 * 24)))
           .Add(To({9999}, HoursOld(10 * 24 + 23)))  // 10 days, not 11
           .Add(To({500, 300, 9999}, HoursOld(30)))
           .Add(To({12}, HoursOld(0)))
           .Add(fixture::BlankedItem(7, 10, HoursOld(0))));
  // Item 2 is the one addressed to 9999 alone. The count has to read the other items as well, so
  // the last check shows that it went back to the current one.
  t.app.pkt.current = 2;
  EXPECT_EQ(CountNonEx(t.app), 2);
  ASSERT_EQ(NodesOf(t.app.nonex), (std::vector<uint32_t>{9999, 500}));
  const NonExEntry& a = t.app.nonex[0];
  EXPECT_EQ(a.count, 3u);
  EXPECT_EQ(a.oldest, 10);
  EXPECT_EQ(a.newest, 1);
  EXPECT_EQ(a.cutoff, 0);
  EXPECT_EQ(a.mark, 255);
  const NonExEntry& b = t.app.nonex[1];
  EXPECT_EQ(b.count, 1u);
  EXPECT_EQ(b.oldest, 1);
  EXPECT_EQ(b.newest, 1);
  // The current item record describes the current item again.
  EXPECT_EQ(t.app.item.to_node, 9999u);
}

// Many items naming the same nodes again and again, in lists and alone,
// twice in one list, above 32767: each node is counted in the order it
// first appears, as a plain tally of the packet gives it.
TEST_F(NonExTest, CountTalliesEveryDestinationOfAManyItemPacket) {
  Nodes({12, 300});
  t.app.set.drop_bad_node = true;
  Packet p;
  std::vector<std::vector<uint16_t>> lists;
  std::vector<int> days;
  for (int i = 0; i < 600; ++i) {
    // Gives nodes 40000 to 40049. Item 33, for example, ends up as 40033, 12, 40033: the known
    // node 12 is skipped and 40033 is counted twice, both times at (33 * 37) % 90 = 51 days.
    std::vector<uint16_t> nodes = {static_cast<uint16_t>(40000 + i % 50)};
    if (i % 3 == 0) nodes.push_back(12);
    if (i % 7 == 0) nodes.push_back(65535);
    if (i % 11 == 0) nodes.push_back(nodes[0]);
    // Replaces the whole list, so these items name a known node alone and must add nothing.
    if (i % 13 == 0) nodes = {300};
    days.push_back((i * 37) % 90);
    // The extra hour puts the age inside the day instead of on its boundary, so a little time
    // passing before the count does not change the number of whole days.
    p.Add(To(nodes, HoursOld(days.back() * 24 + 1)));
    lists.push_back(nodes);
  }
  Load(p);
  std::vector<NonExEntry> want;
  for (size_t i = 0; i < lists.size(); ++i) {
    for (uint16_t node : lists[i]) {
      if (node == 12 || node == 300) continue;
      auto e = std::find_if(want.begin(), want.end(), [&](const NonExEntry& x) {
        return x.node == node;
      });
      const auto d = static_cast<uint16_t>(days[i]);
      if (e == want.end()) {
        want.push_back(Entry(node, 1, d, d));
      } else {
        ++e->count;
        e->oldest = std::max(e->oldest, d);
        e->newest = std::min(e->newest, d);
      }
    }
  }
  // Must stop the test on a mismatch, since the loop below indexes the app's list by the expected
  // size.
  ASSERT_EQ(CountNonEx(t.app), static_cast<int>(want.size()));
  for (size_t k = 0; k < want.size(); ++k) {
    SCOPED_TRACE(want[k].node);
    EXPECT_EQ(t.app.nonex[k].node, want[k].node);
    EXPECT_EQ(t.app.nonex[k].count, want[k].count);
    EXPECT_EQ(t.app.nonex[k].oldest, want[k].oldest);
    EXPECT_EQ(t.app.nonex[k].newest, want[k].newest);
  }
}

// The count of a large packet keeps the break key alive.
TEST_F(NonExTest, TheBreakKeyEndsALongCount) {
  Nodes({12});
  t.app.set.drop_bad_node = true;
  Packet p;
  for (int i = 0; i < 3000; ++i) p.Add(To({9999}, HoursOld(0)));
  Load(p);
  // The break key is two zero bytes. The string is built from a length because a literal would end
  // at its first zero byte.
  t.keys.KeyAfter(5, std::string(2, '\0'));
  EXPECT_THROW(CountNonEx(t.app), ProgramExit);
}

TEST_F(NonExTest, CountIsNothingWithoutDropBadNodeNodeListOrWithLomem) {
  struct Case {
    const char* name;
    bool drop;
    bool lomem;
    bool nodes;
  };
  for (const Case& c :
       std::vector<Case>{{"DROP_BAD_NODE off", false, false, true},
                         {"/LOMEM", true, true, true},
                         {"no node list", true, false, false},
                         {"all there", true, false, true}}) {
    SCOPED_TRACE(c.name);
    t.app.set.drop_bad_node = c.drop;
    t.app.start.lomem = c.lomem;
    if (c.nodes) {
      Nodes({12});
    } else {
      t.app.nodes.Reset();
    }
    Load(Packet().Add(To({12, 9999}, HoursOld(0))));
    // Stale entries make the three cases that expect 0 meaningful: the count must clear the old
    // list even when it has nothing to collect.
    t.app.nonex = {Entry(1), Entry(2)};  // from an earlier count
    // Just the last case meets all three conditions; its item names 12, which is known, and 9999,
    // which is not, so one entry results.
    const int want = c.drop && !c.lomem && c.nodes ? 1 : 0;
    EXPECT_EQ(CountNonEx(t.app), want);
    EXPECT_EQ(t.app.nonex.size(), static_cast<size_t>(want));
  }
}

TEST_F(NonExTest, AnUnreadableItemEmptiesTheList) {
  Nodes({12});
  t.app.set.drop_bad_node = true;
  Load(Packet().Add(To({9999}, HoursOld(0))).Add(To({12}, HoursOld(0))));
  // With the packet file closed after the scan, the items can no longer be read. The count then
  // reports 0 and leaves no partial list.
  FClose(t.app, t.app.pkt.packet_fn);
  EXPECT_EQ(CountNonEx(t.app), 0);
  EXPECT_TRUE(t.app.nonex.empty());
}

TEST_F(NonExTest, LineFieldsCellByCell) {
  // A mark of 0 makes the last field show the cutoff, and 255 makes it show "-DelAll-". Indexes
  // start at 1, so 4 lies one past the three entries and must draw blank fields. A value of 1
  // takes "Day", others "Days".
  NonExEntry cut1 = Entry(40000, 123456, 999, 0);
  cut1.mark = 0;
  cut1.cutoff = 1;
  NonExEntry cut30 = Entry(7, 2, 1, 1);
  cut30.mark = 0;
  cut30.cutoff = 30;
  t.app.nonex = {Entry(9999, 3, 10, 1), cut1, cut30};
  struct Case {
    int index;
    std::vector<std::string> fields;  // at columns 14, 23, 34, 45, 56
  };
  const std::vector<Case> cases = {
      {1, {"  @9999 ", "        3 ", "  10 Days ", "    1 Day ", " -DelAll- "}},
      {2, {" @40000 ", "   123456 ", " 999 Days ", "   0 Days ", "    1 Day "}},
      {3, {"     @7 ", "        2 ", "    1 Day ", "    1 Day ", "  30 Days "}},
      {4, {"        ", "          ", "          ", "          ", "          "}},
  };
  const int cols[] = {14, 23, 34, 45, 56};
  const int widths[] = {8, 10, 10, 10, 10};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    for (bool cursor : {false, true}) {
      // Fills the row with a marker first, so that any cell the line writes outside its five
      // fields shows up below.
      PrintAt(t.app, 11, 1, 7, 0, std::string(80, 'x'));
      // The last argument is the cursor's row: 11 matches the row drawn and gives the cursor
      // colours, 12 does not.
      NonExLine(t.app, c.index, 3, 11, cursor ? 11 : 12);
      for (int f = 0; f < 5; ++f) {
        EXPECT_EQ(t.Text(11, cols[f], widths[f]), c.fields[f]) << f;
      }
      const uint8_t attr = cursor ? 0x71 : kWhiteOnBlue;  // CBAR 1 on 7
      EXPECT_EQ(t.At(11, 14).attr, attr);
      EXPECT_EQ(t.At(11, 65).attr, attr);
      // The cells between the fields belong to the screen.
      for (int col : {13, 22, 33, 44, 55, 66}) {
        EXPECT_EQ(t.Text(11, col, 1), "x") << col;
      }
    }
  }
}

TEST_F(NonExTest, ScreenLinesFrameAndMessages) {
  // Closing paints the item display over the list: look at the screen
  // while it is open, when the keys run out.
  t.app.nonex = {Entry(1001), Entry(1002), Entry(1003)};
  t.keys.Key("x");
  t.keys.patience = 50;
  EXPECT_THROW(EditNonEx(t.app), test::KeysExhausted);
  EXPECT_NE(t.Text(6).find("Nonexistent Node List"), std::string::npos);
  EXPECT_EQ(t.Text(11, 14, 8), "  @1001 ");
  EXPECT_EQ(t.At(11, 14).attr, 0x71);  // the cursor on the first entry
  EXPECT_EQ(t.Text(12, 14, 8), "  @1002 ");
  EXPECT_EQ(t.At(12, 14).attr, kWhiteOnBlue);
  EXPECT_EQ(t.Text(14, 14, 8), "        ");
  // Three entries fit in the seven lines, so column 66 keeps the frame's vertical line (character
  // 179) instead of a position bar.
  for (int row = 11; row <= 17; ++row) {
    EXPECT_EQ(t.At(row, 66).ch, 179) << row;
    EXPECT_EQ(t.At(row, 66).attr, kYellowOnBlue) << row;
  }
  EXPECT_EQ(Line1(), Padded("Use cursor pad keys to select node"));
  // The space after \xFE also ends the escape: a hex escape takes in all hex digits that follow,
  // and the E of ESC is one.
  EXPECT_EQ(Line2(), Padded("Press ENTER to edit cutoff age \xFE ESC to exit"));
  EXPECT_TRUE(LowTone());  // the "x"
}

// 7, 25 and 32 lines from row 11; with more entries than lines the
// position bar stands in column 66.
TEST_F(NonExTest, PageHeightAndPositionBarPerScreenHeight) {
  struct Case {
    int rows;
    int lines;
  };
  for (const Case& c : std::vector<Case>{{25, 7}, {43, 25}, {50, 32}}) {
    SCOPED_TRACE(c.rows);
    test::TestApp a;
    a.app.gui.installed = {std::string(VX2_BINARY_DIR) + "/VEXA2GUI.BIN"};
    LoadATable(a.app);
    a.FullScreen();
    a.app.set.use_pull_down = false;
    SetMode(a.app, c.rows);
    // Entries 101 to 140. With 25 rows the page has 7 lines, so after End row 17 shows 140 and row
    // 11 shows 140 - 7 + 1 = 134; with 50 rows, row 42 shows 140 and row 11 shows 109.
    for (int i = 1; i <= 40; ++i) a.app.nonex.push_back(Entry(100 + i));
    a.keys.Ext(kEnd);
    a.keys.patience = 50;
    EXPECT_THROW(EditNonEx(a.app), test::KeysExhausted);
    const int last = 11 + c.lines - 1;
    EXPECT_EQ(a.Text(last, 14, 8), "   @140 ");  // the last entry, at the
    EXPECT_EQ(a.At(last, 14).attr, 0x71);        // bottom line
    EXPECT_EQ(a.Text(11, 14, 8),
              "   @" + std::to_string(140 - c.lines + 1) + " ");
    EXPECT_EQ(a.At(11, 66).ch, 24);  // arrow up, lit: not at the top
    EXPECT_EQ(a.At(11, 66).attr, 0x1F);
    EXPECT_EQ(a.At(last, 66).ch, 25);  // arrow down, dimmed at the end
    EXPECT_EQ(a.At(last, 66).attr, 0x18);
    EXPECT_EQ(a.At(last - 1, 66).ch, 219);  // the thumb
    EXPECT_NE(a.At(last + 1, 66).ch, 25);
  }
}

TEST_F(NonExTest, EnterSetsTheCutoffAndSpaceTogglesTheMark) {
  t.app.nonex = {Entry(9999)};
  t.keys.Key(kEnter);
  t.keys.Type("30");  // after the "0" the field starts with: "030"
  t.keys.Key(kEnter);
  t.keys.Key(kEsc);
  EditNonEx(t.app);
  EXPECT_EQ(t.app.nonex[0].cutoff, 30);
  EXPECT_EQ(t.app.nonex[0].mark, 0);

  // The first call returned at its ESC, so this opens the screen again on the entry that now has
  // cutoff 30 and mark 0.
  t.keys.Key(kEnter);
  t.keys.Key(kEsc);  // clears the field
  t.keys.Type("45");
  t.keys.Key(kEnter);
  t.keys.Key(" ");
  t.keys.Key("x");
  t.keys.patience = 50;
  EXPECT_THROW(EditNonEx(t.app), test::KeysExhausted);
  EXPECT_EQ(t.app.nonex[0].cutoff, 45);  // kept under "-DelAll-"
  EXPECT_EQ(t.app.nonex[0].mark, 255);
  EXPECT_EQ(t.Text(11, 56, 10), " -DelAll- ");
  t.keys.patience = 200000;

  // The second space turns the mark back, and the 45 that was kept under it is shown again.
  t.keys.Key(" ");
  t.keys.Key("x");
  t.keys.patience = 50;
  EXPECT_THROW(EditNonEx(t.app), test::KeysExhausted);
  EXPECT_EQ(t.Text(11, 56, 10), "  45 Days ");
}

// The field holds three digits: the highest cutoff, 999 days, is taken.
TEST_F(NonExTest, TheLongestCutoffIs999Days) {
  t.app.nonex = {Entry(9999)};
  t.keys.Key(kEnter);
  t.keys.Key(kEsc);  // clears the field
  // The field starts with "0", so without the ESC before it these three digits would not fit.
  t.keys.Type("999");
  t.keys.Key(kEnter);
  t.keys.Key(kEsc);
  EditNonEx(t.app);
  EXPECT_EQ(t.app.nonex[0].cutoff, 999);
  EXPECT_EQ(t.app.nonex[0].mark, 0);
}

TEST_F(NonExTest, ABlankCutoffAnswerChangesNothing) {
  t.app.nonex = {Entry(9999)};
  t.app.nonex[0].cutoff = 12;
  t.keys.Key(kEnter);
  t.keys.Key(kEsc);  // clears the field
  // An empty answer must not be read as 0: cutoff stays 12, and the mark stays 255 although a real
  // answer would set it to 0.
  t.keys.Key(kEnter);
  t.keys.Key(kEsc);
  EditNonEx(t.app);
  EXPECT_EQ(t.app.nonex[0].cutoff, 12);
  EXPECT_EQ(t.app.nonex[0].mark, 255);

  t.keys.Key(kEnter);
  t.keys.patience = 50;
  EXPECT_THROW(EditNonEx(t.app), test::KeysExhausted);
  // The field starts with the present cutoff. The 39 characters compared are the 37 of the prompt
  // and the two digits.
  EXPECT_EQ(Line1().substr(0, 39), "Enter cutoff age [range 0-999 days]: 12");
}

TEST_F(NonExTest, AltDDeletesTheNodeUnderTheCursor) {
  t.app.nonex = {Entry(1), Entry(2), Entry(3)};
  // The cursor moves to node 2 on row 12. After the deletion it stays on that row, which now shows
  // node 3, and the freed row 13 is blanked.
  t.keys.Ext(kDown);
  t.keys.Ext(kAltD);
  t.keys.Key("x");
  t.keys.patience = 50;
  EXPECT_THROW(EditNonEx(t.app), test::KeysExhausted);
  EXPECT_EQ(NodesOf(t.app.nonex), (std::vector<uint32_t>{1, 3}));
  EXPECT_EQ(t.Text(12, 14, 8), "     @3 ");
  EXPECT_EQ(t.At(12, 14).attr, 0x71);
  EXPECT_EQ(t.Text(13, 14, 8), "        ");
}

TEST_F(NonExTest, DeletingTheOnlyNodeClosesTheScreen) {
  t.app.nonex = {Entry(1)};
  t.keys.Ext(kAltD);
  EditNonEx(t.app);  // returns without ESC
  EXPECT_TRUE(t.app.nonex.empty());
  EXPECT_EQ(t.keys.Pending(), 0u);
  EXPECT_EQ(t.Text(6).find("Nonexistent"), std::string::npos);
}

TEST_F(NonExTest, QuestionsWithSafetyOn) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;  // each after the previous answer
    std::string question;           // the last one asked
    std::vector<uint32_t> left;
  };
  const std::string kAltDKey = ExtKey(kAltD);
  const std::string kAltCKey = ExtKey(kAltC);
  // After "clear: yes" the list is empty and the screen closes by itself, so that case has no ESC.
  // In "discard", "n" to the first question brings up the second, and "y" there empties the list.
  // "\r" takes the default, which is yes for proceeding and no for discarding.
  const std::vector<Case> cases = {
      {"delete: no",
       {kAltDKey, "n", kEsc, "y"},
       "Proceed using these settings? [Y/n]  Yes.",
       {1, 2}},
      {"delete: yes",
       {kAltDKey, "y", kEsc, "y"},
       "Proceed using these settings? [Y/n]  Yes.",
       {2}},
      {"clear: no",
       {kAltCKey, "n", kEsc, "\r"},
       "Proceed using these settings? [Y/n]  Yes.",
       {1, 2}},
      {"clear: yes",
       {kAltCKey, "y"},
       "Are you sure you want to clear the list? [Y/n]  Yes.",
       {}},
      {"proceed",
       {kEsc, "y"},
       "Proceed using these settings? [Y/n]  Yes.",
       {1, 2}},
      {"discard", {kEsc, "n", "y"}, "Discard these settings? [y/N]  Yes.", {}},
      {"back to the list",
       {kEsc, "n", "\r", kEsc, "\r"},
       "Proceed using these settings? [Y/n]  Yes.",
       {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.app.set.safety = true;
    t.app.nonex = {Entry(1), Entry(2)};
    t.keys.Key(c.keys[0]);
    for (size_t i = 1; i < c.keys.size(); ++i) Later(c.keys[i]);
    EditNonEx(t.app);
    // No key left over shows that exactly the expected questions were asked; one question fewer
    // would leave an answer unread.
    EXPECT_EQ(t.keys.Pending(), 0u);
    EXPECT_EQ(NodesOf(t.app.nonex), c.left);
    EXPECT_EQ(Line1().substr(0, c.question.size()), c.question);
  }
}

TEST_F(NonExTest, TheDiscardQuestionDefaultsToNo) {
  t.app.set.safety = true;
  t.app.nonex = {Entry(1)};
  t.keys.Key(kEsc);
  Later("n");
  Later("\r");  // "Discard these settings?" [y/N]: no
  Later("x");
  // More than the 100 that Later puts before a key, which the 50 used in other tests is not.
  t.keys.patience = 150;
  EXPECT_THROW(EditNonEx(t.app), test::KeysExhausted);
  EXPECT_EQ(t.app.nonex.size(), 1u);
  EXPECT_NE(t.Text(6).find("Nonexistent Node List"), std::string::npos);
}

TEST_F(NonExTest, WithPullDownMenusEscStillLeaves) {
  t.app.set.use_pull_down = true;
  t.app.nonex = {Entry(1)};
  t.keys.Key("x");
  // With the menus on, the first ESC goes into the menus and the second leaves the screen.
  t.keys.Key(kEsc);
  t.keys.Key(kEsc);  // out of the menus: ESC as on the screen itself
  EditNonEx(t.app);
  EXPECT_EQ(t.app.nonex.size(), 1u);
}

TEST_F(NonExTest, MenuEntriesActLikeTheirKeys) {
  t.app.set.use_pull_down = true;
  t.app.nonex = {Entry(1), Entry(2)};
  t.keys.Key(kEsc);
  t.keys.Ext(kEnd);  // "Close list": ESC, which leaves
  t.keys.Type("\r");
  EditNonEx(t.app);
  EXPECT_EQ(t.app.nonex.size(), 2u);
  EXPECT_FALSE(LowTone());
}

TEST_F(NonExTest, HelpAndOtherKeys) {
  t.app.set.use_pull_down = true;
  t.app.nonex = {Entry(1)};
  t.keys.Ext(kF1);
  t.keys.Key(kEsc);  // out of the help text
  t.keys.Key("?");
  t.keys.Key(kEsc);
  t.keys.patience = 50;
  EXPECT_THROW(EditNonEx(t.app), test::KeysExhausted);
  EXPECT_FALSE(LowTone());  // help is no wrong key
  EXPECT_EQ(Line2(),
            Padded("Press ENTER to edit cutoff age \xFE ESC for menus"));
  // Typed only after the check above, because LowTone also finds earlier tones. "q" has no meaning
  // on this screen and must sound the tone.
  t.keys.Key("q");
  EXPECT_THROW(EditNonEx(t.app), test::KeysExhausted);
  EXPECT_TRUE(LowTone());
}

TEST_F(NonExTest, AnEmptyListOpensNoScreen) {
  // No key is queued: the call has to return without waiting for one.
  EditNonEx(t.app);
  EXPECT_EQ(t.Text(6).find("Nonexistent"), std::string::npos);
}

}  // namespace
}  // namespace vx2
