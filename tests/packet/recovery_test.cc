#include "packet/recovery.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "files/file_access.h"
#include "fixtures/damage_shapes.h"
#include "fixtures/fixtures.h"
#include "items/item_access.h"
#include "packet/repair_log.h"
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
    log = RepairLog();
    return ScanObserved(t.app, t.dir.path() + "/", "P1.NET", &log);
  }
  // Scans the packet as the last Load left it once more: it loads the same
  // items, no byte changes and nothing is repaired (the bytes before the
  // first item, which stay as they are, it may pass over again).
  ::testing::AssertionResult RepairIsFinal() {
    const std::string repaired = t.dir.Read("P1.NET");
    const std::vector<Repair> first = log.repairs;
    const std::vector<int64_t> items = Positions();
    RepairLog again;
    if (!ScanObserved(t.app, t.dir.path() + "/", "P1.NET", &again)) {
      return ::testing::AssertionFailure() << "the repaired packet fails";
    }
    if (t.dir.Read("P1.NET") != repaired) {
      return ::testing::AssertionFailure() << "a second repair changed it";
    }
    if (Positions() != items) {
      return ::testing::AssertionFailure() << "other items the second time";
    }
    for (const Repair& r : again.repairs) {
      if (r.kind != Repair::Kind::kSkip || first.empty() ||
          first[0].kind != Repair::Kind::kSkip || r.to != first[0].to) {
        return ::testing::AssertionFailure() << "a repair at " << r.from;
      }
    }
    return ::testing::AssertionSuccess();
  }
  std::vector<int64_t> Positions() {
    std::vector<int64_t> out;
    for (const IndexRecord& r : Records()) out.push_back(r.position);
    return out;
  }
  // How many of the items at these positions (with their sizes) the
  // pre-scan kept: indexed where they were, not blanked, byte for byte.
  size_t KeptOf(const fixture::Bytes& before,
                const std::vector<std::pair<int64_t, int64_t>>& items) {
    const std::string after = t.dir.Read("P1.NET");
    size_t kept = 0;
    for (const auto& [at, size] : items) {
      const size_t from = static_cast<size_t>(at - 1);
      const size_t n = static_cast<size_t>(size);
      bool indexed = false;
      for (const IndexRecord& r : Records()) {
        indexed = indexed || (r.position == at && r.flags == 0);
      }
      if (indexed && from + n <= after.size() &&
          after.compare(from, n, reinterpret_cast<const char*>(&before[from]),
                        n) == 0) {
        ++kept;
      }
    }
    return kept;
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
  RepairLog log;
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

// Each shape of damage among good items: the recovery keeps every good item
// that the rules let it keep, and its repair is final.
TEST_F(RecoveryTest, EveryShapeOfDamageKeepsTheGoodItems) {
  for (const fixture::DamageShape& shape : fixture::DamageShapes()) {
    SCOPED_TRACE(shape.name);
    ASSERT_TRUE(Load(shape.packet));
    EXPECT_EQ(KeptOf(shape.packet.bytes(), shape.good), shape.kept);
    EXPECT_TRUE(RepairIsFinal());
  }
}

// A good item after junk of every length from 1 to 48 (one and more
// passes of the search's blocks of 16 positions), with the item before
// the junk. Junk too short for a header makes that item blanked to take
// it in; longer junk becomes a blanked item of its own. The item after it
// is found and kept, whatever its first bytes look like.
TEST_F(RecoveryTest, AGoodItemAfterJunkOfAnyLengthIsKept) {
  Item plain;
  plain.text = "after the junk";
  // No position before it reads a main type from its first bytes.
  Item odd = plain;
  odd.to_node = 300;
  odd.to_user = 0;
  odd.from_node = 500;
  odd.from_user = 100;
  // The last item, short, from a node and to a user whose numbers have
  // their low byte's top bit set.
  Item last;
  last.from_node = 200;
  last.to_user = 200;
  last.text = "x";
  // The last item, a header alone: it starts at the last position a
  // header can.
  Item header_only;
  header_only.text.clear();
  // A text of more than 255 bytes.
  Item long_text;
  long_text.text.assign(300, 'q');
  // The highest main type, with no rule of its own.
  Item highest = last;
  highest.main_type = 64;
  highest.to_user = 1;
  Item before;
  before.text = "before the junk";
  Item next;
  next.text = "the next one";
  struct Variant {
    const char* name;
    Item item;
    bool at_end;
  };
  const Variant variants[] = {
      {"a plain item", plain, false},
      {"an item whose first bytes pass as no main type", odd, false},
      {"a short last item from node 200 to user 200", last, true},
      {"a last item of a header alone", header_only, true},
      {"an item of 300 text bytes", long_text, false},
      {"a short last item of main type 64", highest, true},
  };
  for (const Variant& v : variants) {
    for (size_t junk = 1; junk <= 48; ++junk) {
      SCOPED_TRACE(std::string(v.name) + ", junk " + std::to_string(junk));
      Packet p;
      p.Add(before).Junk(junk).Add(v.item);
      if (!v.at_end) p.Add(next);
      ASSERT_TRUE(Load(p));
      const std::vector<IndexRecord> got = Records();
      const int64_t at = p.positions()[1];
      const bool own = junk >= 24;  // a blanked item of its own
      ASSERT_EQ(got.size(), (own ? 3u : 2u) + (v.at_end ? 0u : 1u));
      EXPECT_EQ(got[0].flags, own ? 0 : kFlagBlanked);
      if (own) {
        EXPECT_EQ(got[1].flags, kFlagBlanked);
      }
      const IndexRecord& found = got[own ? 2 : 1];
      EXPECT_EQ(found.position, at);
      EXPECT_EQ(found.flags, 0);
      EXPECT_EQ(KeptOf(p.bytes(),
                       {{at, static_cast<int64_t>(v.item.Encode().size())}}),
                1u);
    }
  }
}

// An item after junk, of every size over two of the search's blocks of 16
// positions: the search inside what it claims ends where its item ends, and
// the item after it is not taken in its place.
TEST_F(RecoveryTest, AGoodItemAfterJunkIsKeptWhateverItsSize) {
  for (size_t text = 0; text < 32; ++text) {
    SCOPED_TRACE(text);
    Item found;
    found.text.assign(text, 'f');
    Packet p;
    p.Add(fixture::GoodItem(1)).Junk(30).Add(found).Add(fixture::GoodItem(2));
    ASSERT_TRUE(Load(p));
    const std::vector<IndexRecord> got = Records();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[2].position, p.positions()[1]);
    EXPECT_EQ(got[2].flags, 0);
    EXPECT_EQ(got[3].flags, 0);
  }
}

