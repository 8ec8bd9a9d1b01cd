/*
 * Drives Scan over packets written to a temporary directory and checks what it leaves behind: the
 * index file P1.VX2, the packet itself, the console lines and the counters. The tests build
 * packets as byte strings from RawItem, Join and Junk, pass them through the fixture's Run, then
 * read both files back from disk, so the results are compared byte for byte. Valid packets must
 * stay unchanged, while damaged ones are repaired in place, with bad stretches turned into blanked
 * items. A load that is refused or abandoned must return false and leave both files closed. Run
 * has to come before Index and StampAt, which rely on the files and times it leaves.
 */
#include "packet/scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "files/file_access.h"
#include "items/item_access.h"
#include "packet/raw_packet.h"
#include "packet/scan_state.h"
#include "platform/error_numbers.h"
#include "support/test_app.h"
#include "ui/exit.h"
#include "ui/screens.h"

namespace vx2 {
namespace {

using test::BlankedHeader;
using test::GetLe;
using test::Join;
using test::Junk;
using test::RawItem;

// The host node set in the fixture; a header written by recovery must carry it, so the expected
// blanked headers are built with it.
constexpr uint16_t kHost = 7;

// One index record as the file holds it.
struct Rec {
  // Counts from 1, so the first byte of the packet is position 1 and a file offset is position -
  // 1.
  int32_t position;
  // Bytes of text only: the 24-byte header and the 2-byte list entries are not part of it.
  int32_t text_length;
  // The destination has three meanings, depending on the length of the item's list; the age is in
  // hours, with 65535 for anything past 999.
  uint16_t main_type, minor_type, from_node, destination, age;
  // 0 for an ordinary item, 4 for a blanked one, whether it was blanked already or by recovery.
  uint8_t flags;
};

// A valid item addressed to one node. Tests that use a list set to_node back to 0 and fill dests.
RawItem Item(const std::string& text, uint16_t to_node = 5) {
  RawItem r;
  r.text = text;
  r.to_node = to_node;
  return r;
}

// Holds one test application with its own directory, clock, keys and console. Run may be called
// several times in a test: it writes the packet afresh each time, but settings and console output
// carry over from one run to the next.
class ScanTest : public ::testing::Test {
 protected:
  // Repairs are made without a question by default, so a test of damage needs no typed keys unless
  // it changes auto_repair or damages the very first item.
  ScanTest() {
    t.app.host.temp_dir = t.dir.path() + "/";
    t.app.pkt.host_node = kHost;
    t.app.set.auto_repair = AutoRepair::kYes;
  }

