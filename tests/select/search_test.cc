#include "select/search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/file_access.h"
#include "select/select_rig.h"
#include "selectview/search_form.h"
#include "ui/exit.h"

namespace vx2 {
namespace {

constexpr int64_t kDay = 86400;

// Three items: an e-mail, a sub item with a destination list, a blanked
// item ten days old.
class IsMatchTest : public ::testing::Test {
 protected:
  IsMatchTest() {
    const int64_t now = Stamp(r.t.app);
    fixture::Item mail;
    mail.main_type = 2;
    mail.from_user = 3;
    mail.from_node = 10;
    mail.to_user = 4;
    mail.to_node = 20;
    mail.stamp = static_cast<uint32_t>(now - 2 * kDay);
    mail.text = "  Hello World  ";
    fixture::Item sub;
    sub.main_type = 3;
    sub.minor_type = 5;
    sub.from_user = 1;
    sub.from_node = 11;
    sub.To({20, 30});
    sub.stamp = static_cast<uint32_t>(now - 3 * kDay);
    sub.text = "other words";
    fixture::Packet p;
    p.Add(mail).Add(sub).Add(
        fixture::BlankedItem(7, 40, static_cast<uint32_t>(now - 10 * kDay)));
    r.Load(p);
  }
  // The items 1..3 that match.
  std::vector<int32_t> Matches() {
    std::vector<int32_t> out;
    for (int32_t i = 1; i <= 3; ++i) {
      if (IsMatch(r.t.app, i) == kMatch) out.push_back(i);
    }
    return out;
  }
  // What the walks forwards from items 1, 2 and 3 find, in that order: the
  // walk tests most items on their headers alone, and must find the same.
  std::vector<int32_t> WalkHits() {
    std::vector<int32_t> out;
    for (int32_t i = 1; i <= 3; ++i) {
      out.push_back(DoSearch(r.t.app, i, kForwards, kShowNothing, kCriteria));
    }
    return out;
  }
  // The same found from the items that match.
  static std::vector<int32_t> NextOf(const std::vector<int32_t>& matches) {
    std::vector<int32_t> out;
    for (int32_t i = 1; i <= 3; ++i) {
      int32_t next = -1;
      for (int32_t k = 1; k <= 3 && next < 0; ++k) {
        const int32_t n = (i + k - 1) % 3 + 1;
        for (int32_t m : matches) {
          if (m == n) next = n;
        }
      }
      out.push_back(next);
    }
    return out;
  }
  test::SelectRig r;
};

TEST_F(IsMatchTest, CriteriaOneByOneAndTogether) {
  struct Case {
    std::vector<std::pair<char, std::string>> entries;
    bool match_all;
    bool include_deleted;
    std::vector<int32_t> expected;
  };
  const Case cases[] = {
      {{}, true, true, {}},  // nothing set matches nothing
      {{{'A', "2"}}, true, false, {1}},
      {{{'A', "<>2"}}, true, false, {2}},
      {{{'B', "5"}}, true, false, {2}},
      {{{'C', "5"}}, true, false, {2}},  // the subtype of a sub item
      {{{'D', "3@10"}}, true, false, {1}},
      {{{'D', "@11"}}, true, false, {2}},
      {{{'D', "4@11"}}, true, false, {}},
      {{{'E', "@30"}}, true, false, {2}},  // any entry of the list
      {{{'E', "4@20"}}, true, false, {1}},
      {{{'F', "2"}}, true, false, {1}},
      {{{'F', "<5"}}, true, true, {1, 2}},
      {{{'G', "15"}}, true, false, {1}},
      {{{'H', "0"}}, true, false, {1, 2}},
      // The text is compared case-blind, without the blanks around it.
      {{{'K', "WORLD"}}, true, false, {1}},
      {{{'K', "HELLO WORLD"}}, true, false, {1}},
      {{{'K', "OTHER WORDS"}}, true, false, {2}},
      {{{'K', "MISSING"}}, true, false, {}},
      // Match all: every set criterion; otherwise any one.
      {{{'A', "2"}, {'D', "@11"}}, true, false, {}},
      {{{'A', "2"}, {'D', "@11"}}, false, false, {1, 2}},
      {{{'A', "3"}, {'D', "@11"}}, true, false, {2}},
      // A blanked item is examined only with include deleted, and only on
      // its age, length and text.
      {{{'F', ">5"}}, true, false, {}},
      {{{'F', ">5"}}, true, true, {3}},
      {{{'F', ">5"}}, false, true, {3}},
      {{{'G', "40"}}, false, true, {3}},
      {{{'G', "40"}}, false, false, {}},
      {{{'A', "64"}, {'F', ">5"}}, false, true, {3}},
      // Its header criteria are not asked of it under match all.
      {{{'A', "2"}, {'F', ">5"}}, true, true, {3}},
      {{{'A', "2"}}, true, true, {1}},
      {{{'A', "2"}}, false, true, {1}},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const auto& [f, t] : c.entries) trace += std::string(1, f) + t + " ";
    SCOPED_TRACE(trace + (c.match_all ? "all" : "any") +
                 (c.include_deleted ? " +deleted" : ""));
    r.t.app.search.Reset();
    for (const auto& [f, t] : c.entries) {
      ASSERT_TRUE(ApplyFieldEntry(r.t.app.search, f, t));
    }
    r.t.app.search.match_all = c.match_all ? 255 : 0;
    r.t.app.search.include_deleted = c.include_deleted ? 255 : 0;
    EXPECT_EQ(Matches(), c.expected);
    if (!c.entries.empty()) {
      EXPECT_EQ(WalkHits(), NextOf(c.expected));
    }
  }
}

// Each comparison of a numeric criterion on items whose value lies below,
// at and above the criterion's 5.
TEST(SearchOperatorTest, EveryOperatorOnEveryNumericCriterion) {
  const struct {
    const char* entry;
    std::vector<int32_t> expected;  // items 1..3: values 4, 5 and 6
  } ops[] = {
      {"<5", {1}},     {">5", {3}},     {"<=5", {1, 2}}, {">=5", {2, 3}},
      {"=5", {2}},     {"5", {2}},      {"<>5", {1, 3}}, {"=<5", {1, 2}},
      {"=>5", {2, 3}}, {"><5", {1, 3}},
  };
  const struct {
    char field;
    void (*set)(fixture::Item&, int value, int64_t now);
  } fields[] = {
      {'A', [](fixture::Item& i, int v,
               int64_t) { i.main_type = static_cast<uint16_t>(v); }},
      {'B', [](fixture::Item& i, int v,
               int64_t) { i.minor_type = static_cast<uint16_t>(v); }},
      {'F',
       [](fixture::Item& i, int v, int64_t now) {
         i.stamp = static_cast<uint32_t>(now - v * kDay);
       }},
      {'G', [](fixture::Item& i, int v,
               int64_t) { i.text = std::string(static_cast<size_t>(v), 'x'); }},
      {'H', [](fixture::Item& i, int v,
               int64_t) { i.method = static_cast<uint16_t>(v); }},
  };
  for (const auto& f : fields) {
    test::SelectRig r;
    const int64_t now = Stamp(r.t.app);
    fixture::Packet p;
    for (const int value : {4, 5, 6}) {
      fixture::Item item;
      item.text = "text";
      item.stamp = static_cast<uint32_t>(now);
      f.set(item, value, now);
      p.Add(item);
    }
    r.Load(p);
    for (const auto& op : ops) {
      SCOPED_TRACE(std::string(1, f.field) + " " + op.entry);
      r.t.app.search.Reset();
      ASSERT_TRUE(ApplyFieldEntry(r.t.app.search, f.field, op.entry));
      std::vector<int32_t> matches;
      for (int32_t i = 1; i <= 3; ++i) {
        if (IsMatch(r.t.app, i) == kMatch) matches.push_back(i);
      }
      EXPECT_EQ(matches, op.expected);
    }
  }
}

// An item's age in days is its age in hours / 24, rounded to the nearest
// day, a half to the even one.
TEST(SearchOperatorTest, AgeInDaysRoundsHalvesToEven) {
  test::SelectRig r;
  const int64_t now = Stamp(r.t.app);
  fixture::Packet p;
  for (const int hours : {35, 36, 60, 84}) {  // 1.46, 1.5, 2.5, 3.5 days
    fixture::Item item;
    item.text = "text";
    item.stamp = static_cast<uint32_t>(now - hours * 3600);
    p.Add(item);
  }
  r.Load(p);
  const struct {
    const char* entry;
    std::vector<int32_t> expected;
  } cases[] = {{"1", {1}}, {"2", {2, 3}}, {"3", {}}, {"4", {4}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    r.t.app.search.Reset();
    ASSERT_TRUE(ApplyFieldEntry(r.t.app.search, 'F', c.entry));
    std::vector<int32_t> matches;
    for (int32_t i = 1; i <= 4; ++i) {
      if (IsMatch(r.t.app, i) == kMatch) matches.push_back(i);
    }
    EXPECT_EQ(matches, c.expected);
  }
}

// The text criterion looks only into texts of at most 32767 bytes (a
// blanked item, searched with include deleted, may be longer).
TEST(SearchOperatorTest, TheTextOfAnItemOverTheLimitIsNotSearched) {
  test::SelectRig r;
  fixture::Packet p;
  for (const size_t length : {32767u, 32768u}) {
    fixture::Item blanked = fixture::BlankedItem(7, 0, 1700000000);
    blanked.text = std::string(length - 6, ' ') + "NEEDLE";
    p.Add(blanked);
  }
  r.Load(p);
  ASSERT_TRUE(ApplyFieldEntry(r.t.app.search, 'K', "NEEDLE"));
  r.t.app.search.include_deleted = 255;
  EXPECT_EQ(IsMatch(r.t.app, 1), kMatch);
  EXPECT_EQ(IsMatch(r.t.app, 2), kNoMatch);
}

TEST_F(IsMatchTest, AnItemThatCannotBeReadIsReported) {
  ApplyFieldEntry(r.t.app.search, 'A', "2");
  FClose(r.t.app, r.t.app.pkt.packet_fn);
  r.t.app.pkt.packet_fn = 0;
  EXPECT_EQ(IsMatch(r.t.app, 1), kUnreadable);
}

// A packet of `count` e-mails of main type 2 in which the items named
// are of type 3, the type the search asks for.
void LoadTyped(test::SelectRig& r, int count,
               const std::vector<int>& matching) {
  fixture::Packet p;
  for (int i = 1; i <= count; ++i) {
    fixture::Item item;
    item.main_type = 2;
    for (int m : matching) {
      if (m == i) item.main_type = 3;
    }
    item.text = "x";
    p.Add(item);
  }
  r.Load(p);
  ApplyFieldEntry(r.t.app.search, 'A', "3");
}

class DoSearchTest : public ::testing::Test {
 protected:
  void Load(int count, const std::vector<int>& matching) {
    LoadTyped(r, count, matching);
  }
  test::SelectRig r;
};

TEST(DoSearchOrderTest, OrderOfTheCandidates) {
  struct Case {
    int count;
    std::vector<int> matching;
    int start;
    int direction;
    int32_t expected;
  };
  const Case cases[] = {
      {5, {2, 5}, 3, kForwards, 5}, {5, {2, 5}, 3, kBackwards, 2},
      {5, {2}, 5, kForwards, 2},   // wraps to item 1 and on
      {5, {4}, 1, kBackwards, 4},  // wraps to the last item and down
      {5, {3}, 3, kForwards, 3},   // the start item comes last
      {5, {3}, 3, kBackwards, 3},   {5, {}, 3, kForwards, -1},
      {1, {1}, 1, kForwards, 1},    {1, {1}, 1, kBackwards, 1},
      {1, {}, 1, kForwards, -1},    {1, {}, 1, kBackwards, -1},
      {5, {2}, 3, 1, -1},  // no such direction
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " items from " << c.start
                                      << " dir " << c.direction);
    test::SelectRig fresh;
    LoadTyped(fresh, c.count, c.matching);
    EXPECT_EQ(
        DoSearch(fresh.t.app, c.start, c.direction, kShowNothing, kCriteria),
        c.expected);
  }
}

TEST_F(DoSearchTest, OnlyTheExaminedItemsHaveTheirHitFlagsChanged) {
  Load(5, {4});
  for (int32_t i = 1; i <= 5; ++i) SetTag(r.t.app, i, kFlagHit, TagMode::kSet);
  SetTag(r.t.app, 4, kFlagHit, TagMode::kClear);
  // From item 2 forwards: 3 is examined and cleared, 4 is the hit; 5, 1
  // and 2 are never looked at.
  EXPECT_EQ(DoSearch(r.t.app, 2, kForwards, kShowFull, kCriteria), 4);
  EXPECT_EQ(r.ItemsWith(kFlagHit), (std::vector<int32_t>{1, 2, 4, 5}));
  EXPECT_EQ(r.t.app.counts.hits, 4);
  EXPECT_EQ(r.Line(1), "Searching #4");
}

// A walk that finds nothing passes over most items without reading them,
// yet clears their hit flags and ends with its last item, the start item,
// read as the current item.
TEST_F(DoSearchTest, AWalkThatFindsNothingEndsWithTheStartItemRead) {
  Load(600, {});
  for (int32_t i = 1; i <= 600; ++i) {
    SetTag(r.t.app, i, kFlagHit, TagMode::kSet);
  }
  EXPECT_EQ(DoSearch(r.t.app, 300, kForwards, kShowNothing, kCriteria), -1);
  EXPECT_EQ(r.ItemsWith(kFlagHit), std::vector<int32_t>{});
  EXPECT_EQ(r.t.app.counts.hits, 0);
  IndexRecord start;
  ASSERT_EQ(ReadIndex(r.t.app, 300, &start), 0);
  EXPECT_EQ(r.t.app.item.index.position, start.position);
  // So does a walk that must read every item, for its text.
  GetItem(r.t.app, 1);
  r.t.app.search.match_all = 0;
  ApplyFieldEntry(r.t.app.search, 'K', "MISSING");
  EXPECT_EQ(DoSearch(r.t.app, 300, kForwards, kShowNothing, kCriteria), -1);
  EXPECT_EQ(r.t.app.item.index.position, start.position);
}

TEST_F(DoSearchTest, TheTextViewersSearchShowsItsProgressOnTheLastRow) {
  Load(5, {4});
  Message(r.t.app, 2, "kept");
  EXPECT_EQ(DoSearch(r.t.app, 1, kForwards, kShowBottomLine, kCriteria), 4);
  EXPECT_EQ(r.t.Text(25, 27, 19), "Searching #4       ");
  EXPECT_EQ(r.t.At(25, 27).attr, 0x1B);
  EXPECT_EQ(r.Line(2), "kept");  // the message lines are not the viewer's
}

TEST_F(DoSearchTest, TagSearchFindsTheNextTaggedItem) {
  Load(5, {});
  SetTag(r.t.app, 1, kFlagTagged, TagMode::kSet);
  SetTag(r.t.app, 4, kFlagTagged, TagMode::kSet);
  App& app = r.t.app;
  EXPECT_EQ(DoSearch(app, 4, kForwards, kShowFull, kTagsOnly), 1);
  EXPECT_EQ(DoSearch(app, 1, kBackwards, kShowFull, kTagsOnly), 4);
  EXPECT_EQ(DoSearch(app, 2, kForwards, kShowFull, kTagsOnly), 4);
  // A tag search leaves the hit flags alone.
  EXPECT_EQ(r.ItemsWith(kFlagHit), std::vector<int32_t>{});
}

TEST_F(DoSearchTest, WithoutCriteriaTheSearchSaysSoAndFindsNothing) {
  Load(3, {2});
  r.t.app.search.Reset();
  r.Type(" ");  // ends the wait
  EXPECT_EQ(DoSearch(r.t.app, 1, kForwards, kShowFull, kCriteria), 0);
  EXPECT_EQ(r.Line(1), "Error: No search criteria set - use F10 to define");
  EXPECT_EQ(r.Line(2), "Press any key...");
  EXPECT_EQ(r.LoTones(), 1);
}

// A walk over thousands of items draws its progress a few times per
// terminal refresh, not once per item, and ends on the screen it would
// have left had it drawn every item: "Searching #n" and the bar of the
// last item examined (the start item, examined last).
TEST_F(DoSearchTest, AWalkOverManyItemsDrawsItsProgressAFewTimes) {
  constexpr int kItems = 3000;
  Load(kItems, {});
  App& app = r.t.app;
  r.t.clock.step_ms = 1;
  const int presents = r.t.display.presents;
  const uint64_t changes = r.t.screen.Version();
  const int64_t started = r.t.clock.Peek();
  EXPECT_EQ(DoSearch(app, kItems, kForwards, kShowFull, kCriteria), -1);
  const int64_t took_ms = r.t.clock.Peek() - started;
  // At most one draw and one refresh per 30 ms of the clock, and far
  // fewer cell changes than items.
  EXPECT_LE(r.t.display.presents - presents, took_ms / 30 + 2);
  EXPECT_LT(r.t.screen.Version() - changes, static_cast<uint64_t>(kItems / 10));
  EXPECT_EQ(r.Line(1), "Searching #3000");
  EXPECT_EQ(r.t.Text(9, 41, 30),
            std::string(25, static_cast<char>(219)) + " 100%");
}

// The break key typed during a long walk ends the program there.
TEST_F(DoSearchTest, TheBreakKeyEndsALongWalk) {
  Load(3000, {});
  r.t.clock.step_ms = 1;
  r.t.keys.KeyAfter(3, std::string(2, '\0'));
  EXPECT_THROW(DoSearch(r.t.app, 1, kForwards, kShowFull, kCriteria),
               ProgramExit);
  EXPECT_EQ(r.t.keys.Pending(), 0u);
}

TEST_F(DoSearchTest, AnUnreadableItemStopsTheSearch) {
  Load(3, {});
  FClose(r.t.app, r.t.app.pkt.packet_fn);
  r.t.app.pkt.packet_fn = 0;
  r.Type(" ");
  EXPECT_EQ(DoSearch(r.t.app, 1, kForwards, kShowFull, kCriteria), -2);
  EXPECT_EQ(r.Line(1), "Error: Unable to read packet!");
}

}  // namespace
}  // namespace vx2
