/*
 * Checks how a node list file is loaded, sorted, searched and fetched from again, against real
 * files in a test directory. Each fixture test writes a list of 68-byte records, and most then
 * load it with ReadNet and look at the entries in memory, the return value or the message rows on
 * screen. FindNode turns a node number into a 1-based index, and ReadNodeRecord takes that index
 * back to the file, which a test may have rewritten since the load. GoogleTest builds a new
 * fixture for each test, so no list, screen or clock setting carries over from one to the next.
 */
#include "netdata/node_database.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/fixtures.h"
#include "items/helpers.h"
#include "support/test_app.h"
#include "ui/exit.h"

namespace vx2 {
namespace {

using fixture::Bytes;

// An empty name gives "Node " and the number, so a test can tell from the name which record it
// got. The next hop is the number plus one, cast to 16 bits: node 65535 gets 0.
fixture::NodeRecord Node(uint16_t node, const std::string& name = "") {
  fixture::NodeRecord r;
  r.node = node;
  r.name = name.empty() ? "Node " + std::to_string(node) : name;
  r.next_hop = static_cast<uint16_t>(node + 1);
  r.hops = -2;
  return r;
}

Bytes Nodes(const std::vector<uint16_t>& numbers) {
  std::vector<fixture::NodeRecord> records;
  for (uint16_t n : numbers) records.push_back(Node(n));
  return fixture::NodeList(records);
}

// A browser screen, a packet of the network "Demo" and its node list
// directory.
struct NodeDb : ::testing::Test {
  NodeDb() {
    t.FullScreen();
    t.app.pkt.net_name = "Demo";
  }
  std::string Dir() const { return t.dir.path() + "/net/"; }
  void WriteNodes(const Bytes& bytes) { t.dir.Write("net/BBSDATA.NET", bytes); }
  // Collects the numbers in list order. The entries count from 1, so the loop runs up to and
  // including Count(), and slot 0 is left out.
  std::vector<uint16_t> Numbers() const {
    std::vector<uint16_t> out;
    for (int i = 1; i <= t.app.nodes.Count(); ++i) {
      out.push_back(t.app.nodes.entries[static_cast<size_t>(i)].node);
    }
    return out;
  }
  // Message row n of the screen: Line(1) is row 21 and Line(2) row 22, 69 cells from column 6.
  std::string Line(int n) const { return t.Text(20 + n, 6, 69); }
  // Fills with blanks to the 69 cells that Line reads, so a comparison also proves that nothing of
  // an earlier, longer message is left behind.
  static std::string Padded(std::string text) {
    text.resize(69, ' ');
    return text;
  }

