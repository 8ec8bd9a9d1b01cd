#include "selectview/tag_menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "extractview/extract_rig.h"
#include "items/item_access.h"
#include "select/search.h"
#include "select/select_rig.h"
#include "selectview/search_form.h"
#include "ui/exit.h"

namespace vx2 {
namespace {

using Items = std::vector<int32_t>;

const std::string kPrompt = "Select tag function " +
                            std::string(1, static_cast<char>(254)) +
                            " ESC to exit";

// Six e-mails; items 2 and 4 are of main type 3, the others of type 2.
void LoadSix(test::SelectRig& r) {
  fixture::Packet p;
  for (int i = 1; i <= 6; ++i) {
    fixture::Item item;
    item.main_type = (i == 2 || i == 4) ? 3 : 2;
    item.text = "Item " + std::to_string(i);
    p.Add(item);
  }
  r.Load(p);
}

void SetAll(App& app, const Items& items, uint8_t bit) {
  for (int32_t i : items) SetTag(app, i, bit, TagMode::kSet);
}

struct MenuCase {
  const char* name;
  Items tagged, deleted, hits;  // flags before
  const char* criterion;        // main type entry, or ""
  const char* keys;             // typed with SAFETY off
  std::string line1;            // message line 1 when the keys ran out
  Items tagged_after, deleted_after;
};

// Each case runs until its keys run out: during the wait after a message,
// or at the next key of the menu (the prompt then shows).
TEST(TagMenuTest, FunctionsOnARange) {
  const MenuCase cases[] = {
      {"tag 2..4",
       {},
       {},
       {},
       "",
       "t\x1b"
       "2\r\x1b"
       "4\r",
       "3 items tagged",
       {2, 3, 4},
       {}},
      {"tag: start 0 does nothing",
       {},
       {},
       {},
       "",
       "t\x1b"
       "0\r\x1b"
       "5\r",
       kPrompt,
       {},
       {}},
      {"tag: start 0 still asks for the end",
       {},
       {},
       {},
       "",
       "t\x1b"
       "0\r",
       "End at item [1-6]: 6",
       {},
       {}},
      {"tag: start 7 still asks for the end",
       {},
       {},
       {},
       "",
       "t\x1b"
       "7\r",
       "End at item [1-6]: 6",
       {},
       {}},
      {"tag: an end past the last item does nothing",
       {},
       {},
       {},
       "",
       "t\x1b"
       "2\r\x1b"
       "7\r",
       kPrompt,
       {},
       {}},
      {"tag: an empty start cancels",
       {},
       {},
       {},
       "",
       "t\x1b\x1b",
       kPrompt,
       {},
       {}},
      {"tag: all tagged",
       {1, 2, 3, 4, 5, 6},
       {},
       {},
       "",
       "t",
       "Error: All items are already tagged!  Press any key...",
       {1, 2, 3, 4, 5, 6},
       {}},
      {"tag: one item",
       {},
       {},
       {},
       "",
       "t\x1b"
       "5\r\x1b"
       "5\r",
       "1 item tagged",
       {5},
       {}},
      {"untag", {2, 5}, {}, {}, "", "u\r\r", "2 items untagged", {}, {}},
      {"untag: none tagged",
       {},
       {},
       {},
       "",
       "u",
       "Error: No items are tagged!  Press any key...",
       {},
       {}},
      {"invert 1..3",
       {2},
       {},
       {},
       "",
       "i\r\x1b"
       "3\r",
       kPrompt,
       {1, 3},
       {}},
      {"delete tagged",
       {2, 3},
       {4},
       {},
       "",
       "d\r\r",
       "2 items deleted",
       {2, 3},
       {2, 3, 4}},
      {"delete: an item deleted already is not counted",
       {2, 3, 4},
       {4},
       {},
       "",
       "d\r\r",
       "2 items deleted",
       {2, 3, 4},
       {2, 3, 4}},
      {"delete: none tagged",
       {},
       {},
       {},
       "",
       "d",
       "Error: No items are tagged!  Press any key...",
       {},
       {}},
      {"restore tagged",
       {2, 3},
       {3, 4},
       {},
       "",
       "r\r\r",
       "1 item restored",
       {2, 3},
       {4}},
      {"restore: none deleted",
       {1},
       {},
       {},
       "",
       "r",
       "Error: There are no deleted items to recover!  Press any key...",
       {1},
       {}},
      {"match: no criteria",
       {},
       {},
       {},
       "",
       "m",
       "Error: No search criteria set - use F10 to define",
       {},
       {}},
      {"match: no hits",
       {},
       {},
       {},
       "3",
       "m",
       "No items matched the last search criteria!",
       {},
       {}},
      {"match: tags the hits, untags the rest",
       {5},
       {},
       {2, 4},
       "3",
       "m\r\r",
       "2 items matched",
       {2, 4},
       {}},
      {"match: all tagged",
       {1, 2, 3, 4, 5, 6},
       {},
       {2},
       "3",
       "m",
       "Error: All items are already tagged!  Press any key...",
       {1, 2, 3, 4, 5, 6},
       {}},
      {"narrow to the hits",
       {1, 2, 4},
       {},
       {2, 4},
       "3",
       "s\r\r",
       "2 items matched",
       {2, 4},
       {}},
      {"narrow: no criteria",
       {1},
       {},
       {},
       "",
       "s",
       "Error: No search criteria set - use F10 to define",
       {1},
       {}},
      {"narrow: no tags",
       {},
       {},
       {2},
       "3",
       "s",
       "Error: No items are tagged!  Press any key...",
       {},
       {}},
      {"extract: no tags",
       {},
       {},
       {},
       "",
       "e",
       "Error: No items are tagged!  Press any key...",
       {},
       {}},
      {"unknown key", {}, {}, {}, "", "x", kPrompt, {}, {}},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::SelectRig r;
    App& app = r.t.app;
    app.set.safety = false;
    LoadSix(r);
    SetAll(app, c.tagged, kFlagTagged);
    SetAll(app, c.deleted, kFlagDeleted);
    SetAll(app, c.hits, kFlagHit);
    if (*c.criterion != '\0') ApplyFieldEntry(app.search, 'A', c.criterion);
    r.Type(c.keys);
    EXPECT_FALSE(r.Run([&] { TagMenu(app); }, 500));
    EXPECT_EQ(r.Line(1), c.line1);
    EXPECT_EQ(r.ItemsWith(kFlagTagged), c.tagged_after);
    EXPECT_EQ(r.ItemsWith(kFlagDeleted), c.deleted_after);
    EXPECT_EQ(app.counts.tagged, static_cast<int32_t>(c.tagged_after.size()));
  }
}

// E writes the tagged items, only the search hits among them when the
// operator says so, and shows the count; the menu then comes back.
TEST(TagMenuTest, ExtractWritesTheTaggedItems) {
  for (const bool only_hits : {false, true}) {
    SCOPED_TRACE(only_hits ? "only the hits" : "all tagged");
    test::ExtractRig r;
    App& app = r.t.app;
    r.LoadItems({test::Mail("A", "a\r\n"), test::Mail("B", "b\r\n"),
                 test::Mail("C", "c\r\n")});
    SetAll(app, {1, 3}, kFlagTagged);
    SetAll(app, {3}, kFlagHit);
    ApplyFieldEntry(app.search, 'A', "2");
    r.Type("e");
    r.Type(only_hits ? "y" : "n");  // only items matching the search form?
    r.Type("gLETTER.TXT\ryyyyyy\r\r\r");
    r.Type(" ");  // ends the wait after the count
    r.Type("\x1b");
    ASSERT_TRUE(r.Run([&] { TagMenu(app); }));
    const std::string a = test::MailBlock(1, 3, "A") + "a\r\n\r\n";
    const std::string c = test::MailBlock(3, 3, "C") + "c\r\n\r\n";
    EXPECT_EQ(r.Out(), only_hits ? c : a + c);
  }
}

TEST(TagMenuTest, ARangeFromTenToThreeWithTheSafetyQuestion) {
  test::SelectRig r;
  App& app = r.t.app;
  r.LoadEmails(12);
  const std::string before = r.t.Text(11, 1, 80);
  r.Type(
      "t\x1b"
      "10\r\x1b"
      "3\r");
  r.Type("y");  // proceed using this range
  r.Type(" ");  // ends the wait after the count
  r.Type("\x1b");
  ASSERT_TRUE(r.Run([&] { TagMenu(app); }));
  EXPECT_EQ(r.ItemsWith(kFlagTagged), (Items{3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(app.counts.tagged, 8);
  // ESC puts back what the box covered.
  EXPECT_EQ(r.t.Text(11, 1, 80), before);
}

// A long range keeps the keyboard alive: the break key typed while it runs
// ends the program there, part of the range done.
TEST(TagMenuTest, TheBreakKeyEndsALongRange) {
  test::SelectRig r;
  App& app = r.t.app;
  app.set.safety = false;
  r.LoadEmails(3000);
  r.Type("t\r\r");  // the whole packet
  r.t.keys.KeyAfter(20, std::string(2, '\0'));
  EXPECT_THROW(TagMenu(app), ProgramExit);
  EXPECT_GT(app.counts.tagged, 0);
  EXPECT_LT(app.counts.tagged, 3000);
}

// An end outside the packet (0, or above the number of items) makes the
// range do nothing, whatever the start.
TEST(TagMenuTest, AnEndOutsideThePacketDoesNothing) {
  for (const char* end : {"13", "0"}) {
    SCOPED_TRACE(end);
    test::SelectRig r;
    App& app = r.t.app;
    app.set.safety = false;
    r.LoadEmails(12);
    r.Type(std::string("t\x1b") + "5\r\x1b" + end + "\r\x1b");
    ASSERT_TRUE(r.Run([&] { TagMenu(app); }));
    EXPECT_EQ(r.ItemsWith(kFlagTagged), Items{});
  }
}

TEST(TagMenuTest, ARangeNotConfirmedDoesNothing) {
  test::SelectRig r;
  App& app = r.t.app;
  r.LoadEmails(12);
  r.Type("t\r\r");
  r.Type("n\x1b");
  ASSERT_TRUE(r.Run([&] { TagMenu(app); }));
  EXPECT_EQ(r.ItemsWith(kFlagTagged), Items{});
}

TEST(TagMenuTest, TheBoxIsCentredWithItsCounters) {
  test::SelectRig r;
  App& app = r.t.app;
  LoadSix(r);
  SetAll(app, {1, 2}, kFlagTagged);
  SetAll(app, {4}, kFlagHit);
  SetAll(app, {5, 6}, kFlagDeleted);
  EXPECT_FALSE(r.Run([&] { TagMenu(app); }, 500));
  // A 62 x 10 box on 25 rows: top row 8, left column 10; the counters at
  // box row + 3..6, column + 52.
  EXPECT_EQ(r.t.At(8, 10).ch, 201);
  EXPECT_EQ(r.t.Text(11, 62, 8), "2       ");
  EXPECT_EQ(r.t.Text(12, 62, 8), "1       ");
  EXPECT_EQ(r.t.Text(13, 62, 8), "2       ");
  EXPECT_EQ(r.t.Text(14, 62, 8), "0       ");
  EXPECT_EQ(r.t.At(11, 62).attr, 0x1F);
  EXPECT_EQ(r.Line(1), kPrompt);
}

TEST(TagMenuTest, HelpCoversTheScreenAndTheMenuIsDrawnAgain) {
  test::SelectRig r;
  App& app = r.t.app;
  LoadSix(r);
  SetAll(app, {1}, kFlagTagged);
  r.Type("?");
  EXPECT_FALSE(r.Run([&] { TagMenu(app); }, 500));
  std::string screen;
  for (int row = 1; row <= 25; ++row) screen += r.t.Text(row);
  EXPECT_NE(screen.find("Tag every item of the range"), std::string::npos);

  test::SelectRig again;
  LoadSix(again);
  SetAll(again.t.app, {1}, kFlagTagged);
  again.Type("?\x1b");  // the help text, left with ESC
  EXPECT_FALSE(again.Run([&] { TagMenu(again.t.app); }, 500));
  // The browser under it and the box with its counters are back.
  EXPECT_EQ(again.t.At(8, 10).ch, 201);
  EXPECT_EQ(again.t.Text(11, 62, 8), "1       ");
  EXPECT_EQ(again.Line(1), kPrompt);
}

TEST(TagMenuTest, DeleteWhenEveryItemIsDeletedAlready) {
  test::SelectRig r;
  App& app = r.t.app;
  fixture::Packet p;
  for (int i = 0; i < 3; ++i) p.Add(fixture::Item{});
  p.Add(fixture::BlankedItem(7, 10, 1700000000));  // deleted by recovery
  r.Load(p);
  ASSERT_EQ(app.counts.recovery_deleted, 1);
  SetAll(app, {1, 2, 3}, kFlagDeleted);
  SetAll(app, {1}, kFlagTagged);
  r.Type("d");
  EXPECT_FALSE(r.Run([&] { TagMenu(app); }, 500));
  EXPECT_EQ(r.Line(1),
            "Error: All items are already deleted!  Press any key...");
}

TEST(TagMenuTest, TheMenuWithoutItsBlockReturnsAtOnce) {
  test::SelectRig r;
  r.t.app.gui.entries.resize(1);
  EXPECT_TRUE(r.Run([&] { TagMenu(r.t.app); }, 10));
}

// M and S untag the items that do not match only when the operator says
// so: answered No, every tag stays.
TEST(TagMenuTest, UntaggingTheRestIsAskedWithSafetyOn) {
  const struct {
    const char* keys;
    Items tagged;
  } cases[] = {
      // The range 1..6, "Proceed using this range?" yes, "Untag all
      // non-matching items?" as given.
      {"m\r\ryn", {2, 4, 5}},
      {"m\r\ryy", {2, 4}},
      {"s\r\ryn", {1, 2, 4, 5}},
      {"s\r\ryy", {2, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    test::SelectRig r;
    App& app = r.t.app;
    app.set.safety = true;
    LoadSix(r);
    SetAll(app, c.keys[0] == 'm' ? Items{5} : Items{1, 2, 4, 5}, kFlagTagged);
    SetAll(app, {2, 4}, kFlagHit);
    ApplyFieldEntry(app.search, 'A', "3");
    r.Type(c.keys);
    EXPECT_FALSE(r.Run([&] { TagMenu(app); }, 500));
    EXPECT_EQ(r.Line(1), "2 items matched");
    EXPECT_EQ(r.ItemsWith(kFlagTagged), c.tagged);
  }
}

// F10: the search form, then the search that marks the hits.
TEST(SearchAndMarkTest, WithSafetyOffEveryQuestionTakesItsDefault) {
  test::SelectRig r;
  App& app = r.t.app;
  app.set.safety = false;
  LoadSix(r);
  SetAll(app, {1}, kFlagTagged);  // not matching: untagged
  r.Ext(68);
  r.Type("a3\r\x1b");
  EXPECT_FALSE(r.Run([&] { TagMenu(app); }, 500));
  EXPECT_EQ(r.Line(1), "2 items matched search criteria");
  EXPECT_EQ(r.ItemsWith(kFlagHit), (Items{2, 4}));
  EXPECT_EQ(r.ItemsWith(kFlagTagged), (Items{2, 4}));
  EXPECT_EQ(app.counts.hits, 2);
}

TEST(SearchAndMarkTest, ARangeWithoutTaggingOrUntagging) {
  test::SelectRig r;
  App& app = r.t.app;
  LoadSix(r);
  SetAll(app, {1, 2, 3, 4, 5, 6}, kFlagHit);
  SetAll(app, {3}, kFlagTagged);
  r.Type("a3\r\x1b");
  r.Type("nnn");  // no tagging, no untagging, not the entire packet
  r.Type(
      "\x1b"
      "2\r\x1b"
      "3\ry");
  EXPECT_FALSE(r.Run([&] { SearchAndMark(app); }, 500));
  EXPECT_EQ(r.Line(1), "1 item matched search criteria");
  // Only items 2 and 3 were searched.
  EXPECT_EQ(r.ItemsWith(kFlagHit), (Items{1, 2, 4, 5, 6}));
  EXPECT_EQ(r.ItemsWith(kFlagTagged), (Items{3}));
}

// An item that cannot be read does not match: it is neither counted nor
// marked, and loses its old hit flag.
TEST(SearchAndMarkTest, AnUnreadableItemIsNoMatch) {
  test::SelectRig r;
  App& app = r.t.app;
  app.set.safety = false;
  fixture::Packet p;
  for (int i = 1; i <= 4; ++i) {
    fixture::Item item;
    item.main_type = 3;
    item.text = "x";
    p.Add(item);
  }
  r.Load(p);
  SetAll(app, {3}, kFlagHit);
  // Item 3's index record leads nowhere.
  IndexRecord lost;
  ASSERT_EQ(ReadIndex(app, 3, &lost), 0);
  lost.position = 0;
  ASSERT_EQ(WriteIndex(app, 3, lost), 0);
  ASSERT_EQ(IsMatch(app, 3), kUnreadable);
  r.Type("a3\r\x1b");
  EXPECT_FALSE(r.Run([&] { SearchAndMark(app); }, 500));
  EXPECT_EQ(r.Line(1), "3 items matched search criteria");
  EXPECT_EQ(r.ItemsWith(kFlagHit), (Items{1, 2, 4}));
  EXPECT_EQ(r.ItemsWith(kFlagTagged), (Items{1, 2, 4}));
}

TEST(SearchAndMarkTest, NoMatchSaysSo) {
  test::SelectRig r;
  App& app = r.t.app;
  app.set.safety = false;
  LoadSix(r);
  r.Type("a9\r\x1b");
  EXPECT_FALSE(r.Run([&] { SearchAndMark(app); }, 500));
  EXPECT_EQ(r.Line(1), "No items matched search criteria");
  EXPECT_EQ(r.LoTones(), 1);
}

TEST(SearchAndMarkTest, ClearingEveryCriterionRemovesAllHits) {
  test::SelectRig r;
  App& app = r.t.app;
  LoadSix(r);
  ApplyFieldEntry(app.search, 'A', "3");
  SetAll(app, {1, 2, 3, 4, 5, 6}, kFlagHit);
  r.Ext(68);
  r.Type("z\x1b");  // the form cleared and left
  r.Type("\x1b");   // the menu, drawn anew, left
  ASSERT_TRUE(r.Run([&] { TagMenu(app); }));
  EXPECT_EQ(r.ItemsWith(kFlagHit), Items{});
  EXPECT_EQ(app.counts.hits, 0);
}

}  // namespace
}  // namespace vx2
