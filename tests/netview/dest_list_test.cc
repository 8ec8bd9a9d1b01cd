/*
 * Runs ListDest against a packet written to disk and scanned back, with scripted keys in place of
 * a user. A test loads its data, queues the keys, and only then calls ListDest, which returns once
 * ESC has closed the view. Checks after the call read the cells left on the screen. What is
 * visible only during the call is caught in keys.before_key, which sees the screen as it stands
 * just before a key is delivered.
 */
#include "netview/dest_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/fixtures.h"
#include "netview/net_views_rig.h"
#include "platform/cell_screen.h"
#include "ui/screens.h"
#include "ui/scroll_list.h"

namespace vx2 {
namespace {

using test::kEscKey;
using test::kOwnNode;
using test::Node;

// Screen rows and columns count from 1, so list row n is at kFirstRow + n - 1.
constexpr int kFirstRow = 12;
constexpr int kLeft = 75, kRight = 77, kAltF = 33, kAltN = 49, kAltG = 34;
constexpr int kEnd = 79, kDown = 80;
constexpr char kEnter[] = "\r";
constexpr char kMark = static_cast<char>(254);

// A single node goes into to_node and leaves the item without a list. Any other count is stored as
// a list, so the number of nodes passed decides which form a test exercises.
fixture::Item To(std::vector<uint16_t> nodes, uint16_t from = 1) {
  fixture::Item i;
  i.main_type = 28;  // a type that may carry a list
  i.from_node = from;
  i.text = "text";
  if (nodes.size() == 1) {
    i.to_node = nodes[0];
  } else {
    i.To(std::move(nodes));
  }
  return i;
}

class DestListTest : public ::testing::Test, public test::NetViewsRig {
 protected:
  // Node 12 has a route through 9 with two hops. Node 13 names the same next hop, but its hop
  // count of 0 means no route. Node 99 is left out so that tests can use it as an unknown
  // destination.
  void Network() {
    Nodes({Node(1, "One", 0, 0), Node(kOwnNode, "Home", 0, 0),
           Node(12, "Far Away", 9, 2), Node(13, "Lost", 9, 0)});
  }
  uint8_t CursorAttr() const {
    return MakeAttr(ListFore(t.app, true), ListBack(t.app, true));
  }
  // The node number of list row n (from 1).
  std::string NodeAt(int n) const {
    return Stripped(t.Text(kFirstRow + n - 1, 6, 8));
  }
  // Eight columns hold a text such as "2 of 3" plus blanks, which is enough for one-digit item
  // numbers.
  std::string ItemShown() const { return Trimmed(t.Text(7, 32, 8)); }
};

TEST_F(DestListTest, LinesShowNameAndRouteFromTheNodeList) {
  Network();
  Load(fixture::Packet().Add(To({12, kOwnNode, 99, 13})));
  Keys({kEscKey});
  ListDest(t.app, 1);
  const int r = kFirstRow;
  EXPECT_EQ(t.Text(r, 6, 8), "    @12 ");
  // The 42 cells are one blank, the 8 letters of the name, 32 blanks of padding and a closing
  // blank.
  EXPECT_EQ(t.Text(r, 15, 42),
            " " + std::string("Far Away") + std::string(32, ' ') + " ");
  EXPECT_EQ(t.Text(r, 58, 8), "     @9 ");
  EXPECT_EQ(t.Text(r, 67, 7), "     2 ");
  // The cursor starts on the first row, so that row has the cursor bar colours and the rows below
  // show their own.
  EXPECT_EQ(t.At(r, 20).attr, CursorAttr());
  // The own node, in cyan.
  EXPECT_EQ(t.Text(r + 1, 6, 8), "     @7 ");
  EXPECT_EQ(t.Text(r + 1, 58, 8), " [Here] ");
  EXPECT_EQ(t.Text(r + 1, 67, 7), "   --- ");
  EXPECT_EQ(t.At(r + 1, 20).attr, test::kCyanOnBlue);
  // Not in the node list.
  EXPECT_EQ(Trimmed(t.Text(r + 2, 16, 40)), "<<< nonexistent >>>");
  EXPECT_EQ(t.Text(r + 2, 58, 8), "    --- ");
  EXPECT_EQ(t.Text(r + 2, 67, 7), "   --- ");
  EXPECT_EQ(t.At(r + 2, 20).attr, test::kWhiteOnBlue);
  // Known, but without a route.
  EXPECT_EQ(Trimmed(t.Text(r + 3, 16, 40)), "Lost");
  EXPECT_EQ(t.Text(r + 3, 58, 8), "    --- ");
  EXPECT_EQ(t.Text(r + 3, 67, 7), "   --- ");
  // The header: item 1 of 1, four nodes, type and network.
  EXPECT_EQ(t.Text(7, 32, 6), "1 of 1");
  // In "1 of 1" the numbers stand at columns 32 and 37 and the word "of" starts at 34, so the
  // numbers are cyan and the word yellow.
  EXPECT_EQ(t.At(7, 32).attr, test::kCyanOnBlue);
  EXPECT_EQ(t.At(7, 34).attr, test::kYellowOnBlue);
  EXPECT_EQ(t.At(7, 37).attr, test::kCyanOnBlue);
  EXPECT_EQ(t.Text(7, 66, 7), "4 Nodes");
  EXPECT_EQ(t.Text(8, 7, 10), "Type 28/0:");
  EXPECT_EQ(t.Text(8, 64, 9), "  TestNet");
  EXPECT_EQ(t.At(8, 66).attr, test::kYellowOnBlue);
  EXPECT_EQ(Line1(), "Use cursor pad keys to view destination list");
  EXPECT_EQ(Line2(), std::string(1, kMark) + " ENTER to view detail " + kMark +
                         " ESC to exit " + kMark);
}

TEST_F(DestListTest, AnItemWithoutAListGoesToOneNode) {
  Network();
  Load(fixture::Packet().Add(To({12})));
  Keys({kEscKey});
  ListDest(t.app, 1);
  // The count is right-aligned to column 72: "1 Node" starts at 67, "4 Nodes" at 66 and "40 Nodes"
  // at 65.
  EXPECT_EQ(t.Text(7, 67, 6), "1 Node");
  EXPECT_EQ(NodeAt(1), "@12");
  EXPECT_EQ(NodeAt(2), "");
}

TEST_F(DestListTest, WithoutNodeDataOnlyTheNumbersAreListed) {
  Load(fixture::Packet().Add(To({12, 13})));
  t.app.start.lomem = true;
  std::string screen;
  // ENTER brings up a message that waits for a key. The whole screen is copied just before "x" is
  // delivered, while the message is still up.
  t.keys.before_key = [&](const std::string& key) {
    if (key == "x") {
      for (int r = 1; r <= 25; ++r) screen += t.Text(r);
    }
  };
  Keys({kEnter, "x", kEscKey});
  ListDest(t.app, 1);
  EXPECT_EQ(t.Text(kFirstRow, 29, 31), "<<< Network Data Not Loaded >>>");
  EXPECT_EQ(t.At(kFirstRow, 29).attr, test::kYellowOnBlue);
  EXPECT_EQ(NodeAt(2), "@13");
  EXPECT_EQ(Trimmed(t.Text(kFirstRow + 1, 15, 59)), "");
  EXPECT_NE(screen.find("No node data is loaded"), std::string::npos);
  EXPECT_EQ(Line2(), "ESC to exit");
  EXPECT_EQ(t.keys.Pending(), 0u);
}

TEST_F(DestListTest, LeftAndRightStepThroughTheItemsAndWrap) {
  Network();
  Load(fixture::Packet().Add(To({12})).Add(To({13, 1})).Add(To({kOwnNode})));
  std::vector<std::string> shown;
  // Runs before each of the six keys, ESC included, so the first entry is the opening state and
  // the last is the result of "4". From item 2 the path is 3, 1, 2, 1, 3.
  t.keys.before_key = [&](const std::string&) {
    shown.push_back(ItemShown() + " " + NodeAt(1));
  };
  Keys({Ext(kRight), "6", Ext(kRight), Ext(kLeft), "4", kEscKey});
  ListDest(t.app, 2);
  EXPECT_EQ(shown, (std::vector<std::string>{"2 of 3 @13", "3 of 3 @7",
                                             "1 of 3 @12", "2 of 3 @13",
                                             "1 of 3 @12", "3 of 3 @7"}));
  EXPECT_EQ(t.app.pkt.current, 1);  // STICKY_LIST off: unchanged
}

TEST_F(DestListTest, OneItemRefusesStepping) {
  Network();
  Load(fixture::Packet().Add(To({12, 13})));
  Keys({Ext(kRight), Ext(kLeft), Ext(kAltG), "z", kEscKey});
  ListDest(t.app, 1);
  // One low tone for each refused key; ESC adds none.
  EXPECT_EQ(LowTones(), 4);
}

TEST_F(DestListTest, ItemZeroIsItemOneAndStickyListKeepsTheLastItem) {
  Network();
  Load(fixture::Packet().Add(To({12})).Add(To({13})));
  // Set after Load, which resets it to 1. If 0 meant the current item, Left would end on item 1;
  // starting from item 1 it wraps to item 2.
  t.app.pkt.current = 2;
  t.app.set.sticky_list = true;
  Keys({Ext(kEnd), Ext(kLeft), kEscKey});  // End on one entry: refused
  ListDest(t.app, 0);
  EXPECT_EQ(ItemShown(), "2 of 2");
  EXPECT_EQ(t.app.pkt.current, 2);
  EXPECT_EQ(LowTones(), 1);
}

TEST_F(DestListTest, EnterShowsTheDestinationAndStepsThroughTheList) {
  Network();
  Load(fixture::Packet().Add(To({12, 13})));
  std::vector<std::string> detail;
  // The first two records, taken before Down and ENTER, still show the list. The detail view
  // therefore starts at index 2.
  t.keys.before_key = [&](const std::string& key) {
    if (key != "x")
      detail.push_back(Stripped(t.Text(7, 44, 26)) + " " +
                       Stripped(t.Text(8, 23, 6)));
  };
  Keys({Ext(kDown), kEnter, "6", kEscKey, "x", kEscKey});
  ListDest(t.app, 1);
  // Down put the cursor on the second destination; Right in the detail
  // wraps to the first.
  ASSERT_GE(detail.size(), 3u);
  EXPECT_EQ(detail[2], "#1 [2 of 2] @13");
  EXPECT_EQ(detail[3], "#1 [1 of 2] @12");
}

TEST_F(DestListTest, AltFShowsTheOriginAndStickyListFollowsIt) {
  Network();
  Load(fixture::Packet().Add(To({12}, 1)).Add(To({13}, 12)));
  t.app.set.sticky_list = true;
  // Alt+F on item 1: origin node 1; Right steps to item 2's origin.
  Keys({Ext(kAltF), Ext(kRight), kEscKey, kEscKey});
  ListDest(t.app, 1);
  // The first ESC closes the origin view and the second the list. In between, the list is back on
  // item 2 and shows its destination 13, not its origin 12.
  EXPECT_EQ(t.app.pkt.current, 2);
  EXPECT_EQ(ItemShown(), "2 of 2");
  EXPECT_EQ(NodeAt(1), "@13");
}

TEST_F(DestListTest, AltNOpensTheNodeListAndComesBack) {
  Network();
  Load(fixture::Packet().Add(To({12})));
  bool list_seen = false;
  t.keys.before_key = [&](const std::string&) {
    // Once true it stays true, because the node list's heading is gone again by the later keys.
    list_seen = list_seen || t.Text(3, 25, 9) == "- TestNet";
  };
  Keys({Ext(kAltN), kEscKey, kEscKey});
  ListDest(t.app, 1);
  EXPECT_TRUE(list_seen);
  EXPECT_EQ(ItemShown(), "1 of 1");
  EXPECT_EQ(t.keys.Pending(), 0u);
}

// A page of 6 lines on 25 rows, 24 on 43 and 31 on 50.
TEST(DestListPageTest, ThePageHeightOfEachScreen) {
  for (const auto& [lines, page] :
       {std::pair{25, 6}, std::pair{43, 24}, std::pair{50, 31}}) {
    SCOPED_TRACE(lines);
    test::NetViewsRig r;
    r.Nodes({Node(1, "One", 0, 0)});
    std::vector<uint16_t> dests;
    // Forty destinations overfill even the 31-line page. Row n holds node 200 + n, so a 6-line
    // page ends with @206.
    for (uint16_t n = 201; n <= 240; ++n) dests.push_back(n);
    r.Load(fixture::Packet().Add(To(dests)));
    SetMode(r.t.app, lines);
    // The rig painted its full screen before the mode changed, so it is painted again at the new
    // height.
    r.t.FullScreen();
    r.Keys({kEscKey});
    ListDest(r.t.app, 1);
    auto node_at = [&](int n) {
      return r.Stripped(r.t.Text(kFirstRow + n - 1, 6, 8));
    };
    EXPECT_EQ(node_at(1), "@201");
    EXPECT_EQ(node_at(page), "@" + std::to_string(200 + page));
    EXPECT_EQ(node_at(page + 1).find('@'), std::string::npos);
    EXPECT_EQ(r.t.Text(7, 65, 8), "40 Nodes");
  }
}

}  // namespace
}  // namespace vx2
