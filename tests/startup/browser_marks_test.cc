// Marks set from the browser: the tag, deleting and restoring one item,
// mass delete and restore, truncating.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "select/item_flags.h"
#include "startup/browser_harness.h"
#include "ui/exit.h"

namespace vx2 {
namespace {

using test::BrowserRig;
namespace bk = browser_keys;
using Items = std::vector<int32_t>;

// Up goes to the next higher number, so the first two spaces fall on item 2 and cancel out. Down
// returns to item 1, and the single space there leaves the one tag.
TEST(BrowserMarksTest, SpaceTogglesTheTagAndItsMark) {
  BrowserRig h;
  h.WritePacket(test::Emails(3));
  h.Ext(bk::kUp);
  h.Type("  ");  // item 2: tagged, then untagged again
  h.Ext(bk::kDown);
  h.Type(" ");
  h.ExitKeys();
  h.Run();
  EXPECT_EQ(h.ItemsWith(kFlagTagged), Items{1});
  EXPECT_EQ(h.t.app.counts.tagged, 1);
  // The mark of item 1 in light cyan on blue.
  const Cell mark = h.t.At(11, 38);
  EXPECT_EQ(mark.ch, 254);
  EXPECT_EQ(mark.attr, 0x1B);
}

TEST(BrowserMarksTest, SpaceOffClearsTheMark) {
  BrowserRig h;
  h.WritePacket(test::Emails(3));
  h.Type("  ");
  h.ExitKeys();
  h.Run();
  // The flag and the screen are checked separately, because clearing the flag without redrawing
  // the row would leave a stale mark.
  EXPECT_EQ(h.ItemsWith(kFlagTagged), Items{});
  EXPECT_EQ(h.t.At(11, 38).ch, ' ');
}

struct DeleteCase {
  const char* what;
  std::vector<std::string> keys;  // "" + scan code as text for extended
  // Items still flagged as deleted when the browser ends, in ascending order.
  Items deleted;
  // Low tones expected: one for each key that is refused because it would change nothing.
  int tones;
};

TEST(BrowserMarksTest, DeleteAndRestoreTheCurrentItem) {
  const std::string del = ExtKey(bk::kDel);
  const std::string ins = ExtKey(bk::kIns);
  const std::string up = ExtKey(bk::kUp);
  const DeleteCase cases[] = {
      {"Del", {del}, {1}, 0},
      {"dot", {"."}, {1}, 0},
      {"Alt+D", {ExtKey(bk::kAltD)}, {1}, 0},
      {"Del on a deleted item", {del, del}, {1}, 1},
      {"Ins restores", {del, ins}, {}, 0},
      {"zero restores", {".", "0"}, {}, 0},
      {"Alt+R restores", {".", ExtKey(bk::kAltR)}, {}, 0},
      {"Ins on an item not deleted", {ins}, {}, 1},
      {"two items", {del, up, "."}, {1, 2}, 0},
  };
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.what);
    BrowserRig h;
    h.WritePacket(test::Emails(3));
    // The assignment replaces the whole queue, so it has to come before the exit keys are added.
    h.queued = c.keys;
    h.Ext(bk::kAltX);
    // With items deleted, leaving asks a second question, and "n" answers it. After Del and Ins
    // nothing is deleted any more, so "y" alone is enough.
    h.Type(c.deleted.empty() ? "y" : "yn");
    h.Run();
    EXPECT_EQ(h.ItemsWith(kFlagDeleted), c.deleted);
    // The counter has to agree with the flags: a second Del on item 1 sounds a tone but leaves the
    // count at 1.
    EXPECT_EQ(h.t.app.counts.deleted, static_cast<int32_t>(c.deleted.size()));
    EXPECT_EQ(h.LoTones(), c.tones);
  }
}

// The blanked item is number 2, after the one email. Both Ins and Del are refused there with a
// tone, and the comparison of its flags is exact, so neither key may add or remove a bit. Leaving
// still takes the exit keys for a packet with deletions.
TEST(BrowserMarksTest, BlankedItemCannotBeRestored) {
  BrowserRig h;
  fixture::Packet p = test::Emails(1);
  p.Add(fixture::BlankedItem(test::kHostNode, 30, 1700000000));
  h.WritePacket(p);
  h.Ext(bk::kUp);
  h.Ext(bk::kIns);
  h.Ext(bk::kDel);  // deleted already, by the pre-scan
  h.ExitKeysDeleted();
  h.Run();
  EXPECT_EQ(h.LoTones(), 2);
  EXPECT_EQ(h.Flags(2), kFlagBlanked);
  EXPECT_EQ(h.t.app.counts.recovery_deleted, 1);
}