  test::TestApp t;
};

// The length divided by 68 is rounded to nearest, a half going to the even number, and the load
// fails if that gives more than the complete records. 3 records + 34 bytes is 3.5, rounds to 4 and
// fails; 4 + 34 is 4.5, rounds to 4 and loads.
TEST_F(NodeDb, RecordCountRoundsTheFileLengthToTheEvenNeighbour) {
  struct Case {
    int records;
    int fragment;
    bool loads;
  } cases[] = {
      {3, 0, true},  {3, 20, true},  {3, 33, true},  {3, 34, false},
      {4, 34, true}, {3, 35, false}, {3, 40, false}, {4, 40, false},
      {0, 0, true},  {0, 34, true},  {0, 35, false}, {1, 34, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " records + " +
                 std::to_string(c.fragment));
    std::vector<uint16_t> numbers;
    for (int i = 1; i <= c.records; ++i) numbers.push_back(uint16_t(i * 10));
    Bytes bytes = Nodes(numbers);
    bytes.resize(bytes.size() + static_cast<size_t>(c.fragment), 0x41);
    WriteNodes(bytes);
    // A failed load leaves the previous list in place, so without this reset the list of an
    // earlier case would still count as loaded.
    t.app.nodes.Reset();
    EXPECT_EQ(ReadNet(t.app, Dir()), c.loads);
    if (c.loads) {
      EXPECT_EQ(t.app.nodes.Count(), c.records);
      // An empty file is read successfully, yet the list does not count as loaded.
      EXPECT_EQ(t.app.nodes.Loaded(), c.records > 0);
      EXPECT_EQ(Line(1), Padded("Reading Demo BBSDATA.NET"));
    } else {
      EXPECT_FALSE(t.app.nodes.Loaded());
      EXPECT_EQ(Line(1),
                Padded("Error: Demo BBSDATA.NET appears to be corrupt!"));
      EXPECT_EQ(Line(2), Padded("Press any key..."));
    }
  }
}

TEST(NodeRecordCountTest, TheListHoldsAtMost32767Nodes) {
  EXPECT_EQ(NodeRecordCount(68LL * 32767), 32767);
  EXPECT_EQ(NodeRecordCount(68LL * 32767 + 20), 32767);
  EXPECT_EQ(NodeRecordCount(68LL * 32768), kTooManyNodes);
  EXPECT_EQ(NodeRecordCount(68LL * 1000000), kTooManyNodes);
  // The fragment is judged before the limit: 40 bytes over round up to 32769, one more than the
  // complete records, so the result is corrupt and not too many.
  EXPECT_EQ(NodeRecordCount(68LL * 32768 + 40), kCorruptNodeFile);
}

// A node list of more nodes than the list can number is not called
// corrupt: the message says what is wrong.
TEST_F(NodeDb, TooManyNodesAreNamedAsSuch) {
  Bytes bytes(68 * 40000, 0);
  WriteNodes(bytes);
  EXPECT_FALSE(ReadNet(t.app, Dir()));
  EXPECT_EQ(Line(1),
            Padded("Error: Demo BBSDATA.NET has 40000 nodes (at most 32767)!"));
  EXPECT_EQ(Line(2), Padded("Press any key..."));
  EXPECT_FALSE(t.app.nodes.Loaded());
}

TEST_F(NodeDb, ACorruptOrMissingFileLeavesTheLoadedListAlone) {
  WriteNodes(Nodes({1, 2}));
  ASSERT_TRUE(ReadNet(t.app, Dir()));
  Bytes corrupt = Nodes({1, 2, 3});
  // 40 more bytes make 244, or 3.59 records, which rounds to 4 with only 3 complete.
  corrupt.resize(corrupt.size() + 40);
  WriteNodes(corrupt);
  EXPECT_FALSE(ReadNet(t.app, Dir()));
  EXPECT_EQ(Numbers(), (std::vector<uint16_t>{1, 2}));

  t.app.pkt.net_name = "";
  EXPECT_FALSE(ReadNet(t.app, t.dir.path() + "/nowhere/"));
  EXPECT_EQ(Line(1), Padded("Error: Unable to open BBSDATA.NET!"));
  EXPECT_EQ(Numbers(), (std::vector<uint16_t>{1, 2}));
  // The error ends with its pause, which the test clock runs through.
  EXPECT_FALSE(t.speaker.tones.empty());  // the bell's low tone
}

TEST_F(NodeDb, EntriesKeepNumberNameNextHopAndHops) {
  // 513 is 0x0201: with its bytes swapped it would read as 258.
  fixture::NodeRecord r = Node(513, "Quiet Harbour BBS   ");
  r.next_hop = 65534;
  r.hops = -3;
  WriteNodes(fixture::NodeList({r}));
  ASSERT_TRUE(ReadNet(t.app, Dir()));
  const NodeEntry& e = t.app.nodes.entries[1];
  EXPECT_EQ(e.node, 513);
  // The 40 name bytes as stored, terminator and padding included.
  EXPECT_EQ(std::string(e.name.data(), 20), "Quiet Harbour BBS   ");
  EXPECT_EQ(e.name[20], '\0');
  EXPECT_EQ(e.next_hop, 65534);
  EXPECT_EQ(e.hops, -3);
  EXPECT_EQ(t.app.nodes.dir, Dir());
}

TEST_F(NodeDb, NodeNumbersSortAndFindAsUnsignedValues) {
  // As signed 16-bit values 40000 and 65535 would be -25536 and -1 and sort before 5.
  WriteNodes(Nodes({40000, 30000, 65535, 5}));
  ASSERT_TRUE(ReadNet(t.app, Dir()));
  EXPECT_EQ(Numbers(), (std::vector<uint16_t>{5, 30000, 40000, 65535}));
  EXPECT_EQ(FindNode(t.app, 40000), 3);
  EXPECT_EQ(FindNode(t.app, 65535), 4);
  EXPECT_EQ(FindNode(t.app, 5), 1);
  EXPECT_EQ(FindNode(t.app, 30001), 0);
}

TEST_F(NodeDb, OnlyAFileOutOfOrderIsSorted) {
  WriteNodes(Nodes({9, 7, 5, 3, 1}));
  ASSERT_TRUE(ReadNet(t.app, Dir()));
  // The sorting message takes the place of the reading message on the same row, so row 1 tells
  // whether a sort ran.
  EXPECT_EQ(Line(1), Padded("Sorting Demo node number data"));
  EXPECT_EQ(Numbers(), (std::vector<uint16_t>{1, 3, 5, 7, 9}));

  // Equal neighbours count as in order, so the two 3s start no sort.
  WriteNodes(Nodes({1, 3, 3, 5, 7}));
  ASSERT_TRUE(ReadNet(t.app, Dir()));
  EXPECT_EQ(Line(1), Padded("Reading Demo BBSDATA.NET"));
  // In file order: the index is the record number.
  EXPECT_EQ(Numbers(), (std::vector<uint16_t>{1, 3, 3, 5, 7}));
}

// Node 3 at the end is what puts the file out of order; two equal numbers alone would stay as they
// are. Callers cannot rely on duplicates keeping their file order after a sort.
TEST_F(NodeDb, TheSortMovesEqualNumbersPastEachOther) {
  // Gap 1: "B" moves below "A" (not smaller), then "C" below both.
  WriteNodes(fixture::NodeList({Node(7, "A"), Node(7, "B"), Node(3, "C")}));
  ASSERT_TRUE(ReadNet(t.app, Dir()));
  std::string names;
  for (int i = 1; i <= 3; ++i) names += t.app.nodes.entries[i].name[0];
  EXPECT_EQ(names, "CBA");
}

TEST_F(NodeDb, FindNodeBisectsTheWholeIndexRange) {
  EXPECT_EQ(FindNode(t.app, 1), 0);  // not loaded
  WriteNodes(Nodes({0, 5, 7, 7, 7, 9}));
  ASSERT_TRUE(ReadNet(t.app, Dir()));
  EXPECT_EQ(FindNode(t.app, 0), 0);  // even with a record of node 0
  // 0..6: the middle 3 is one of the duplicates.
  EXPECT_EQ(FindNode(t.app, 7), 3);
  EXPECT_EQ(FindNode(t.app, 9), 6);
  EXPECT_EQ(FindNode(t.app, 5), 2);
  EXPECT_EQ(FindNode(t.app, 6), 0);
  EXPECT_EQ(FindNode(t.app, 10), 0);
  // Number 1 sits at index... none: entry 0 holds 0, so 1 is not found.
  EXPECT_EQ(FindNode(t.app, 1), 0);
}

TEST_F(NodeDb, ProgressReachesFullOnTheProgressRow) {
  for (int lines : {25, 43, 50}) {
    SCOPED_TRACE(lines);
    t.app.scr.lines = lines;
    WriteNodes(Nodes({1, 2, 3}));
    ASSERT_TRUE(ReadNet(t.app, Dir()));
    // The row is 9 plus half the lines beyond 25, rounded down: 43 lines give 9 + 9 = 18, 50 give
    // 9 + 12 = 21.
    const int row = lines == 25 ? 9 : lines == 43 ? 18 : 21;
    EXPECT_EQ(t.Text(row, 41, 30),
              std::string(25, static_cast<char>(219)) + " 100%");
  }
}

TEST_F(NodeDb, KeysTypedDuringTheLoadAreReadAndDropped) {
  t.clock.step_ms = 20;  // every record's poll looks at the keyboard
  t.keys.Type("xy");
  WriteNodes(Nodes({1, 2, 3, 4}));
  ASSERT_TRUE(ReadNet(t.app, Dir()));
  EXPECT_EQ(t.keys.Pending(), 0u);
  EXPECT_EQ(t.app.nodes.Count(), 4);

  // The clock still steps by 20, so the poll sees this key too; the exit is thrown out through
  // ReadNet.
  t.keys.Ext(0x00);  // Ctrl+Break
  EXPECT_THROW(ReadNet(t.app, Dir()), ProgramExit);
}

TEST_F(NodeDb, ABigListIsReadInLargeBlocks) {
  std::vector<uint16_t> numbers;
  for (int i = 1; i <= 5000; ++i) numbers.push_back(uint16_t(i));
  WriteNodes(Nodes(numbers));
  const int before = t.files.reads();
  ASSERT_TRUE(ReadNet(t.app, Dir()));
  EXPECT_EQ(t.app.nodes.Count(), 5000);
  // 5000 records are 340000 bytes, so at most 19 reads means nearly 18000 bytes a read on average,
  // far from one read per record.
  EXPECT_LT(t.files.reads() - before, 20);
}

TEST_F(NodeDb, NodeRecordDecodesEveryField) {
  // The numbers use the top bit of their fields, so a decoder that mixes up signed and unsigned
  // shows: 40001 must stay positive and the hops must come back as -1.
  fixture::NodeRecord r;
  r.node = 40001;
  r.phone = "206-555-0142";
  r.name = "Harbour Light  ";
  r.group = 200;
  r.speed = 33600;
  r.flags = 0x8421;
  r.next_hop = 65535;
  r.hops = -1;
  r.routing = 0xDEADBEEF;
  const Bytes bytes = r.Encode();
  ASSERT_EQ(bytes.size(), 68u);
  const NodeRecord d = NodeRecord::Decode(bytes.data());
  EXPECT_EQ(d.node, 40001);
  EXPECT_EQ(d.Phone(), "206-555-0142");
  // Name() drops the trailing blanks, while the name bytes of a NodeEntry keep them.
  EXPECT_EQ(d.Name(), "Harbour Light");
  EXPECT_EQ(d.group, 200);
  EXPECT_EQ(d.speed, 33600);
  EXPECT_EQ(d.flags, 0x8421);
  EXPECT_EQ(d.next_hop, 65535);
  EXPECT_EQ(d.hops, -1);
  EXPECT_EQ(d.routing, 0xDEADBEEFu);
}

TEST_F(NodeDb, RecordFetchReadsTheRecordAtTheIndex) {
  WriteNodes(Nodes({10, 20, 30}));
  ASSERT_TRUE(ReadNet(t.app, Dir()));
  NodeRecord r;
  // Starts as the opposite of the expected value, to prove that the call sets it.
  bool reloaded = true;
  ASSERT_TRUE(ReadNodeRecord(t.app, FindNode(t.app, 20), &r, &reloaded));
  EXPECT_FALSE(reloaded);
  EXPECT_EQ(r.node, 20);
  EXPECT_EQ(r.Name(), "Node 20");
  EXPECT_EQ(r.Phone(), "206-555-0100");
}

TEST_F(NodeDb, RecordFetchReloadsWhenTheRecordCountChanged) {
  WriteNodes(Nodes({10, 20, 30}));
  ASSERT_TRUE(ReadNet(t.app, Dir()));
  WriteNodes(Nodes({5, 10, 20, 30}));
  NodeRecord r;
  bool reloaded = false;
  // The count went from 3 to 4, so the old index 2 no longer belongs to node 20. The call reloads
  // the list and returns false with reloaded set, which tells the caller to look the node up
  // again; here it moves to index 3.
  EXPECT_FALSE(ReadNodeRecord(t.app, FindNode(t.app, 20), &r, &reloaded));
  EXPECT_TRUE(reloaded);
  EXPECT_EQ(Numbers(), (std::vector<uint16_t>{5, 10, 20, 30}));
  // Starting over finds the node at its new index.
  ASSERT_TRUE(ReadNodeRecord(t.app, FindNode(t.app, 20), &r, &reloaded));
  EXPECT_FALSE(reloaded);
  EXPECT_EQ(r.node, 20);
}

TEST_F(NodeDb, RecordFetchScansWhenOnlyTheOrderChanged) {
  WriteNodes(Nodes({10, 20, 30}));
  ASSERT_TRUE(ReadNet(t.app, Dir()));
  WriteNodes(Nodes({30, 10, 20}));
  NodeRecord r;
  bool reloaded = true;
  // The count is still 3, but the record at index 1 is now node 30. The fetch notices the wrong
  // number and finds node 10 in the second record.
  ASSERT_TRUE(ReadNodeRecord(t.app, FindNode(t.app, 10), &r, &reloaded));
  EXPECT_FALSE(reloaded);
  EXPECT_EQ(r.node, 10);
  EXPECT_EQ(r.Name(), "Node 10");
  EXPECT_EQ(Numbers(), (std::vector<uint16_t>{10, 20, 30}));  // no reload

  // A node the file no longer has gives an all-zero record.
  WriteNodes(Nodes({30, 40, 20}));
  // The return value is true even though the node is gone, so a caller has to look at the node
  // number in the record as well.
  ASSERT_TRUE(ReadNodeRecord(t.app, FindNode(t.app, 10), &r, &reloaded));
  EXPECT_EQ(r.node, 0);
  EXPECT_EQ(r.Name(), "");
}

TEST_F(NodeDb, RecordFetchReportsAMissingOrCorruptFile) {
  WriteNodes(Nodes({10, 20, 30}));
  ASSERT_TRUE(ReadNet(t.app, Dir()));
  NodeRecord r;
  bool reloaded = true;
  Bytes corrupt = Nodes({10, 20, 30});
  corrupt.resize(corrupt.size() + 50);
  WriteNodes(corrupt);
  EXPECT_FALSE(ReadNodeRecord(t.app, 1, &r, &reloaded));
  // False with reloaded also false means an error that was shown on screen, not a list to search
  // again.
  EXPECT_FALSE(reloaded);
  EXPECT_EQ(Line(1), Padded("Error: BBSDATA.NET appears to be corrupt!"));
  EXPECT_EQ(Line(2), Padded("Press any key..."));

  std::remove(t.dir.File("net/BBSDATA.NET").c_str());
  EXPECT_FALSE(ReadNodeRecord(t.app, 1, &r, &reloaded));
  EXPECT_EQ(Line(1), Padded("Error: Unable to open BBSDATA.NET!"));
  // Neither failure touches the list in memory.
  EXPECT_EQ(Numbers(), (std::vector<uint16_t>{10, 20, 30}));
}

}  // namespace
}  // namespace vx2
