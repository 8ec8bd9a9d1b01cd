#include "packet/rewrite.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "files/file_access.h"
#include "files/packet_journal.h"
#include "fixtures/fixtures.h"
#include "items/item_access.h"
#include "packet/scan.h"
#include "platform/error_numbers.h"
#include "support/lock_holder.h"
#include "support/small_file_system.h"
#include "support/test_app.h"
#include "ui/exit.h"
#include "ui/screens.h"

namespace vx2 {
namespace {

using fixture::Bytes;
using fixture::Item;
using fixture::Packet;

constexpr uint16_t kHost = 7;
constexpr char kFile[] = "P1.NET";
constexpr int64_t kHour = 3600;

// An item of its own text, to node 2 unless addressed otherwise.
Item Text(const std::string& text) {
  Item i;
  i.text = text;
  return i;
}
// An item that may carry a destination list (main type 2 may not).
Item Listed(const std::string& text, std::vector<uint16_t> nodes) {
  Item i = Text(text);
  i.main_type = 28;
  i.To(std::move(nodes));
  return i;
}

std::string AsString(const Bytes& b) { return std::string(b.begin(), b.end()); }

class RewriteTest : public ::testing::Test {
 protected:
  RewriteTest() { Prepare(t); }

  static void Prepare(test::TestApp& a) {
    a.app.host.temp_dir = a.dir.path() + "/";
    a.app.pkt.host_node = kHost;
    a.app.pkt.dir = a.dir.path() + "/";
    a.app.pkt.file = kFile;
    a.app.pkt.net_name = "TestNet";
    a.app.set.safety = false;
    a.FullScreen();
  }

  std::string Dir() const { return t.dir.path() + "/"; }
  // The time stamp of an item that many hours old.
  uint32_t HoursOld(int64_t hours) const {
    return static_cast<uint32_t>(t.clock.Peek() / 1000 - hours * kHour);
  }

  static void LoadInto(test::TestApp& a, const std::string& dir,
                       const Packet& p) {
    ASSERT_TRUE(fixture::WriteFile(dir + kFile, p.bytes()));
    ASSERT_TRUE(Scan(a.app, dir, kFile));
  }
  void Load(const Packet& p) { LoadInto(t, Dir(), p); }

  void Flag(int32_t n, uint8_t bit) {
    IndexRecord r;
    ASSERT_EQ(ReadIndex(t.app, n, &r), 0);
    r.flags |= bit;
    ASSERT_EQ(WriteIndex(t.app, n, r), 0);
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
  void Run() { Rewrite(t.app, Dir(), kFile); }
  std::string PacketText() const { return t.dir.Read(kFile); }
  bool TempLeft() const { return JournalLeft(t.dir.path()); }
  // Whether a journal (or a temporary file of the program) is in a
  // directory.
  static bool JournalLeft(const std::string& dir) {
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("_VX2_TMP.", 0) == 0 || name.ends_with(".VX2J")) {
        return true;
      }
    }
    return false;
  }

