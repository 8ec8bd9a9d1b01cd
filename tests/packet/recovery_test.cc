#include "packet/recovery.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "files/file_access.h"
#include "fixtures/fixtures.h"
#include "items/item_access.h"
#include "packet/scan.h"
#include "support/test_app.h"

namespace vx2 {
namespace {

using fixture::Item;
using fixture::Packet;

constexpr uint16_t kHost = 7;

class RecoveryTest : public ::testing::Test {
 protected:
  RecoveryTest() {
    t.app.host.temp_dir = t.dir.path() + "/";
    t.app.pkt.host_node = kHost;
    t.app.set.auto_repair = AutoRepair::kYes;
  }

  bool Load(const Packet& p) {
    t.dir.Write("P1.NET", p.bytes());
    return Scan(t.app, t.dir.path() + "/", "P1.NET");
  }
  std::vector<IndexRecord> Records() {
    std::vector<IndexRecord> out;
    for (int32_t n = 1; n <= t.app.pkt.item_count; ++n) {
      IndexRecord r;
      EXPECT_EQ(ReadIndex(t.app, n, &r), 0);
      out.push_back(r);
    }
    return out;
  }

  test::TestApp t;
};

// Junk before every n-th item of a long packet. Two bytes before the item
// after the junk, that item's from user 65535 is the main type of a
// blanked header whose text length (made of the item's time stamp and
// text length) claims hundreds of kilobytes of good items. The recovery takes
// the item itself: every good item stays an item, byte for byte, and only
// the repairs the junk asks for are made (5 bytes: the item before them
// takes them in; 30 bytes: a blanked item of their own).
TEST_F(RecoveryTest, JunkBeforeEveryNthItemSwallowsNoGoodItem) {
  constexpr int kItems = 12000;
  constexpr int kEvery = 535;
  for (size_t junk : {size_t{5}, size_t{30}}) {
    SCOPED_TRACE(junk);
    std::mt19937 rng(static_cast<uint32_t>(junk));
    Packet p;
    int sites = 0;
    for (int i = 0; i < kItems; ++i) {
      if (i > 0 && i % kEvery == 0) {
        p.Junk(junk);
        ++sites;
      }
      Item it;
      it.from_user = 65535;  // made by a system, not a user
      it.to_node = static_cast<uint16_t>(2 + i % 100);
      // Short texts, so that the blanked headers' claims fit in the file.
      it.text.assign(1 + rng() % 4, static_cast<char>('a' + i % 26));
      p.Add(it);
    }
    const fixture::Bytes before = p.bytes();
    ASSERT_TRUE(Load(p));

    const bool absorbed = junk < 24;  // by the item before the junk
    std::vector<int64_t> want;        // positions of the items kept whole
    for (int i = 0; i < kItems; ++i) {
      const bool before_junk = (i + 1) % kEvery == 0 && i + 1 < kItems;
      if (!(absorbed && before_junk)) {
        want.push_back(p.positions()[static_cast<size_t>(i)]);
      }
    }
    std::vector<int64_t> got;
    int blanked = 0;
    for (const IndexRecord& r : Records()) {
      if (r.flags & kFlagBlanked) {
        ++blanked;
      } else {
        got.push_back(r.position);
      }
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ(blanked, sites);
    EXPECT_EQ(t.app.pkt.item_count, kItems + (absorbed ? 0 : sites));
    // Nothing of the good items was written over.
    const std::string after = t.dir.Read("P1.NET");
    for (int64_t at : want) {
      const size_t from = static_cast<size_t>(at - 1);
      ASSERT_EQ(after.compare(from, 24,
                              reinterpret_cast<const char*>(&before[from]), 24),
                0)
          << "item at " << at;
    }
  }
}

// What the search takes when the first valid header it meets cannot be
// confirmed: that header, as long as no confirmed one lies inside the
// stretch it claims.
TEST_F(RecoveryTest, AnUnconfirmedHeaderIsTakenWhenItCoversNoConfirmedOne) {
  Item a, x, y, one;
  a.text = "first";
  x.text = "between two damaged stretches";
  y.text = "last";
  one.main_type = 1;  // the lowest main type, the last item of the file
  one.method = 1;
  one.text = "x";
  const Item filler = fixture::BlankedItem(3, 100, 1700000000);
  struct Case {
    const char* name;
    Packet packet;
    std::vector<bool> blanked;  // of the records, in order
  };
  std::vector<Case> cases = {
      {"an item followed by more junk stays an item",
       Packet().Add(a).Junk(30).Add(x).Junk(30).Add(y),
       {false, true, false, true, false}},
      {"a blanked item after junk is taken as it is",
       Packet().Add(a).Junk(30).Add(filler).Add(y),
       {false, true, true, false}},
      {"an item of main type 1 at the end is found",
       Packet().Add(a).Junk(30).Add(one),
       {false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Load(c.packet));
    std::vector<bool> got;
    for (const IndexRecord& r : Records()) {
      got.push_back((r.flags & kFlagBlanked) != 0);
    }
    EXPECT_EQ(got, c.blanked);
  }
}

}  // namespace
}  // namespace vx2