// Junk that holds headers valid by every rule, each claiming a stretch
// that ends where no header starts: none of them is taken, and the items
// after the junk are kept as they are.
TEST_F(RecoveryTest, ValidLookingHeadersInJunkSwallowNoGoodItem) {
  std::vector<Item> good;
  for (int i = 0; i < 6; ++i) good.push_back(fixture::GoodItem(i));
  const int64_t size2 = static_cast<int64_t>(good[2].Encode().size());
  // Each claims into the middle of the items after the junk.
  Item v = fixture::GoodItem(90);
  v.text.clear();
  v.text_length = static_cast<int32_t>(size2 + 20);
  Item w = v;
  w.text_length = static_cast<int32_t>(size2 + 7);
  Packet p;
  p.Add(good[0]).Add(good[1]);
  p.Junk(3).Junk(v.Header()).Junk(w.Header()).Junk(4);
  for (int i = 2; i < 6; ++i) p.Add(good[static_cast<size_t>(i)]);
  ASSERT_TRUE(Load(p));
  std::vector<std::pair<int64_t, int64_t>> all;
  for (int i = 0; i < 6; ++i) {
    all.emplace_back(
        p.positions()[static_cast<size_t>(i)],
        static_cast<int64_t>(good[static_cast<size_t>(i)].Encode().size()));
  }
  EXPECT_EQ(KeptOf(p.bytes(), all), 6u);
  // One blanked item covers the junk, from its first byte to the next item.
  ASSERT_EQ(log.repairs.size(), 1u);
  EXPECT_EQ(log.repairs[0].kind, Repair::Kind::kBlank);
  EXPECT_EQ(log.repairs[0].from, p.positions()[2] - 3 - 48 - 4);
  EXPECT_EQ(log.repairs[0].to, p.positions()[2]);
  EXPECT_EQ(Records().size(), 7u);
  EXPECT_TRUE(RepairIsFinal());
}