  // Takes the time in whole seconds just before and just after the scan. The clock may move during
  // the scan, so a stamp written by it can only be placed between the two.
  bool Run(const std::string& bytes) {
    t.dir.Write("P1.NET", bytes);
    t0 = t.clock.Peek() / 1000;
    const bool ok = Scan(t.app, t.dir.path() + "/", "P1.NET");
    t1 = t.clock.Peek() / 1000;
    return ok;
  }
  std::string Packet() const { return t.dir.Read("P1.NET"); }
  // Decodes the index from disk, not from memory. A record is 19 bytes: two 4-byte numbers, five
  // 2-byte numbers and one flag byte, all packed, low byte first. Rec itself may be padded, so it
  // can't be copied straight from the file.
  std::vector<Rec> Index() const {
    const std::string b = t.dir.Read("P1.VX2");
    std::vector<Rec> out;
    // A leftover of fewer than 19 bytes at the end is not decoded, so the reads stay inside the
    // string.
    for (size_t at = 0; at + 19 <= b.size(); at += 19) {
      out.push_back(Rec{static_cast<int32_t>(GetLe(b, at, 4)),
                        static_cast<int32_t>(GetLe(b, at + 4, 4)),
                        static_cast<uint16_t>(GetLe(b, at + 8, 2)),
                        static_cast<uint16_t>(GetLe(b, at + 10, 2)),
                        static_cast<uint16_t>(GetLe(b, at + 12, 2)),
                        static_cast<uint16_t>(GetLe(b, at + 14, 2)),
                        static_cast<uint16_t>(GetLe(b, at + 16, 2)),
                        static_cast<uint8_t>(b[at + 18])});
    }
    return out;
  }
  // The stamp of a recovery's header at a position (from 1), checked to be
  // the time of the scan.
  uint32_t StampAt(int64_t position) const {
    // The stamp is 4 bytes at offset 14 of the header. For position 60 the header starts at offset
    // 59 and the stamp at offset 73.
    const auto stamp =
        static_cast<uint32_t>(GetLe(Packet(), position - 1 + 14, 4));
    EXPECT_GE(stamp, t0);
    EXPECT_LE(stamp, t1);
    return stamp;
  }
  // Matches a whole line, leading spaces included. Output gathers over several runs, so a test
  // that wants the lines of one run clears console.out first.
  bool Logged(const std::string& line) const {
    const auto lines = t.console.Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // Checks the close in two ways: by the names kept in the application, and by file numbers 1 and
  // 2 having no file behind them.
  void ExpectClosed() {
    EXPECT_FALSE(IsOpen(t.app, t.app.pkt.packet_fn));
    EXPECT_FALSE(IsOpen(t.app, t.app.pkt.index_fn));
    EXPECT_EQ(FFile(t.app, 1), nullptr);
    EXPECT_EQ(FFile(t.app, 2), nullptr);
  }

  test::TestApp t;
  // Seconds around the latest Run, read by StampAt. A direct call of Scan does not update them.
  int64_t t0 = 0, t1 = 0;
};

TEST_F(ScanTest, ValidPacketIsIndexedAndLeftAlone) {
  RawItem one = Item("first item");
  // 19700 seconds, or about 5.47 hours, which rounds to 5. The 100 seconds left before 5.5 hours
  // absorb the clock's movement during the test.
  one.stamp = static_cast<uint32_t>(t.clock.Peek() / 1000 - 5 * 3600 - 1700);
  RawItem two = Item("second");
  two.to_node = 0;
  two.from_user = 5;
  two.main_type = 28;
  two.dests = {300};
  RawItem three = Item("third one");
  three.to_node = 0;
  three.main_type = 28;
  three.dests = {10, 20, 30};
  three.stamp = static_cast<uint32_t>(t.clock.Peek() / 1000 - 1000 * 3600);
  const std::string bytes = Join({one.Bytes(), two.Bytes(), three.Bytes()});
  // Values that differ from the cleared state, so that the checks at the end prove a reset by the
  // scan and not just untouched defaults.
  t.app.search.main_op = 3;
  t.app.search.match_all = 0;
  t.app.counts.tagged = 2;

  ASSERT_TRUE(Run(bytes));
  const auto s1 = static_cast<int32_t>(one.Bytes().size());
  const auto s2 = static_cast<int32_t>(two.Bytes().size());
  const auto idx = Index();
  ASSERT_EQ(idx.size(), 3u);
  // Sizes are 24 + 2 per list entry + text: 34, 32 and 39 bytes here, which puts the items at
  // positions 1, 35 and 67.
  EXPECT_EQ(idx[0].position, 1);
  EXPECT_EQ(idx[1].position, 1 + s1);
  EXPECT_EQ(idx[2].position, 1 + s1 + s2);
  EXPECT_EQ(idx[0].destination, 5);    // the to node
  EXPECT_EQ(idx[1].destination, 300);  // the single entry
  EXPECT_EQ(idx[2].destination, 3);    // the number of entries
  EXPECT_EQ(idx[0].age, 5);
  EXPECT_EQ(idx[2].age, 65535);
  EXPECT_EQ(idx[1].text_length, 6);
  EXPECT_EQ(idx[2].main_type, 28);
  EXPECT_EQ(idx[0].from_node, 1);
  for (const Rec& r : idx) EXPECT_EQ(r.flags, 0);
  EXPECT_EQ(Packet(), bytes);
  EXPECT_EQ(t.app.pkt.item_count, 3);
  EXPECT_EQ(t.app.pkt.current, 1);
  EXPECT_TRUE(IsOpen(t.app, t.app.pkt.packet_fn));
  EXPECT_TRUE(IsOpen(t.app, t.app.pkt.index_fn));
  // The copy in memory is the file.
  EXPECT_EQ(std::string(t.app.pkt.index.begin(), t.app.pkt.index.end()),
            t.dir.Read("P1.VX2"));
  // A new index has no marks: every counter starts again.
  EXPECT_EQ(t.app.counts.tagged, 0);
  EXPECT_EQ(t.app.counts.recovery_deleted, 0);
  EXPECT_EQ(t.app.search.main_op, 0);
  EXPECT_EQ(t.app.search.match_all, 255);
  EXPECT_TRUE(Logged("Pre-scanning P1.NET"));
  // The progress row ends with the final item number, and the rest of the field is blank.
  EXPECT_EQ(t.Text(9, 18, 21), "3" + std::string(20, ' '));
}

// The age cache holds whole hours, a half hour rounded to the even hour,
// and 65535 past 999 hours; items of the same hour and items far apart
// follow each other in every order.
TEST_F(ScanTest, AgesAreWholeHoursHalvesToEven) {
  struct Case {
    int64_t seconds;  // how old the item is
    uint16_t age;
  };
  // Stamps in the future count as age 0. Halves go to the even hour: 5400 s is 1.5 and gives 2,
  // 9000 s is 2.5 and also gives 2. The limit applies after rounding: 3598199 s still gives 999,
  // but 3598200 s is 999.5, rounds to 1000 and so becomes 65535.
  const std::vector<Case> cases = {
      {-100000, 0},     {-1, 0},
      {0, 0},           {1, 0},
      {1800, 0},        {1801, 1},
      {3600, 1},        {5399, 1},
      {5400, 2},        {9000, 2},
      {9001, 3},        {12599, 3},
      {12600, 4},       {16200, 4},
      {16201, 5},       {86400, 24},
      {3594600, 998},   {3594601, 999},
      {3598199, 999},   {3598200, 65535},
      {3600000, 65535}, {1700000000, 65535},
  };
  t.clock.step_ms = 0;  // the scan's time stands still
  const int64_t now = t.clock.Peek() / 1000;
  // A stamp of 1 first: the age worked out before the first item is none.
  std::vector<Case> order = {{now - 1, 65535}};
  // Forward, then backward, so that each neighbouring pair is crossed in both directions; an age
  // wrongly kept from the item before would show up here.
  order.insert(order.end(), cases.begin(), cases.end());
  order.insert(order.end(), cases.rbegin(), cases.rend());
  std::mt19937 rng(3);
  for (int i = 0; i < 3; ++i) {
    std::vector<Case> more = cases;
    std::shuffle(more.begin(), more.end(), rng);
    // Each case goes in twice in a row, so that an item of exactly the same age follows directly
    // as well. With the fixed seed the shuffles repeat from run to run on one library.
    for (const Case& c : more) order.insert(order.end(), 2, c);
  }
  std::string bytes;
  for (const Case& c : order) {
    RawItem r = Item("x");
    r.stamp = static_cast<uint32_t>(now - c.seconds);
    bytes += r.Bytes();
  }
  ASSERT_TRUE(Run(bytes));
  const auto idx = Index();
  ASSERT_EQ(idx.size(), order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(idx[i].age, order[i].age)
        << "item " << i + 1 << ", " << order[i].seconds << " seconds old";
  }
}

// The observer sees every item the pre-scan takes, in order and at its
// place, whichever way the scan takes it.
TEST_F(ScanTest, TheObserverSeesEveryItem) {
  struct Seen : ScanObserver {
    // Keeps s.start at the moment of the call, since the state moves on with the scan. It has to
    // equal the position the index gets for the same item, counted from 1.
    void Taken(ScanState& s, int32_t n, const ItemHeader& h) override {
      items.push_back({n, s.start, h.text_length});
    }
    struct One {
      int32_t n;
      int64_t start;
      int32_t text;
    };
    std::vector<One> items;
  } seen;
  std::string bytes;
  for (int i = 0; i < 3000; ++i) {
    // Text lengths run from 0 to 39, so item sizes vary and a wrong start can't go unnoticed by
    // falling on a regular step.
    RawItem r = Item(std::string(static_cast<size_t>(i % 40), 'a'));
    if (i % 500 == 7) r.main_type = 65535;  // taken one by one
    bytes += r.Bytes();
  }
  t.dir.Write("P1.NET", bytes);
  // Calls the observed form directly, because Run has no way to pass an observer.
  ASSERT_TRUE(ScanObserved(t.app, t.dir.path() + "/", "P1.NET", &seen));
  const auto idx = Index();
  ASSERT_EQ(seen.items.size(), idx.size());
  for (size_t i = 0; i < idx.size(); ++i) {
    EXPECT_EQ(seen.items[i].n, static_cast<int32_t>(i + 1));
    EXPECT_EQ(seen.items[i].start, idx[i].position) << i;
    EXPECT_EQ(seen.items[i].text, idx[i].text_length) << i;
  }
}

// The pre-scan takes over the message lines: the second one, which told
// what was being opened, is cleared.
TEST_F(ScanTest, TheSecondMessageLineIsCleared) {
  // The message has to be on the screen before the scan; otherwise the blank line checked below
  // would prove nothing.
  t.FullScreen();
  Message(t.app, 2, "Attempting to open  P1.NET");
  ASSERT_TRUE(Run(Join({Item("one").Bytes(), Item("two").Bytes()})));
  EXPECT_EQ(t.Text(22, 6, 69), std::string(69, ' '));
  EXPECT_EQ(t.Text(21, 6, 20), "Pre-scanning P1.NET ");
}

// A packet that cannot be read in the middle ends the program with the
// error report, wherever the bad spot lies: no scan goes on for ever.
TEST_F(ScanTest, AnUnreadablePacketEndsWithTheErrorReport) {
  std::string bytes;
  // Each item is 28 bytes, so the packet has 560000 bytes and all three bad spots lie inside it:
  // one in the very first header, two far into the file.
  for (int i = 0; i < 20000; ++i) bytes += Item("text").Bytes();
  for (const int64_t bad : {int64_t{5}, int64_t{200000}, int64_t{500000}}) {
    // A fresh application for each bad spot, since the scan leaves by an exception and the next
    // round must not start from what that left open.
    test::TestApp a;
    a.app.host.temp_dir = a.dir.path() + "/";
    a.app.pkt.host_node = kHost;
    a.app.pkt.file = "P1.NET";  // as loading the packet sets it
    a.dir.Write("P1.NET", bytes);
    a.files.ReadErrorAt("P1.NET", bad);
    EXPECT_THROW(Scan(a.app, a.dir.path() + "/", "P1.NET"), ProgramExit) << bad;
    EXPECT_NE(a.console.out.find("Error Source: Scan"), std::string::npos)
        << a.console.out;
    // The failed scan must not leave an index file behind that covers just part of the packet.
    EXPECT_FALSE(a.dir.Exists("P1.VX2"));
  }
}

// The destination of the index: the to node, the one entry of a list of
// one, else the number of entries; for items taken in a run of many as for
// one taken alone (at the end of the file).
TEST_F(ScanTest, DestinationsOfListsOfEveryLength) {
  std::string bytes;
  std::vector<uint16_t> want;
  for (int i = 0; i < 600; ++i) {
    RawItem r = Item("x");
    const int count = i % 5;
    if (count > 0) {
      r.to_node = 0;
      r.main_type = 28;
      for (int k = 0; k < count; ++k) {
        r.dests.push_back(static_cast<uint16_t>(100 + i + k));
      }
    }
    // For example, i = 6 has one entry and expects 106, while i = 8 has three entries and expects
    // 3. The last item, i = 599, has four entries, so the one taken alone at the end of the file
    // is a list too.
    want.push_back(count == 0   ? 5
                   : count == 1 ? static_cast<uint16_t>(100 + i)
                                : static_cast<uint16_t>(count));
    bytes += r.Bytes();
  }
  ASSERT_TRUE(Run(bytes));
  const auto idx = Index();
  ASSERT_EQ(idx.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(idx[i].destination, want[i]) << "item " << i + 1;
  }
}

// An item index that cannot be made ends the load with both files closed;
// a load that goes well leaves no line in the error log.
TEST_F(ScanTest, AnIndexThatCannotBeMadeEndsTheLoad) {
  t.app.start.log = true;
  t.app.start.start_dir = t.dir.path();
  const std::string bytes = Join({Item("one").Bytes(), Item("two").Bytes()});
  // The good load comes first, to show that logging is on and still no error log appears.
  ASSERT_TRUE(Run(bytes));
  EXPECT_FALSE(t.dir.Exists("ERRLOG.VX2"));
  t.files.FailOpen("P1.VX2", err::kPathNotFound);
  EXPECT_FALSE(Run(bytes));
  ExpectClosed();
  // The packet is valid, so the failure of the index must not have changed a byte of it.
  EXPECT_EQ(Packet(), bytes);
}

// The age cache in whole hours: a half hour rounds to the even hour.
TEST_F(ScanTest, AgeCacheRoundsHalfHoursToEven) {
  t.clock.step_ms = 0;
  const int64_t now = t.clock.Peek() / 1000;
  struct Case {
    int64_t seconds;
    uint16_t hours;
  };
  const Case cases[] = {{0, 0},    {5399, 1}, {5400, 2},
                        {5401, 2}, {9000, 2}, {9001, 3}};
  std::string bytes;
  for (const Case& c : cases) {
    RawItem item = Item("aged");
    item.stamp = static_cast<uint32_t>(now - c.seconds);
    bytes += item.Bytes();
  }
  ASSERT_TRUE(Run(bytes));
  const auto idx = Index();
  ASSERT_EQ(idx.size(), std::size(cases));
  for (size_t i = 0; i < idx.size(); ++i) {
    EXPECT_EQ(idx[i].age, cases[i].hours) << cases[i].seconds << " seconds";
  }
}

TEST_F(ScanTest, ProgressRowMovesOnTallScreens) {
  // With 50 lines the item counter is expected on row 21, where the test with the default screen
  // finds it on row 9.
  t.app.scr.lines = 50;
  ASSERT_TRUE(Run(Join({Item("a").Bytes(), Item("b").Bytes()})));
  EXPECT_EQ(t.Text(21, 18, 2), "2 ");
}

TEST_F(ScanTest, BlankedItemsAreFlaggedAndMadePlainFiller) {
  RawItem blank = Item("filler bytes");
  blank.main_type = 65535;
  blank.minor_type = 3;
  RawItem listed = Item("more");
  listed.main_type = 65535;
  listed.dests = {1, 2, 3};
  const std::string a = Item("first").Bytes();
  const std::string bytes = Join({a, blank.Bytes(), listed.Bytes()});

  ASSERT_TRUE(Run(bytes));
  const auto idx = Index();
  ASSERT_EQ(idx.size(), 3u);
  // These items were blanked before the scan, yet they get flag 4 and count in recovery_deleted
  // like those that recovery blanks.
  EXPECT_EQ(idx[1].flags, 4);
  EXPECT_EQ(idx[1].minor_type, 0);
  EXPECT_EQ(idx[1].main_type, 65535);
  EXPECT_EQ(idx[2].flags, 4);
  // Three entries of 2 bytes plus the 4 bytes of "more". The size of the item stays 34 bytes, so
  // the items after it do not move.
  EXPECT_EQ(idx[2].text_length, 10);  // the list went into the text
  EXPECT_EQ(t.app.counts.recovery_deleted, 2);

  RawItem blank_plain = blank;
  blank_plain.minor_type = 0;
  RawItem folded = listed;
  folded.dest_count = 0;
  folded.force_count = true;
  folded.text_length = 10;
  folded.force_length = true;
  // Only header fields change on disk: the minor type becomes 0, the list count 0 and the text
  // length 10. The old list bytes stay where they were, now as part of the text.
  const std::string want = Join(
      {a, blank_plain.Bytes(), folded.Header(), listed.Bytes().substr(24)});
  EXPECT_EQ(Packet(), want);
}

TEST_F(ScanTest, JunkBeforeTheFirstItemIsSkipped) {
  const std::string a = Item("first").Bytes();
  const std::string b = Item("second").Bytes();
  const std::string bytes = Join({Junk(10), a, b});
  // An invalid first item raises a question even with auto_repair at yes; the key has to be
  // waiting before the scan starts.
  t.keys.Type("y");  // load it anyway

  ASSERT_TRUE(Run(bytes));
  const auto idx = Index();
  ASSERT_EQ(idx.size(), 2u);
  EXPECT_EQ(idx[0].position, 11);
  EXPECT_EQ(idx[1].position, 11 + static_cast<int32_t>(a.size()));
  EXPECT_EQ(idx[0].flags, 0);
  // Junk before the first item is neither blanked nor removed. The index simply starts at position
  // 11, after the 10 bytes.
  EXPECT_EQ(Packet(), bytes);
  EXPECT_TRUE(Logged("WARNING: P1.NET might not be a valid packet!"));
  EXPECT_TRUE(Logged("Do you want to load it anyway?"));
  EXPECT_TRUE(Logged("Item #1 appears to be invalid - Recovering"));
  EXPECT_TRUE(Logged("    Recovery successful @11 [10 bytes skipped]."));
}

TEST_F(ScanTest, LongJunkBecomesABlankedItem) {
  const std::string a = Item("first").Bytes();
  const std::string b = Item("second").Bytes();
  const std::string c = Item("third").Bytes();
  const std::string junk = Junk(30);
  ASSERT_TRUE(Run(Join({a, b, junk, c})));

  const auto idx = Index();
  ASSERT_EQ(idx.size(), 4u);
  // 1 + 29 + 30 = 60. The 30 bytes of junk have room for a 24-byte header, which leaves 6 bytes as
  // its text, and the third item stays at 90.
  const int32_t at = static_cast<int32_t>(1 + a.size() + b.size());
  EXPECT_EQ(idx[2].position, at);
  EXPECT_EQ(idx[2].text_length, 6);
  EXPECT_EQ(idx[2].main_type, 65535);
  EXPECT_EQ(idx[2].flags, 4);
  EXPECT_EQ(idx[3].position, at + 30);
  EXPECT_EQ(idx[3].flags, 0);
  EXPECT_EQ(t.app.counts.recovery_deleted, 1);
  // The header overwrites the first 24 bytes of the junk, so the packet keeps its length. The
  // stamp is taken from the file, because its exact second can't be known beforehand.
  EXPECT_EQ(Packet(), Join({a, b, BlankedHeader(kHost, 6, StampAt(at)),
                            junk.substr(24), c}));
  EXPECT_TRUE(Logged("Item #3 appears to be invalid - Recovering"));
  EXPECT_TRUE(Logged("    Recovery successful @" + std::to_string(at + 30) +
                     " [30 bytes skipped]."));
}

TEST_F(ScanTest, ShortJunkIsTakenInByThePreviousItem) {
  const std::string a = Item("first").Bytes();
  const std::string b = Item("second item").Bytes();
  const std::string c = Item("third").Bytes();
  ASSERT_TRUE(Run(Join({a, b, Junk(5), c})));

  const auto idx = Index();
  ASSERT_EQ(idx.size(), 3u);
  const int32_t at = static_cast<int32_t>(1 + a.size());
  // Five bytes can't hold a header of their own, so the item before them is blanked and stretched:
  // 35 + 5 - 24 = 16 bytes of text. It starts at 30 and the next item at 70, with no gap between.
  const int32_t text = static_cast<int32_t>(b.size() + 5 - 24);
  EXPECT_EQ(idx[1].position, at);
  EXPECT_EQ(idx[1].main_type, 65535);
  EXPECT_EQ(idx[1].text_length, text);
  EXPECT_EQ(idx[1].flags, 4);
  EXPECT_EQ(idx[2].position, at + static_cast<int32_t>(b.size()) + 5);
  EXPECT_EQ(idx[2].flags, 0);
  EXPECT_EQ(t.app.counts.recovery_deleted, 1);
  // Just the header of the second item is replaced; its old text and the junk stay as filler. The
  // item itself is lost, which is what the notice tells the operator.
  EXPECT_EQ(Packet(), Join({a, BlankedHeader(kHost, text, StampAt(at)),
                            b.substr(24), Junk(5), c}));
  EXPECT_TRUE(Logged("    Recovery successful @" +
                     std::to_string(idx[2].position) + " [5 bytes skipped]."));
  EXPECT_TRUE(
      Logged("    Notice: Item #2 has been deleted by error recovery!"));
}

TEST_F(ScanTest, OneSkippedByteIsNamedInTheSingular) {
  const std::string a = Item("first").Bytes();
  ASSERT_TRUE(Run(Join({a, Junk(1), Item("second").Bytes()})));
  // The first item has 29 bytes and the junk is byte 30, so the next item is found at position 31,
  // which is size + 2.
  EXPECT_TRUE(Logged("    Recovery successful @" +
                     std::to_string(a.size() + 2) + " [1 byte skipped]."));
}

// A blanked item that already counts and takes in more bytes is still one
// blanked item.
TEST_F(ScanTest, BlankedItemTakingInJunkCountsOnce) {
  RawItem blank = Item("filler bytes");
  blank.main_type = 65535;
  ASSERT_TRUE(Run(Join(
      {Item("first").Bytes(), blank.Bytes(), Junk(3), Item("third").Bytes()})));
  ASSERT_EQ(Index().size(), 3u);
  EXPECT_EQ(t.app.counts.recovery_deleted, 1);
}

TEST_F(ScanTest, CutLastItemIsTruncatedToTheEnd) {
  const std::string a = Item("first").Bytes();
  const std::string b = Item("second").Bytes();
  const std::string c = Item("the third item, cut short").Bytes();
  // The text is 25 bytes long and loses 5. The header still promises 25, which reaches past the
  // end of the file, so the item can't be valid.
  const std::string cut = c.substr(0, c.size() - 5);
  ASSERT_TRUE(Run(Join({a, b, cut})));

  const auto idx = Index();
  ASSERT_EQ(idx.size(), 3u);
  const int32_t at = static_cast<int32_t>(1 + a.size() + b.size());
  // 44 bytes remain, which gives 20 bytes of text after the header. The item starts at 60 and ends
  // just before 104, one past the 103 bytes of the file.
  const int32_t text = static_cast<int32_t>(cut.size() - 24);
  EXPECT_EQ(idx[2].position, at);
  EXPECT_EQ(idx[2].text_length, text);
  EXPECT_EQ(idx[2].main_type, 65535);
  EXPECT_EQ(idx[2].flags, 4);
  EXPECT_EQ(idx[2].position + 24 + idx[2].text_length,
            static_cast<int32_t>(Packet().size()) + 1);
  EXPECT_EQ(Packet(), Join({a, b, BlankedHeader(kHost, text, StampAt(at)),
                            cut.substr(24)}));
  EXPECT_TRUE(Logged("Unable to recover!  Truncating here [" +
                     std::to_string(cut.size()) + " bytes skipped]."));
  EXPECT_EQ(t.app.pkt.current, 1);
}

// Fewer than 24 bytes left after the last item, down to a single byte: the
// blanked header still goes in whole, and the file grows to hold it.
TEST_F(ScanTest, ShortTailGetsAWholeBlankedHeader) {
  const std::string a = Item("first").Bytes();
  for (size_t tail : {size_t{1}, size_t{2}, size_t{10}, size_t{23}}) {
    SCOPED_TRACE(tail);
    t.console.out.clear();
    ASSERT_TRUE(Run(Join({a, Junk(tail)})));
    const auto idx = Index();
    ASSERT_EQ(idx.size(), 2u);
    const int32_t at = static_cast<int32_t>(1 + a.size());
    EXPECT_EQ(idx[1].position, at);
    EXPECT_EQ(idx[1].text_length, 0);
    EXPECT_EQ(idx[1].flags, 4);
    EXPECT_EQ(t.app.counts.recovery_deleted, 1);
    // Unlike short junk between two items, a short tail leaves the item before it intact. With a
    // tail of 1 byte the file grows from 30 to 53 bytes, and the message names 24 skipped bytes,
    // not 1.
    EXPECT_EQ(Packet(), Join({a, BlankedHeader(kHost, 0, StampAt(at))}));
    EXPECT_TRUE(Logged("Item #2 appears to be invalid - Recovering"));
    EXPECT_TRUE(
        Logged("Unable to recover!  Truncating here [24 bytes skipped]."));
  }
}

// Blanked headers whose sizes are below 24 must not move the scan back or
// keep it in place: they are invalid and recovered like any other.
TEST_F(ScanTest, UndersizedBlankedItemsEnd) {
  RawItem negative_text = Item("");
  negative_text.main_type = 65535;
  // Gives a size of 24 - 24 = 0. The list count of -12 below comes to the same, 24 + 2 * -12 = 0,
  // so a scan that believed either would never leave the item.
  negative_text.text_length = -24;
  negative_text.force_length = true;
  RawItem negative_list = Item("");
  negative_list.main_type = 65535;
  negative_list.dest_count = -12;
  negative_list.force_count = true;
  for (const RawItem& bad : {negative_text, negative_list}) {
    const std::string a = Item("first").Bytes();
    const std::string c = Item("third").Bytes();
    ASSERT_TRUE(Run(Join({a, bad.Bytes(), c})));
    const auto idx = Index();
    ASSERT_EQ(idx.size(), 3u);
    const int32_t at = static_cast<int32_t>(1 + a.size());
    EXPECT_EQ(idx[1].position, at);
    // The bad header is itself 24 bytes long, just enough to be overwritten by a blanked header
    // with no text. The third item keeps its place.
    EXPECT_EQ(idx[1].text_length, 0);
    EXPECT_EQ(idx[2].position, at + 24);
    EXPECT_EQ(Packet(), Join({a, BlankedHeader(kHost, 0, StampAt(at)), c}));
  }
}

TEST_F(ScanTest, AutoRepairNoAbandonsLoading) {
  t.app.set.auto_repair = AutoRepair::kNo;
  const std::string bytes =
      Join({Item("first").Bytes(), Junk(30), Item("third").Bytes()});
  // Damage after a valid first item ends the load here without changing the packet.
  EXPECT_FALSE(Run(bytes));
  ExpectClosed();
  EXPECT_EQ(Packet(), bytes);
}

TEST_F(ScanTest, AskedRepairFollowsTheAnswer) {
  t.app.set.auto_repair = AutoRepair::kAsk;
  const std::string bytes =
      Join({Item("first").Bytes(), Junk(30), Item("third").Bytes()});
  t.keys.Type("n");
  EXPECT_FALSE(Run(bytes));
  ExpectClosed();
  EXPECT_EQ(Packet(), bytes);
  EXPECT_TRUE(Logged("[Answering NO will abort loading this packet]"));
  EXPECT_TRUE(Logged("Errors detected in this packet!  Correct them?"));

  // The same damaged bytes are written again; this time the answer lets the repair run, and the
  // junk becomes the second of three items.
  t.keys.Type("y");
  EXPECT_TRUE(Run(bytes));
  EXPECT_EQ(Index().size(), 3u);
}

// With safety off the question is skipped and the repair goes ahead. The question about an invalid
// first item behaves the other way round: there, skipping it means no.
TEST_F(ScanTest, AskedRepairWithoutSafetyRepairs) {
  t.app.set.auto_repair = AutoRepair::kAsk;
  t.app.set.safety = false;
  EXPECT_TRUE(
      Run(Join({Item("first").Bytes(), Junk(30), Item("third").Bytes()})));
  EXPECT_EQ(Index().size(), 3u);
  EXPECT_FALSE(Logged("Errors detected in this packet!  Correct them?"));
}

TEST_F(ScanTest, InvalidFirstItemIsLoadedOnlyWhenTheOperatorSaysSo) {
  const std::string bytes = Join({Junk(10), Item("first").Bytes()});
  t.keys.Type("n");
  EXPECT_FALSE(Run(bytes));
  ExpectClosed();
  EXPECT_EQ(Packet(), bytes);
  // Enter takes the default answer, no.
  t.keys.Type("\r");
  EXPECT_FALSE(Run(bytes));
  ExpectClosed();
  EXPECT_EQ(Packet(), bytes);

  // Without SAFETY the default, no, is taken without a question.
  t.app.set.safety = false;
  // The question was logged by the runs above, so the old output has to go before its absence can
  // be checked.
  t.console.out.clear();
  EXPECT_FALSE(Run(bytes));
  ExpectClosed();
  EXPECT_FALSE(Logged("Do you want to load it anyway?"));
}

// Item positions are 32-bit: the longest packet that can be loaded has
// 2^31 - 1 bytes. (The files are sparse: the first item of zeros is
// refused at once.)
TEST_F(ScanTest, APacketTooLargeForItsPositionsIsRefused) {
  // Turns off the question about an invalid first item, so the file of zeros is refused without
  // waiting for a key.
  t.app.set.safety = false;
  for (const int64_t length :
       {int64_t{std::numeric_limits<int32_t>::max()},
        int64_t{std::numeric_limits<int32_t>::max()} + 1}) {
    t.dir.Write("P1.NET", "");
    std::filesystem::resize_file(t.dir.File("P1.NET"),
                                 static_cast<uintmax_t>(length));
    t.console.out.clear();
    // Both lengths are refused, but for different reasons: 2147483647 bytes pass the size check
    // and fail on the first item, and one byte more fails on the size. The message tells the two
    // apart.
    EXPECT_FALSE(Scan(t.app, t.dir.path() + "/", "P1.NET"));
    ExpectClosed();
    EXPECT_EQ(Logged("Error: P1.NET is too large to be loaded!"),
              length > std::numeric_limits<int32_t>::max())
        << length << ": " << t.console.out;
  }
  std::filesystem::remove(t.dir.File("P1.NET"));
}

TEST_F(ScanTest, RefusedFiles) {
  struct Case {
    std::string bytes;
    std::string message;
  };
  RawItem compressed = Item("x");
  compressed.to_node = 65534;
  compressed.to_user = 65534;
  const std::vector<Case> cases = {
      {std::string(23, '\0'), "Error: Packet is too small to be valid!"},
      {compressed.Bytes(), "Error: P1.NET is compressed.  Can't read!"},
  };
  for (const Case& c : cases) {
    t.console.out.clear();
    EXPECT_FALSE(Run(c.bytes)) << c.message;
    ExpectClosed();
    EXPECT_TRUE(Logged(c.message)) << t.console.out;
    EXPECT_TRUE(Logged("Press any key..."));
    EXPECT_EQ(Packet(), c.bytes);
  }
}

TEST_F(ScanTest, SmallestPacketIsOneHeader) {
  ASSERT_TRUE(Run(Item("").Bytes()));
  EXPECT_EQ(Index().size(), 1u);
}

// Opening must not make an empty file under the name that was asked for.
TEST_F(ScanTest, MissingPacketIsNotCreated) {
  EXPECT_FALSE(Scan(t.app, t.dir.path() + "/", "NONE.NET"));
  EXPECT_FALSE(t.dir.Exists("NONE.NET"));
  ExpectClosed();
}

// Whatever the damage, the scan ends with items that follow each other to
// the end of the file, and a second scan finds nothing left to repair.
TEST_F(ScanTest, AnyDamageEndsInAnIndexThatCoversTheFile) {
  // A fixed seed makes each round the same on every run, so the round number printed with a
  // failure is enough to find its packet again.
  std::mt19937 rng(1234);
  for (int round = 0; round < 40; ++round) {
    // A valid start keeps the question about the first item out of the test, and its position must
    // remain 1 even if recovery has to blank it.
    std::string bytes = Item("start").Bytes();
    const int parts = 1 + static_cast<int>(rng() % 12);
    for (int i = 0; i < parts; ++i) {
      switch (rng() % 4) {
        case 0: {
          std::string junk(rng() % 80, '\0');
          for (char& ch : junk) ch = static_cast<char>(rng());
          bytes += junk;
          break;
        }
        case 1: {
          // A header with random fields.
          std::string h(24, '\0');
          for (char& ch : h) ch = static_cast<char>(rng());
          // About half of the random headers claim to be blanked items, which takes their random
          // lengths and counts through that path too.
          if (rng() % 2) test::PutLe(h, 8, 65535, 2);
          bytes += h;
          break;
        }
        // Two of the four draws add a valid item, so recovery often has something to find after
        // the damage.
        default:
          bytes += Item(std::string(rng() % 40, 'q')).Bytes();
      }
    }
    // Cuts 0 to 19 bytes off the end in about a third of the rounds, to get incomplete last items.
    // The packet has at least 29 bytes by then, so the length can't go below zero.
    if (rng() % 3 == 0) bytes.resize(bytes.size() - rng() % 20);
    ASSERT_TRUE(Run(bytes)) << round;
    const auto idx = Index();
    const std::string after = Packet();
    ASSERT_FALSE(idx.empty());
    EXPECT_EQ(idx[0].position, 1);
    for (size_t i = 0; i < idx.size(); ++i) {
      // An item has to end where the next one starts, and the last one at one past the file's
      // length: a single 29-byte item at position 1 ends at 30.
      const int64_t end =
          i + 1 < idx.size() ? idx[i + 1].position : after.size() + 1;
      // The list count comes from offset 12 of the header on disk, because the index keeps it only
      // in some cases. Reading the repaired packet also shows that the index and the file agree.
      const int64_t size =
          24 +
          2 * static_cast<int64_t>(GetLe(after, idx[i].position - 1 + 12, 2)) +
          idx[i].text_length;
      EXPECT_EQ(idx[i].position + size, end) << round << " item " << i + 1;
      EXPECT_TRUE(idx[i].flags == 0 || idx[i].flags == 4);
    }
    const auto first = idx;
    // Scans the repaired file as it lies on disk. Run would write the damaged bytes again and so
    // test the first repair twice.
    ASSERT_TRUE(Scan(t.app, t.dir.path() + "/", "P1.NET"));
    EXPECT_EQ(Packet(), after) << round;
    EXPECT_EQ(Index().size(), first.size());
  }
}

}  // namespace
}  // namespace vx2
