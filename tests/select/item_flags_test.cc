/*
 * Checks that setting, clearing and toggling an item's flag bits keeps three things in step: the
 * index file, its copy in memory and the running counters. A small packet is written to a
 * temporary directory and scanned, which builds the index that the tag tests then change and read
 * back from disk. A separate table of search forms checks how many criteria count as set.
 */
#include "select/item_flags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/file_access.h"
#include "packet/raw_packet.h"
#include "packet/scan.h"
#include "select/search_criteria.h"
#include "support/test_app.h"

namespace vx2 {
namespace {

class SetTagTest : public ::testing::Test {
 protected:
  // A packet of three items, the third blanked (flag 4 from the scan).
  SetTagTest() {
    t.app.host.temp_dir = t.dir.path() + "/";
    test::RawItem plain;
    test::RawItem blanked;
    blanked.main_type = 65535;
    t.dir.Write("P1.NET", plain.Bytes() + plain.Bytes() + blanked.Bytes());
    // EXPECT, not ASSERT: a fatal assertion returns from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(Scan(t.app, t.dir.path() + "/", "P1.NET"));
  }
  // The flag bytes of the index file.
  std::vector<int> Flags() {
    // Flushed first because the file is read back by name, apart from the program's own handle,
    // and would lack writes still buffered.
    FFile(t.app, t.app.pkt.index_fn)->Flush();
    const std::string b = t.dir.Read("P1.VX2");
    std::vector<int> out;
    // Each index record is 19 bytes with its flag byte last, so the flags of items 1, 2 and 3 lie
    // at offsets 18, 37 and 56.
    for (size_t at = 18; at < b.size(); at += 19) {
      out.push_back(static_cast<uint8_t>(b[at]));
    }
    return out;
  }
  test::TestApp t;
};

TEST_F(SetTagTest, ModesChangeTheFlagAndItsCounter) {
  const FlagCounters& c = t.app.counts;
  ASSERT_EQ(c.recovery_deleted, 1);
  SetTag(t.app, 1, kFlagTagged, TagMode::kSet);
  SetTag(t.app, 2, kFlagHit, TagMode::kToggle);
  SetTag(t.app, 2, kFlagDeleted, TagMode::kSet);
  // Item 2 holds hit (8) and deleted (2), so 10; item 3 still has the 4 from the scan.
  EXPECT_EQ(Flags(), (std::vector<int>{1, 10, 4}));
  EXPECT_EQ(c.tagged, 1);
  EXPECT_EQ(c.hits, 1);
  EXPECT_EQ(c.deleted, 1);

  SetTag(t.app, 2, kFlagHit, TagMode::kToggle);
  SetTag(t.app, 1, kFlagTagged, TagMode::kClear);
  SetTag(t.app, 3, kFlagBlanked, TagMode::kClear);
  EXPECT_EQ(Flags(), (std::vector<int>{0, 2, 0}));
  EXPECT_EQ(c.tagged, 0);
  EXPECT_EQ(c.hits, 0);
  EXPECT_EQ(c.recovery_deleted, 0);
  // The copy in memory follows the file.
  FFile(t.app, t.app.pkt.index_fn)->Flush();
  EXPECT_EQ(std::string(t.app.pkt.index.begin(), t.app.pkt.index.end()),
            t.dir.Read("P1.VX2"));
}

TEST_F(SetTagTest, SettingASetBitOrClearingAClearOneCountsNothing) {
  SetTag(t.app, 1, kFlagTagged, TagMode::kSet);
  FFile(t.app, t.app.pkt.index_fn)->Flush();
  const std::string before = t.dir.Read("P1.VX2");
  SetTag(t.app, 1, kFlagTagged, TagMode::kSet);
  SetTag(t.app, 2, kFlagTagged, TagMode::kClear);
  // The scan already set this bit and counted it, so recovery_deleted must stay at 1.
  SetTag(t.app, 3, kFlagBlanked, TagMode::kSet);
  FFile(t.app, t.app.pkt.index_fn)->Flush();
  EXPECT_EQ(t.dir.Read("P1.VX2"), before);
  EXPECT_EQ(t.app.counts.tagged, 1);
  EXPECT_EQ(t.app.counts.recovery_deleted, 1);
}

TEST_F(SetTagTest, CountersStayWithinTheirBounds) {
  FlagCounters& c = t.app.counts;
  // Tags and hits count up to the number of items.
  c.tagged = 3;
  // Item 1 is not tagged yet, so this really changes the bit; only the limit of three items keeps
  // the counter from reaching 4.
  SetTag(t.app, 1, kFlagTagged, TagMode::kSet);
  EXPECT_EQ(c.tagged, 3);
  c.hits = 2;
  SetTag(t.app, 1, kFlagHit, TagMode::kToggle);
  EXPECT_EQ(c.hits, 3);
  // The two deletions together stay below it.
  c.deleted = 2;  // with the blanked item: 3 of 3
  SetTag(t.app, 1, kFlagDeleted, TagMode::kSet);
  EXPECT_EQ(c.deleted, 2);
  EXPECT_EQ(Flags()[0], 1 | 2 | 8);  // the flag is set all the same
  // Counting down stops at 0.
  c.tagged = 0;
  // The bit is still set from above, so the toggle clears it while the counter, forced to 0, must
  // not go negative.
  SetTag(t.app, 1, kFlagTagged, TagMode::kToggle);
  EXPECT_EQ(c.tagged, 0);
  EXPECT_EQ(Flags()[0], 2 | 8);
}

TEST(CountSFlagsTest, CountsSetCriteriaNotOptions) {
  struct Case {
    const char* name;
    void (*change)(SearchCriteria&);
    int count;
  };
  const std::vector<Case> cases = {
      {"empty form", [](SearchCriteria&) {}, 0},
      {"options only",
       [](SearchCriteria& s) {
         s.include_deleted = 255;
         s.match_all = 0;
       },
       0},
      {"values without operators",
       [](SearchCriteria& s) {
         s.main_value = 5;
         s.from_node = 3;
       },
       0},
      {"every criterion",
       [](SearchCriteria& s) {
         // Five operators and four set marks make the nine.
         s.main_op = 4;
         s.minor_op = 1;
         s.age_op = 2;
         s.length_op = 5;
         s.method_op = 6;
         s.subtype_set = 255;
         s.from_set = 255;
         s.to_set = 255;
         s.text_set = 255;
       },
       9},
      {"two",
       [](SearchCriteria& s) {
         s.length_op = 3;
         s.text_set = 255;
       },
       2},
  };
  for (const Case& c : cases) {
    SearchCriteria s;
    c.change(s);
    EXPECT_EQ(CountSFlags(s), c.count) << c.name;
  }
  // Reset must drop the criteria and also turn match_all back on, from 0 to 255.
  SearchCriteria s;
  s.main_op = 4;
  s.text_set = 255;
  s.match_all = 0;
  s.Reset();
  EXPECT_EQ(CountSFlags(s), 0);
  EXPECT_EQ(s.match_all, 255);
}

}  // namespace
}  // namespace vx2