struct MassCase {
  const char* what;
  bool safety;
  // For example "y9\r3\ry" says yes to the first question, gives 9 and 3 as the ends and confirms,
  // which marks 3 to 9 whichever end comes first. Questions about matching or tagged items come
  // between the ends and the confirmation, matching first.
  std::string typed;  // the answers and the two ends
  Items tagged;       // tagged before
  Items hits;         // search hits before (with a criterion set)
  Items deleted;
};

TEST(BrowserMarksTest, MassDeleteMarksTheRange) {
  const MassCase cases[] = {
      {"downwards", true, "y9\r3\ry", {}, {}, {3, 4, 5, 6, 7, 8, 9}},
      {"upwards", true, "y2\r4\ry", {}, {}, {2, 3, 4}},
      {"one item", true, "y5\r5\ry", {}, {}, {5}},
      {"empty from", true, "y\r5\r", {}, {}, {}},
      {"from out of range", true, "y0\r5\r", {}, {}, {}},
      {"to out of range", true, "y2\r11\r", {}, {}, {}},
      {"no to the first question", true, "n", {}, {}, {}},
      {"not sure", true, "y2\r4\rn", {}, {}, {}},
      {"safety off: no questions",
       false,
       "2\r8\r",
       {},
       {},
       {2, 3, 4, 5, 6, 7, 8}},
      {"safety off: tags do not narrow it",
       false,
       "1\r3\r",
       {2},
       {},
       {1, 2, 3}},
      {"only tagged", true, "y1\r10\ryy", {2, 4, 9}, {}, {2, 4, 9}},
      {"tagged asked, no", true, "y1\r3\rny", {2}, {}, {1, 2, 3}},
      {"only matching", true, "y1\r10\ryy", {}, {3, 6}, {3, 6}},
      {"matching no, then tagged", true, "y1\r10\rnyy", {5}, {3}, {5}},
  };
  for (const MassCase& c : cases) {
    SCOPED_TRACE(c.what);
    BrowserRig h;
    h.WritePacket(test::Emails(10));
    h.t.app.set.safety = c.safety;
    h.after_load = [&c](App& app) {
      for (int32_t i : c.tagged) SetTag(app, i, kFlagTagged, TagMode::kSet);
      // The hits go with a criterion, so that the question about matching items comes up. In the
      // last case "n" declines it, "y" limits the range to tagged items and the last "y" confirms,
      // leaving item 5.
      if (!c.hits.empty()) app.search.main_op = 4;  // main type = ...
      for (int32_t i : c.hits) SetTag(app, i, kFlagHit, TagMode::kSet);
    };
    h.Type(std::string(1, bk::kCtrlD) + c.typed);
    if (c.deleted.empty()) {
      h.ExitKeys();
    } else if (c.safety) {
      h.ExitKeysDeleted();
    } else {
      // With safety off Alt+X leaves at once, even with items deleted; a further answer would stay
      // in the queue and fail the check below.
      h.Ext(bk::kAltX);
    }
    h.Run();
    EXPECT_EQ(h.ItemsWith(kFlagDeleted), c.deleted);
    // An empty queue shows that each typed answer met a question. If one were no longer asked, its
    // answer would go to the next prompt or be left over.
    EXPECT_EQ(h.t.keys.Pending(), 0u);
  }
}

// The ends are typed right after their prompts on message line 1.
TEST(BrowserMarksTest, TheRangeEndsAreTypedAfterTheirPrompts) {
  BrowserRig h;
  h.WritePacket(test::Emails(10));
  std::vector<std::string> line1;
  // The hook runs before a key is read, so it sees the line as the earlier keys left it. The "2"
  // is on screen when Enter is about to be read, which is how the prompt with its number gets into
  // the list.
  h.t.keys.before_key = [&](const std::string&) {
    std::string text = h.t.Text(21, 6, 69);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    line1.push_back(text);
  };
  h.Type(std::string(1, bk::kCtrlD) + "y2\r4\rn");
  h.ExitKeys();
  h.Run();
  EXPECT_NE(std::find(line1.begin(), line1.end(), "Delete from item [1-10]: 2"),
            line1.end());
  EXPECT_NE(std::find(line1.begin(), line1.end(), "Delete to item [1-10]: 4"),
            line1.end());
  EXPECT_TRUE(h.ItemsWith(kFlagDeleted).empty());
}