  test::TestApp t;
};

TEST_F(RewriteTest, DeletedAndBlankedItemsGoTheOthersStayByteIdentical) {
  std::vector<Item> items;
  for (int i = 1; i <= 5; ++i) {
    Item it = Text("item text " + std::to_string(i) + std::string(i * 7, 'x'));
    it.from_node = static_cast<uint16_t>(10 + i);
    it.minor_type = static_cast<uint16_t>(i);
    it.stamp = HoursOld(i);
    if (i == 3) it.text.clear();  // an item without text stays too
    items.push_back(it);
  }
  Packet in;
  for (const Item& i : items) in.Add(i);
  Load(in);
  Flag(2, kFlagDeleted);
  Flag(4, kFlagBlanked);
  Flag(5, kFlagTagged | kFlagHit);  // not a deletion
  Run();

  Packet want;
  want.Add(items[0]).Add(items[2]).Add(items[4]);
  EXPECT_EQ(PacketText(), AsString(want.bytes()));
  EXPECT_FALSE(TempLeft());
  EXPECT_FALSE(t.dir.Exists("P1.VX2"));  // the index goes: it is rebuilt
  EXPECT_FALSE(IsOpen(t.app, t.app.pkt.packet_fn));
  EXPECT_EQ(t.app.pkt.packet_fn, 0);
  EXPECT_EQ(t.app.pkt.index_fn, 0);
}

// The destinations of one item between two others, and what the rewrite
// makes of them. An empty `want` means that the item is left out.
struct DestCase {
  const char* name;
  std::vector<uint16_t> list;  // empty: addressed by to node
  uint16_t to_node;
  int64_t hours_old;
  bool drop_bad_node;
  std::vector<NonExEntry> nonex;
  std::vector<uint16_t> want;
};

NonExEntry KeepDays(uint16_t node, uint16_t keep_days) {
  NonExEntry e;
  e.node = node;
  e.count = 1;
  e.cutoff = keep_days;
  e.mark = 0;
  return e;
}
NonExEntry Marked(uint16_t node) {
  NonExEntry e;
  e.node = node;
  e.count = 1;
  return e;
}

TEST_F(RewriteTest, DestinationsAreSortedNormalisedAndDropped) {
  const std::vector<DestCase> cases = {
      {"sorted", {300, 12, 45}, 0, 0, false, {}, {12, 45, 300}},
      {"unsigned order", {40000, 300}, 0, 0, false, {}, {300, 40000}},
      {"equal entries stay", {45, 12, 45}, 0, 0, false, {}, {12, 45, 45}},
      {"one-entry list into to node", {300}, 0, 0, false, {}, {300}},
      {"to node stays", {}, 45, 0, false, {}, {45}},
      {"not listed stays", {12, 9999}, 0, 10 * 24, true, {}, {12, 9999}},
      {"younger than keep-days",
       {12, 9999},
       0,
       3 * 24,
       true,
       {KeepDays(9999, 7)},
       {12, 9999}},
      {"as old as keep-days",
       {12, 9999},
       0,
       7 * 24,
       true,
       {KeepDays(9999, 7)},
       {12, 9999}},
      {"older than keep-days",
       {12, 9999},
       0,
       10 * 24,
       true,
       {KeepDays(9999, 7)},
       {12}},
      // 7.5 days round to 8, 6.5 days to 6 (halves to even).
      {"half a day rounds up to even",
       {12, 9999},
       0,
       180,
       true,
       {KeepDays(9999, 7)},
       {12}},
      {"half a day rounds down to even",
       {12, 9999},
       0,
       156,
       true,
       {KeepDays(9999, 6)},
       {12, 9999}},
      {"only destination dropped",
       {9999},
       0,
       10 * 24,
       true,
       {KeepDays(9999, 7)},
       {}},
      {"only to node dropped",
       {},
       9999,
       10 * 24,
       true,
       {KeepDays(9999, 7)},
       {}},
      {"marked goes from every item",
       {12, 9999, 45},
       0,
       0,
       true,
       {Marked(9999)},
       {12, 45}},
      {"first entry of the list decides",
       {12, 9999},
       0,
       0,
       true,
       {Marked(9999), KeepDays(9999, 900)},
       {12}},
      {"node of the database stays though listed",
       {12, 45},
       0,
       10 * 24,
       true,
       {Marked(45)},
       {12, 45}},
      {"nothing dropped without DROP_BAD_NODE",
       {12, 9999},
       0,
       10 * 24,
       false,
       {Marked(9999)},
       {12, 9999}},
  };
  for (const DestCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestApp a;
    Prepare(a);
    const std::string dir = a.dir.path() + "/";
    Item before = Text("first");
    Item after = Text("last");
    after.to_node = 300;
    Item item = Listed("the item in question", {});
    item.stamp =
        static_cast<uint32_t>(a.clock.Peek() / 1000 - c.hours_old * kHour);
    if (c.list.empty()) {
      item.to_node = c.to_node;
    } else {
      item.To(c.list);
    }
    Packet in;
    in.Add(before).Add(item).Add(after);
    LoadInto(a, dir, in);
    a.app.set.drop_bad_node = c.drop_bad_node;
    a.app.nonex = c.nonex;
    for (uint16_t n : {12, 45, 300}) {
      NodeEntry e;
      e.node = n;
      a.app.nodes.entries.push_back(e);
    }
    Rewrite(a.app, dir, kFile);

    Packet want;
    want.Add(before);
    if (c.want.size() == 1) {
      Item w = item;
      w.destinations.clear();
      w.to_node = c.want[0];
      want.Add(w);
    } else if (!c.want.empty()) {
      Item w = item;
      w.To(c.want);
      want.Add(w);
    }
    want.Add(after);
    EXPECT_EQ(a.dir.Read(kFile), AsString(want.bytes()));
  }
}

struct Owner {
  mode_t mode;
  uid_t uid;
  gid_t gid;
};

Owner OwnerOf(const std::string& path) {
  struct stat st = {};
  ::stat(path.c_str(), &st);
  return Owner{st.st_mode & 07777, st.st_uid, st.st_gid};
}

// The network software must keep its access to the packet: the rewritten
// packet has the old one's permission bits, and its owner and group where
// the process may set them (as root: a packet of another user).
TEST_F(RewriteTest, TheNewPacketKeepsModeOwnerAndGroup) {
  const std::string path = Dir() + kFile;
  ASSERT_TRUE(fixture::WriteFile(path, Packet().Add(Text("a")).bytes()));
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(Scan(t.app, Dir(), kFile));
  Run();
  EXPECT_EQ(OwnerOf(path).mode, 0640u);

  if (::geteuid() != 0) {
    GTEST_SKIP() << "giving a packet to another user needs root";
  }
  ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
  if (::chown(path.c_str(), 4321, 4322) != 0) {
    GTEST_SKIP() << "owners cannot be changed on this file system";
  }
  ASSERT_TRUE(Scan(t.app, Dir(), kFile));
  Run();
  const Owner now = OwnerOf(path);
  EXPECT_EQ(now.mode, 0660u);
  EXPECT_EQ(now.uid, 4321u);
  EXPECT_EQ(now.gid, 4322u);
  EXPECT_EQ(PacketText(), AsString(Text("a").Encode()));
}

TEST_F(RewriteTest, AOneEntryListBecomesToNodeTwoBytesShorter) {
  Item i = Listed("abc", {300});
  Load(Packet().Add(i));
  Run();
  const std::string out = PacketText();
  ASSERT_EQ(out.size(), i.Encode().size() - 2);
  EXPECT_EQ(fixture::Get16(fixture::ToBytes(out), 0), 300);  // to node
  EXPECT_EQ(fixture::Get16(fixture::ToBytes(out), 12), 0);   // count
  EXPECT_EQ(out.substr(24), "abc");
}

// Node 0 in to node addresses nothing: such a header is damage to the
// pre-scan. A lone node 0 therefore stays a one-entry list, and the packet
// loads again with every item; an item of the network software (from user
// 65535) may name node 0 in to node.
TEST_F(RewriteTest, ALoneNodeZeroStaysAListAndThePacketLoadsAgain) {
  struct Case {
    const char* name;
    std::vector<uint16_t> list;
    uint16_t from_user;
    bool drop_bad_node;
    std::vector<uint16_t> want_list;  // empty: to node 0 without a list
  };
  const std::vector<Case> cases = {
      {"a one-entry list", {0}, 1, false, {0}},
      {"the rest dropped", {0, 9999}, 1, true, {0}},
      {"from the network software", {0}, 65535, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestApp a;
    Prepare(a);
    const std::string dir = a.dir.path() + "/";
    Item item = Listed("to node 0", c.list);
    item.from_user = c.from_user;
    LoadInto(a, dir, Packet().Add(item).Add(Text("after")));
    a.app.set.drop_bad_node = c.drop_bad_node;
    a.app.nonex = {Marked(9999)};
    Rewrite(a.app, dir, kFile);

    Item w = item;
    w.to_node = 0;
    w.destinations.clear();
    if (!c.want_list.empty()) w.To(c.want_list);
    EXPECT_EQ(a.dir.Read(kFile),
              AsString(Packet().Add(w).Add(Text("after")).bytes()));
    ASSERT_TRUE(Scan(a.app, dir, kFile));
    EXPECT_EQ(a.app.pkt.item_count, 2);
    EXPECT_EQ(a.app.counts.recovery_deleted, 0);
  }
}

// A packet from which every item went is emptied in its own file, not
// deleted: what a program waiting for its lock appends is not lost with a
// deleted file. Too small for a packet, it leaves the packet list.
TEST_F(RewriteTest, APacketWithNothingLeftIsEmptiedAndLeavesTheList) {
  t.app.lists.nets.push_back(Network{0, "TestNet", Dir(), kHost});
  t.app.lists.packs.push_back(PacketEntry{1, "P0.NET", 100});
  t.app.lists.packs.push_back(PacketEntry{1, kFile, 200});
  t.app.lists.packs.push_back(PacketEntry{1, "P2.NET", 300});
  Load(Packet().Add(Text("one")).Add(Text("two")));
  Flag(1, kFlagDeleted);
  Flag(2, kFlagDeleted);
  Run();
  EXPECT_EQ(PacketText(), "");
  EXPECT_FALSE(TempLeft());
  EXPECT_FALSE(t.dir.Exists("P1.VX2"));
  ASSERT_EQ(t.app.lists.packs.size(), 3u);
  EXPECT_EQ(t.app.lists.packs[1].file, "P0.NET");
  EXPECT_EQ(t.app.lists.packs[2].file, "P2.NET");
}

TEST_F(RewriteTest, TheListEntryGetsTheNewSize) {
  t.app.lists.nets.push_back(Network{0, "Other", "/elsewhere/", 1});
  t.app.lists.nets.push_back(Network{0, "TestNet", Dir(), kHost});
  t.app.lists.packs.push_back(PacketEntry{1, kFile, 1});  // another network
  t.app.lists.packs.push_back(PacketEntry{2, kFile, 1});
  Load(Packet().Add(Text("one")).Add(Text("two")));
  Flag(1, kFlagDeleted);
  Run();
  EXPECT_EQ(t.app.lists.packs[1].size, 1);
  EXPECT_EQ(t.app.lists.packs[2].size, 24 + 3);

  // The packet as the first entry of the list.
  t.app.lists.packs.erase(t.app.lists.packs.begin() + 1);
  t.app.lists.packs[1].size = 1;
  ASSERT_TRUE(Scan(t.app, Dir(), kFile));
  Run();
  EXPECT_EQ(t.app.lists.packs[1].size, 24 + 3);
}

TEST_F(RewriteTest, ProgressShowsItemOfCountAndTheBar) {
  for (int lines : {25, 43, 50}) {
    SCOPED_TRACE(lines);
    test::TestApp a;
    Prepare(a);
    a.clock.step_ms = 0;  // the last item comes within the same moment
    SetMode(a.app, lines);
    const int row = lines == 43 ? 18 : lines == 50 ? 21 : 9;
    Packet p;
    for (int i = 0; i < 12; ++i) p.Add(Text("x"));
    LoadInto(a, a.dir.path() + "/", p);
    a.screen.Clear();
    Rewrite(a.app, a.dir.path() + "/", kFile);
    EXPECT_EQ(a.Text(row, 18, 21), "12 of 12" + std::string(13, ' '));
    EXPECT_EQ(a.At(row, 18).attr, 0x1B);  // light cyan on blue
    EXPECT_EQ(a.At(row, 21).attr, 0x1E);  // " of " in yellow
    EXPECT_EQ(a.At(row, 25).attr, 0x1B);
    EXPECT_EQ(a.Text(row, 41, 30), std::string(25, '\xDB') + " 100%");
    EXPECT_EQ(a.Text(BottomRow(a.app.scr, 21), 6, 24),
              "Rewriting TestNet P1.NET");
  }
}

TEST_F(RewriteTest, CountersAndSearchFormResetOnlyAfterACopy) {
  Load(Packet().Add(Text("one")).Add(Text("two")));
  Flag(1, kFlagDeleted);
  t.app.counts.tagged = 1;
  t.app.counts.deleted = 2;
  t.app.counts.recovery_deleted = 3;
  t.app.counts.hits = 4;
  t.app.search.main_op = 4;
  t.app.search.match_all = 0;
  t.files.DiskFullAfter(0);
  Run();
  EXPECT_EQ(t.app.counts.deleted, 2);
  EXPECT_EQ(t.app.search.main_op, 4);

  t.files.Clear();
  ASSERT_TRUE(Scan(t.app, Dir(), kFile));
  Flag(1, kFlagDeleted);
  t.app.counts.tagged = 1;
  t.app.counts.hits = 4;
  t.app.search.main_op = 4;
  Run();
  EXPECT_EQ(t.app.counts.tagged, 0);
  EXPECT_EQ(t.app.counts.deleted, 0);
  EXPECT_EQ(t.app.counts.recovery_deleted, 0);
  EXPECT_EQ(t.app.counts.hits, 0);
  EXPECT_EQ(t.app.search.main_op, 0);
  EXPECT_EQ(t.app.search.match_all, 255);
}

// The journal is "_" + the packet's name + ".VX2J" beside it, whatever the
// instance: a failure to create it, and only that one, stops the rewrite
// before anything changed, with the packet still loaded.
TEST_F(RewriteTest, TheJournalIsNamedAfterThePacket) {
  struct Case {
    int instance;
    const char* refused;
    bool stops;
  };
  for (const Case& c : std::vector<Case>{{12, "_P1.NET.VX2J", true},
                                         {12, "_VX2_TMP.012", false},
                                         {7, "_P1.NET.VX2J", true},
                                         {7, "_P2.NET.VX2J", false}}) {
    SCOPED_TRACE(c.refused);
    test::TestApp a;
    Prepare(a);
    a.app.start.instance = c.instance;
    Packet p;
    p.Add(Text("one")).Add(Text("two"));
    LoadInto(a, a.dir.path() + "/", p);
    IndexRecord r;
    ASSERT_EQ(ReadIndex(a.app, 1, &r), 0);
    r.flags = kFlagDeleted;
    ASSERT_EQ(WriteIndex(a.app, 1, r), 0);
    a.files.FailOpen(c.refused, err::kPathFileAccess);
    Rewrite(a.app, a.dir.path() + "/", kFile);
    if (c.stops) {
      EXPECT_EQ(a.dir.Read(kFile), AsString(p.bytes()));
      EXPECT_NE(a.Text(BottomRow(a.app.scr, 21))
                    .find("Error: Unable to rewrite TestNet P1.NET!"),
                std::string::npos);
      // The packet stays loaded.
      EXPECT_TRUE(IsOpen(a.app, a.app.pkt.packet_fn));
      EXPECT_TRUE(IsOpen(a.app, a.app.pkt.index_fn));
      EXPECT_TRUE(a.dir.Exists("P1.VX2"));
    } else {
      EXPECT_EQ(a.dir.Read(kFile), AsString(Text("two").Encode()));
    }
    EXPECT_FALSE(JournalLeft(a.dir.path()));
  }
}

TEST_F(RewriteTest, AFullDiskLeavesThePacketAndNoCopy) {
  Packet p;
  for (int i = 0; i < 40; ++i) p.Add(Text(std::string(3000, 'a' + i % 26)));
  const int64_t size = static_cast<int64_t>(p.bytes().size());
  for (int64_t budget :
       {int64_t{0}, int64_t{10}, int64_t{30}, size / 2, size - 3000 - 24 - 1}) {
    SCOPED_TRACE(budget);
    test::TestApp a;
    Prepare(a);
    LoadInto(a, a.dir.path() + "/", p);
    IndexRecord r;
    ASSERT_EQ(ReadIndex(a.app, 2, &r), 0);
    r.flags = kFlagDeleted;
    ASSERT_EQ(WriteIndex(a.app, 2, r), 0);
    a.files.DiskFullAfter(budget);
    Rewrite(a.app, a.dir.path() + "/", kFile);
    EXPECT_EQ(a.dir.Read(kFile), AsString(p.bytes()));
    EXPECT_FALSE(JournalLeft(a.dir.path()));
    EXPECT_EQ(a.Text(BottomRow(a.app.scr, 21), 6, 36),
              "Error: Disk is full!  Can't rewrite!");
    EXPECT_EQ(a.Text(BottomRow(a.app.scr, 22), 6, 16), "Press any key...");
    ASSERT_FALSE(a.speaker.tones.empty());
    EXPECT_EQ(a.speaker.tones[0].hz, 125);  // the error tone
    EXPECT_EQ(a.app.pkt.packet_fn, 0);
    EXPECT_EQ(a.app.pkt.index_fn, 0);
  }
}

// A copy of several megabytes goes to the disk in steps while it is made:
// the steps leave the copy whole, and a disk that fills up at any of them
// still leaves the packet as it was.
TEST_F(RewriteTest, ABigCopySentToTheDiskInStepsIsWholeOrNotThere) {
  constexpr int64_t kMiB = int64_t{1} << 20;
  Packet p;
  Bytes kept;
  for (int i = 0; i < 300; ++i) {
    const Item item = Text(std::string(20000 + i, 'a' + i % 26));
    p.Add(item);
    if (i != 1) {
      const Bytes b = item.Encode();
      kept.insert(kept.end(), b.begin(), b.end());
    }
  }
  // -1: room enough.
  for (int64_t budget : {int64_t{-1}, 2 * kMiB - 1, 2 * kMiB + 10, 4 * kMiB + 5,
                         static_cast<int64_t>(kept.size()) - 1}) {
    SCOPED_TRACE(budget);
    test::TestApp a;
    Prepare(a);
    LoadInto(a, a.dir.path() + "/", p);
    IndexRecord r;
    ASSERT_EQ(ReadIndex(a.app, 2, &r), 0);
    r.flags = kFlagDeleted;
    ASSERT_EQ(WriteIndex(a.app, 2, r), 0);
    a.files.DiskFullAfter(budget);
    Rewrite(a.app, a.dir.path() + "/", kFile);
    if (budget >= 0) {
      EXPECT_EQ(a.Text(BottomRow(a.app.scr, 21), 6, 36),
                "Error: Disk is full!  Can't rewrite!");
    }
    // A disk that fills up while the journal is copied into the packet
    // leaves the journal: the next pre-scan completes the rewrite.
    const bool journal = JournalLeft(a.dir.path());
    a.files.Clear();
    ASSERT_TRUE(Scan(a.app, a.dir.path() + "/", kFile));
    EXPECT_EQ(a.dir.Read(kFile),
              AsString(budget < 0 || journal ? kept : p.bytes()));
    EXPECT_FALSE(JournalLeft(a.dir.path()));
  }
}

TEST_F(RewriteTest, AReadErrorEndsInTheCommonReportWithThePacketWhole) {
  Packet p;
  for (int i = 0; i < 4; ++i) p.Add(Text(std::string(5000, 'q')));
  Load(p);
  Flag(1, kFlagDeleted);
  t.files.ReadErrorAt(kFile, p.positions()[2] + 100);
  EXPECT_THROW(Run(), ProgramExit);
  EXPECT_EQ(PacketText(), AsString(p.bytes()));
  EXPECT_FALSE(TempLeft());
}

// Another program cut the packet after it was loaded: the index names
// items that are no longer there.
TEST_F(RewriteTest, APacketShorterThanItsIndexIsLeftAsItIs) {
  Packet p;
  for (int i = 0; i < 3; ++i) p.Add(Text(std::string(100, 'k')));
  Load(p);
  std::filesystem::resize_file(t.dir.File(kFile), p.positions()[2] + 50);
  const std::string cut = PacketText();
  Run();
  EXPECT_EQ(PacketText(), cut);
  EXPECT_FALSE(TempLeft());
  EXPECT_EQ(t.Text(21, 6, 40), "Error: Unable to rewrite TestNet P1.NET!");
}

// The network software opens the packet, waits for its lock (an OFD lock,
// a POSIX record lock or a flock) and appends to the file it opened, at
// any moment of a rewrite: its item is in the rewritten packet.
TEST_F(RewriteTest, ANetworkProgramWaitingForTheLockAppendsToTheNewPacket) {
  const std::string path = Dir() + kFile;
  const Item appended = Text("appended by the network software");
  Packet p, want;
  for (int i = 0; i < 400; ++i) {
    const Item item = Text(std::string(500, static_cast<char>('a' + i % 26)));
    p.Add(item);
    if (i != 20) want.Add(item);
  }
  want.Add(appended);
  t.app.host.sharing = true;
  // How long a rewrite takes here: the moments are spread over it.
  ASSERT_TRUE(fixture::WriteFile(path, p.bytes()));
  ASSERT_TRUE(Scan(t.app, Dir(), kFile));
  Flag(21, kFlagDeleted);
  const auto start = std::chrono::steady_clock::now();
  Run();
  const int64_t took = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - start)
                           .count();
  std::mt19937 random(19);
  std::uniform_int_distribution<int64_t> moment(0, took * 5 / 4);
  for (test::LockKind kind : {test::LockKind::kRecord, test::LockKind::kPosix,
                              test::LockKind::kFlock}) {
    for (int trial = 0; trial < 30; ++trial) {
      SCOPED_TRACE(testing::Message() << "lock kind " << static_cast<int>(kind)
                                      << ", trial " << trial);
      ASSERT_TRUE(fixture::WriteFile(path, p.bytes()));
      ASSERT_TRUE(Scan(t.app, Dir(), kFile));
      Flag(21, kFlagDeleted);
      const pid_t child = test::StartNetworkProgram(path, appended.Encode(),
                                                    kind, moment(random));
      Run();
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_TRUE(PacketText() == AsString(want.bytes()))
          << "the appended item is lost";
      EXPECT_FALSE(TempLeft());
    }
  }
}

// A program that holds the packet with a BSD flock keeps the viewer out:
// the packet is neither loaded nor rewritten under it.
TEST_F(RewriteTest, AFlockOfAnotherProgramStopsTheRewrite) {
  const std::string path = Dir() + kFile;
  const Packet p = Packet().Add(Text("one")).Add(Text("two"));
  ASSERT_TRUE(fixture::WriteFile(path, p.bytes()));
  t.app.host.sharing = true;
  t.app.set.max_retry = 1;
  test::LockHolder other(path, true, test::LockKind::kFlock);
  ASSERT_TRUE(other.holding());
  EXPECT_FALSE(Scan(t.app, Dir(), kFile));
  Run();
  EXPECT_EQ(PacketText(), AsString(p.bytes()));
  EXPECT_FALSE(TempLeft());
}

// The free space a rewrite needs is that of the new bytes from the first
// change on, not of the whole packet: on a small file system a deletion
// near the end goes through where a copy of the packet would not fit,
// and one near the start that does not fit is refused before anything is
// written, with the packet still loaded.
TEST_F(RewriteTest, ARewriteNeedsRoomForTheChangedTailOnly) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
  test::SmallFileSystem small(t.dir.File("small"), "96k");
  if (!small.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  const std::string dir = t.dir.File("small") + "/";
  Packet p;
  for (int i = 0; i < 20; ++i) p.Add(Text(std::string(3000, 'a' + i)));
  Packet near_end;
  for (int i = 0; i < 20; ++i) {
    if (i != 17) near_end.Add(Text(std::string(3000, 'a' + i)));
  }
  ASSERT_TRUE(fixture::WriteFile(dir + kFile, p.bytes()));  // 60 KB of 96
  t.app.pkt.dir = dir;
  ASSERT_TRUE(Scan(t.app, dir, kFile));
  Flag(3, kFlagDeleted);
  Rewrite(t.app, dir, kFile);
  EXPECT_EQ(t.dir.Read("small/" + std::string(kFile)), AsString(p.bytes()));
  EXPECT_FALSE(JournalLeft(dir));
  EXPECT_NE(t.Text(BottomRow(t.app.scr, 21))
                .find("Error: Not enough free space to rewrite TestNet "
                      "P1.NET ("),
            std::string::npos);
  EXPECT_TRUE(IsOpen(t.app, t.app.pkt.packet_fn));
  EXPECT_TRUE(IsOpen(t.app, t.app.pkt.index_fn));

  IndexRecord r;
  ASSERT_EQ(ReadIndex(t.app, 3, &r), 0);
  r.flags = 0;
  ASSERT_EQ(WriteIndex(t.app, 3, r), 0);
  Flag(18, kFlagDeleted);
  Rewrite(t.app, dir, kFile);
  EXPECT_EQ(t.dir.Read("small/" + std::string(kFile)),
            AsString(near_end.bytes()));
  EXPECT_FALSE(JournalLeft(dir));
}

// Long runs of items that stay as they are go over by a copy inside the
// kernel; where the file system refuses such copies, the program copies
// them itself. Either way the new packet is the same.
TEST_F(RewriteTest, KernelCopiesAndTheirRefusalMakeTheSamePacket) {
  Packet in, want;
  for (int i = 0; i < 600; ++i) {
    Item it = i % 200 == 7 ? Listed("listed", {300, 12, 45})
                           : Text(std::string(1500 + i, 'a' + i % 26));
    it.from_node = static_cast<uint16_t>(1 + i);
    in.Add(it);
    if (i == 3 || i == 400) continue;  // deleted below
    if (i % 200 == 7) it.To({12, 45, 300});
    want.Add(it);
  }
  for (bool refuse : {false, true}) {
    SCOPED_TRACE(refuse ? "refused" : "inside the kernel");
    test::TestApp a;
    Prepare(a);
    LoadInto(a, a.dir.path() + "/", in);
    for (int32_t n : {4, 401}) {
      IndexRecord r;
      ASSERT_EQ(ReadIndex(a.app, n, &r), 0);
      r.flags = kFlagDeleted;
      ASSERT_EQ(WriteIndex(a.app, n, r), 0);
    }
    a.files.RefuseKernelCopy(refuse);
    Rewrite(a.app, a.dir.path() + "/", kFile);
    EXPECT_TRUE(a.dir.Read(kFile) == AsString(want.bytes()));
    EXPECT_EQ(a.files.kernel_copies() > 0, !refuse);
  }
}

// A rewrite that stopped halfway through the packet leaves its journal;
// the next pre-scan completes it first and says so.
TEST_F(RewriteTest, TheNextPreScanCompletesAStoppedRewriteAndSaysSo) {
  Packet p, want;
  for (int i = 0; i < 20; ++i) {
    const Item item = Text(std::string(1000, static_cast<char>('a' + i)));
    p.Add(item);
    if (i != 2) want.Add(item);
  }
  Load(p);
  Flag(3, kFlagDeleted);
  t.files.StopWritingTo(kFile, 5000, false);
  Run();
  t.files.Clear();
  ASSERT_TRUE(t.dir.Exists("_P1.NET.VX2J"));
  ASSERT_TRUE(Scan(t.app, Dir(), kFile));
  EXPECT_EQ(t.app.pkt.journal, JournalFound::kCompleted);
  EXPECT_EQ(t.app.pkt.item_count, 19);
  EXPECT_EQ(t.Text(BottomRow(t.app.scr, 22), 6, 47),
            "An interrupted rewrite of P1.NET was completed.");
  EXPECT_TRUE(PacketText() == AsString(want.bytes()));
  EXPECT_FALSE(TempLeft());
}

// A rewrite killed at any moment: once the packet is opened again (its
// pre-scan completes an interrupted rewrite first) it is the old or the
// new one, whole, and no journal is left. A child process rewrites a big
// packet and is killed at a random moment, a hundred times over, with
// copies inside the kernel and with the file system refusing them.
TEST_F(RewriteTest, KilledAtAnyMomentTheNextOpeningHasTheOldOrTheNewPacket) {
  Packet p;
  for (int i = 0; i < 500; ++i) {
    Item it = Text(std::string(2000 + i % 97, static_cast<char>('a' + i % 26)));
    it.from_node = static_cast<uint16_t>(1 + i);
    p.Add(it);
  }
  const std::string old_bytes = AsString(p.bytes());
  const std::string path = Dir() + kFile;

  // Runs the whole load and rewrite in a child; kills it after `delay`
  // (never when negative). True when the child ran to its end.
  auto run_child = [&](std::chrono::microseconds delay) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (Scan(t.app, Dir(), kFile)) {
        IndexRecord r;
        ReadIndex(t.app, 1, &r);
        r.flags = kFlagDeleted;
        WriteIndex(t.app, 1, r);
        Rewrite(t.app, Dir(), kFile);
      }
      ::_exit(0);
    }
    if (delay.count() >= 0) {
      std::this_thread::sleep_for(delay);
      ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status);
  };

  int old_seen = 0, new_seen = 0, completed = 0;
  for (bool refuse : {false, true}) {
    SCOPED_TRACE(refuse ? "kernel copies refused" : "kernel copies");
    t.files.RefuseKernelCopy(refuse);
    ASSERT_TRUE(fixture::WriteFile(path, old_bytes));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(run_child(std::chrono::microseconds(-1)));
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    const std::string new_bytes = t.dir.Read(kFile);
    ASSERT_TRUE(new_bytes == old_bytes.substr(p.positions()[1] - 1));

    std::mt19937 random(20261231);
    std::uniform_int_distribution<int64_t> moment(0, whole.count() * 11 / 10);
    for (int round = 0; round < 50; ++round) {
      ASSERT_TRUE(fixture::WriteFile(path, old_bytes));
      run_child(std::chrono::microseconds(moment(random)));
      ASSERT_TRUE(Scan(t.app, Dir(), kFile)) << "round " << round;
      if (t.app.pkt.journal == JournalFound::kCompleted) ++completed;
      FClose(t.app, t.app.pkt.packet_fn);
      FClose(t.app, t.app.pkt.index_fn);
      const std::string now = t.dir.Read(kFile);
      const bool whole = now == old_bytes || now == new_bytes;
      ASSERT_TRUE(whole) << "round " << round << ": a packet of " << now.size()
                         << " bytes";
      EXPECT_FALSE(TempLeft()) << "round " << round;
      (now == old_bytes ? old_seen : new_seen)++;
    }
  }
  RecordProperty("old", old_seen);
  RecordProperty("new", new_seen);
  RecordProperty("completed", completed);
}

}  // namespace
}  // namespace vx2