// What the recovery reports of each repair: the kind, the bytes, the
// blanked item that covers them and where its header went, and the item it
// gives up, if any; and that the repair is final.
TEST_F(RecoveryTest, EachRepairIsReportedWithTheItemItGivesUp) {
  using K = Repair::Kind;
  Item a = fixture::GoodItem(1);
  Item b = fixture::GoodItem(2);
  Item c = fixture::GoodItem(3);
  const auto size = [](const Item& item) {
    return static_cast<int64_t>(item.Encode().size());
  };
  // A header alone that claims b and 10 bytes of c.
  Item false_header = fixture::GoodItem(4);
  false_header.text.clear();
  false_header.text_length = static_cast<int32_t>(size(b) + 10);
  // Filler of other software, with a minor type the pre-scan sets to 0.
  Item filler = fixture::BlankedItem(9, 40, 1700000000);
  filler.minor_type = 3;
  struct Case {
    const char* name;
    Packet packet;
    // The repairs by the positions of the packet's items (0-based into
    // positions(), -1 for position 1) and the bytes from `from`.
    std::vector<Repair> want;
  };
  const auto at = [](const Packet& p, int i) {
    return i < 0 ? int64_t{1} : p.positions()[static_cast<size_t>(i)];
  };
  std::vector<Case> cases;
  {
    Packet p;
    p.Junk(10).Add(a).Add(b);
    cases.push_back({"junk before the first item",
                     p,
                     {Repair{K::kSkip, 1, at(p, 0), 0, 0, 0, {}}}});
  }
  {
    Packet p;
    p.Add(a).Junk(30).Add(b);
    const int64_t from = at(p, 0) + size(a);
    cases.push_back({"junk long enough for a header",
                     p,
                     {Repair{K::kBlank, from, from + 30, 2, from, 0, {}}}});
  }
  {
    Packet p;
    p.Add(a).Add(b).Junk(5).Add(c);
    const int64_t from = at(p, 1) + size(b);
    cases.push_back({"junk too short for a header",
                     p,
                     {Repair{K::kBlankPrevious, from, from + 5, 2, at(p, 1), 0,
                             GivenUpItem{2, at(p, 1), size(b), 2, 0, false}}}});
  }
  {
    // The item it ends in is followed by an item of a header alone, the
    // last of the file.
    Item header_only = fixture::GoodItem(7);
    header_only.text.clear();
    Packet p;
    p.Add(a).Junk(false_header.Header()).Add(b).Add(c).Add(header_only);
    const int64_t f = at(p, 0) + size(a);
    cases.push_back(
        {"a header that claims the items after it",
         p,
         {Repair{K::kGiveUpPrevious, f, f + 24, 2, f, 0,
                 GivenUpItem{2, f, 24 + size(b) + 10, 2, 0, false}}}});
  }
  {
    Packet p;
    p.Add(a).Junk(false_header.Header()).Add(b).Add(c);
    const int64_t f = at(p, 0) + size(a);
    cases.push_back(
        {"a header that claims the items after it, to the end of the file",
         p,
         {Repair{K::kGiveUpPrevious, f, f + 24, 2, f, 0,
                 GivenUpItem{2, f, 24 + size(b) + 10, 2, 0, false}}}});
  }
  {
    Item one_more = fixture::GoodItem(12);
    one_more.text_length = static_cast<int32_t>(one_more.text.size()) + 1;
    Packet p;
    p.Add(a).Add(one_more).Add(b).Add(c);
    cases.push_back(
        {"an item whose text length is one too large",
         p,
         {Repair{K::kGiveUpPrevious, at(p, 1), at(p, 2), 2, at(p, 1), 0,
                 GivenUpItem{2, at(p, 1), size(one_more) + 1, 2, 0, false}}}});
  }
  {
    // After junk, a header that claims exactly the two items after it, the
    // second a header alone at the end of the file.
    Item last = fixture::GoodItem(13);
    last.text.clear();
    const Item claims = [&] {
      Item h = fixture::GoodItem(14);
      h.text.clear();
      h.text_length = static_cast<int32_t>(size(b) + 24);
      return h;
    }();
    Packet p;
    p.Add(a).Junk(11).Junk(claims.Header()).Add(b).Add(last);
    const int64_t from = at(p, 0) + size(a);
    cases.push_back({"a header after junk that claims the last two items",
                     p,
                     {Repair{K::kBlank, from, at(p, 1), 2, from, 0, {}}}});
  }
  {
    // Its text ends with two items that end where it ends: a packet sent
    // on inside an item is no reason to give the item up.
    Item carrier = fixture::GoodItem(8);
    for (int n : {9, 10}) {
      const fixture::Bytes inner = fixture::GoodItem(n).Encode();
      carrier.text += std::string(inner.begin(), inner.end());
    }
    Packet p;
    p.Add(carrier).Junk(30).Add(b);
    const int64_t from = at(p, 0) + size(carrier);
    cases.push_back({"an item that carries items in its text, then junk",
                     p,
                     {Repair{K::kBlank, from, from + 30, 2, from, 0, {}}}});
  }
  {
    Packet p;
    p.Add(a).Junk(10);
    const int64_t from = at(p, 0) + size(a);
    cases.push_back({"a tail too short for a header",
                     p,
                     {Repair{K::kTruncate, from, from + 10, 2, from, 14, {}}}});
  }
  {
    Packet p;
    p.Junk(10).Add(filler).Add(b);
    cases.push_back({"filler after junk before the first item takes it in",
                     p,
                     {Repair{K::kBlank, 1, at(p, 1), 1, 1, 0, {}}}});
  }
  {
    Packet p;
    p.Junk(10).Add(a).Junk(5).Add(b);
    const int64_t from = at(p, 0) + size(a);
    cases.push_back({"a first item blanked takes in the junk before it",
                     p,
                     {Repair{K::kSkip, 1, at(p, 0), 0, 0, 0, {}},
                      Repair{K::kBlankPrevious, from, from + 5, 1, 1, 0,
                             GivenUpItem{1, at(p, 0), size(a), 2, 0, false}}}});
  }
  {
    const Packet p = fixture::FirstItemReadOtherwise();
    const int64_t junk = at(p, 2) - 30;
    cases.push_back(
        {"a first item the repaired packet would not lead to again",
         p,
         {Repair{K::kSkip, 1, at(p, 0), 0, 0, 0, {}},
          Repair{K::kBlank, junk, junk + 30, 3, junk, 0, {}},
          Repair{K::kBlankFirst, 1, at(p, 1), 1, 1, 0,
                 GivenUpItem{1, at(p, 0), at(p, 1) - at(p, 0), 2, 0, false}}}});
  }
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    t.keys.Type("y");  // load it anyway, when the first item is invalid
    ASSERT_TRUE(Load(k.packet));
    ASSERT_EQ(log.repairs.size(), k.want.size());
    for (size_t i = 0; i < k.want.size(); ++i) {
      SCOPED_TRACE(i);
      const Repair& got = log.repairs[i];
      const Repair& want = k.want[i];
      EXPECT_EQ(got.kind, want.kind);
      EXPECT_EQ(got.from, want.from);
      EXPECT_EQ(got.to, want.to);
      EXPECT_EQ(got.item, want.item);
      EXPECT_EQ(got.blanked_at, want.blanked_at);
      EXPECT_EQ(got.grows_by, want.grows_by);
      ASSERT_EQ(got.given_up.has_value(), want.given_up.has_value());
      if (want.given_up) {
        EXPECT_EQ(got.given_up->number, want.given_up->number);
        EXPECT_EQ(got.given_up->position, want.given_up->position);
        EXPECT_EQ(got.given_up->size, want.given_up->size);
        EXPECT_EQ(got.given_up->main_type, want.given_up->main_type);
        EXPECT_EQ(got.given_up->was_blanked, want.given_up->was_blanked);
      }
    }
    t.keys.Type("y");
    EXPECT_TRUE(RepairIsFinal());
  }
}