// A long mass delete keeps the break key alive: typed while it runs, it
// ends the program there, part of the range marked.
TEST(BrowserMarksTest, TheBreakKeyEndsALongMassDelete) {
  BrowserRig h;
  h.WritePacket(test::Emails(5000));
  // Without the safety questions the two ends are all that has to be typed before the marking
  // starts.
  h.t.app.set.safety = false;
  h.Type(std::string(1, bk::kCtrlD) + "1\r5000\r");
  // The break key is two NUL characters. It needs the count constructor, since a string made from
  // a literal would stop at the first NUL and be empty.
  h.queued.push_back(std::string(2, '\0'));
  EXPECT_THROW(h.Run(), ProgramExit);
  // Only the bounds are checked: some items were marked before the break was noticed, but not all
  // 5000.
  EXPECT_GT(h.t.app.counts.deleted, 0);
  EXPECT_LT(h.t.app.counts.deleted, 5000);
}

TEST(BrowserMarksTest, MassDeleteWhenEverythingIsDeleted) {
  BrowserRig h;
  h.WritePacket(test::Emails(2));
  h.after_load = [](App& app) {
    SetTag(app, 1, kFlagDeleted, TagMode::kSet);
    SetTag(app, 2, kFlagDeleted, TagMode::kSet);
  };
  h.Type(std::string(1, bk::kCtrlD) + "x");  // the key ends the pause
  h.Ext(bk::kAltX);
  // Both items are still deleted, so leaving asks the second question too.
  h.Type("yn");
  h.Run();
  EXPECT_EQ(h.LoTones(), 1);  // the error's bell
  EXPECT_EQ(h.t.keys.Pending(), 0u);
  // The load gives the first entry and the error a later one. The assertion also guards the call
  // to back() below.
  ASSERT_GE(h.shown.size(), 2u);
  EXPECT_EQ(h.shown.back().line1.substr(0, 37),
            "Error: All items are already deleted!");
}

TEST(BrowserMarksTest, MassRestoreClearsTheOperatorsMarksOnly) {
  BrowserRig h;
  fixture::Packet p = test::Emails(3);
  p.Add(fixture::BlankedItem(test::kHostNode, 30, 1700000000));
  p.Add(fixture::Item{});
  h.WritePacket(p);
  h.after_load = [](App& app) {
    // Items 2 to 5 get the operator's mark, including 4, which is blanked as well.
    for (int32_t i : {2, 3, 4, 5}) SetTag(app, i, kFlagDeleted, TagMode::kSet);
  };
  // The ends are given backwards and cover 3 to 5. Unlike the mass delete, no confirmation follows
  // the second end.
  h.Type(std::string(1, bk::kCtrlR) + "y5\r3\r");
  h.ExitKeysDeleted();
  h.Run();
  // Item 2 lies outside the range and keeps its mark. The braces make a list holding the number 2,
  // not two zeros.
  EXPECT_EQ(h.ItemsWith(kFlagDeleted), Items{2});
  EXPECT_EQ(h.ItemsWith(kFlagBlanked), Items{4});  // still filler
  EXPECT_EQ(h.t.app.counts.deleted, 1);
}

TEST(BrowserMarksTest, MassRestoreWithNothingDeleted) {
  BrowserRig h;
  h.WritePacket(test::Emails(3));
  // The error comes before any question, so "x" only ends the pause.
  h.Type(std::string(1, bk::kCtrlR) + "x");
  h.ExitKeys();
  h.Run();
  EXPECT_EQ(h.LoTones(), 1);
  ASSERT_FALSE(h.shown.empty());
  EXPECT_EQ(h.shown.back().line1.substr(0, 45),
            "Error: There are no deleted items to recover!");
}

TEST(BrowserMarksTest, TruncateMarksFromTheCurrentItemToTheLast) {
  struct Case {
    const char* what;
    std::string answers;
    Items deleted;
  };
  const Case cases[] = {
      {"yes, sure", "yy", {3, 4, 5}},
      {"yes, not sure", "yn", {}},
      {"no", "n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BrowserRig h;
    h.WritePacket(test::Emails(5));
    // From item 3 of 5 the truncation covers 3, 4 and 5, and needs both answers to be yes.
    h.GoTo(3);
    h.Ext(bk::kAltT);
    h.Type(c.answers);
    if (c.deleted.empty()) {
      h.ExitKeys();
    } else {
      h.ExitKeysDeleted();
    }
    h.Run();
    EXPECT_EQ(h.ItemsWith(kFlagDeleted), c.deleted);
    // Nothing is written until the packet is rewritten.
    EXPECT_TRUE(h.rewrites.empty());
  }
}

}  // namespace
}  // namespace vx2