// On the full screen the recovery's lines go to the message lines: the
// question about repairs on line 1 with its note on line 2, then each
// repair's lines on line 2.
TEST_F(RecoveryTest, TheRecoverysLinesGoToTheMessageLines) {
  t.FullScreen();
  t.app.set.auto_repair = AutoRepair::kAsk;
  std::string noted;  // line 2 while the question waits
  const std::string recovering = "Item #2 appears to be invalid - Recovering";
  std::string searched;  // line 2 while a long stretch is searched
  t.display.on_present = [&](const CellScreen&) {
    if (t.Text(21, 6, 14) == "Errors detecte") noted = t.Text(22, 6, 45);
    if (t.Text(22, 6, 6) == "Item #")
      searched = t.Text(22, 6, static_cast<int>(recovering.size()));
  };
  const Item a = fixture::GoodItem(1);
  const Item b = fixture::GoodItem(2);
  Packet short_junk, long_junk, tail;
  short_junk.Add(a).Add(b).Junk(5).Add(a);
  // Long enough for the search to show its progress on the way.
  long_junk.Add(a).Junk(200000).Add(b);
  tail.Add(a).Junk(3);
  const int64_t after = long_junk.positions()[1];
  struct Case {
    const char* name;
    const Packet& packet;
    std::string line2;
  };
  const Case cases[] = {
      {"short junk", short_junk,
       "    Notice: Item #2 has been deleted by error recovery!"},
      {"long junk", long_junk,
       "    Recovery successful @" + std::to_string(after) +
           " [200000 bytes skipped]."},
      {"a short tail", tail,
       "Unable to recover!  Truncating here [24 bytes skipped]."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    noted.clear();
    t.keys.Type("y");
    ASSERT_TRUE(Load(c.packet));
    EXPECT_EQ(noted, "[Answering NO will abort loading this packet]");
    EXPECT_EQ(t.Text(21, 6, 19), "Pre-scanning P1.NET");
    EXPECT_EQ(t.Text(22, 6, static_cast<int>(c.line2.size())), c.line2);
  }
  EXPECT_EQ(searched, recovering);
}

}  // namespace
}  // namespace vx2
