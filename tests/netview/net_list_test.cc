#include "netview/net_list.h"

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

constexpr int kFirstRow = 9;
constexpr int kRight = 77, kEnd = 79, kDown = 80;
constexpr char kEnter[] = "\r";

class NetListTest : public ::testing::Test, public test::NetViewsRig {
 protected:
  uint8_t CursorAttr() const {
    return MakeAttr(ListFore(t.app, true), ListBack(t.app, true));
  }
};

struct LineCase {
  fixture::NodeRecord node;
  const char* number;    // columns 6..13
  const char* name;      // columns 15..56
  const char* next_hop;  // columns 58..65
  const char* hops;      // columns 67..73
  uint8_t attr;
};

TEST_F(NetListTest, LinesFieldByField) {
  const LineCase cases[] = {
      {Node(12, "Far Away", 9, 2), "    @12 ", "Far Away", "     @9 ",
       "     2 ", test::kWhiteOnBlue},
      {Node(kOwnNode, "Home", 0, 0), "     @7 ", "Home", " [Here] ", "   --- ",
       test::kCyanOnBlue},
      // No route: hop count 0, above 9999, or negative.
      {Node(13, "No Route", 9, 0), "    @13 ", "No Route", "    --- ",
       "   --- ", test::kWhiteOnBlue},
      {Node(14, "Too Far", 9, 10000), "    @14 ", "Too Far", "    --- ",
       "   --- ", test::kWhiteOnBlue},
      {Node(15, "Wrapped", 9, -1), "    @15 ", "Wrapped", "    --- ", "   --- ",
       test::kWhiteOnBlue},
      // Blanks at both ends of the name go; node numbers are unsigned.
      {Node(40000, "  Spaced  ", 9, 9999), " @40000 ", "Spaced", "     @9 ",
       "  9999 ", test::kWhiteOnBlue},
      {Node(9999, "Nine", 65535, 3), "  @9999 ", "Nine", " @65535 ", "     3 ",
       test::kWhiteOnBlue},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.node.node);
    Nodes({c.node});
    ListNetLine(t.app, 1, 1, kFirstRow, 0);
    std::string name = std::string(" ") + c.name;
    name.resize(41, ' ');
    EXPECT_EQ(t.Text(kFirstRow, 6, 8), c.number);
    EXPECT_EQ(t.Text(kFirstRow, 15, 42), name + " ");
    EXPECT_EQ(t.Text(kFirstRow, 58, 8), c.next_hop);
    EXPECT_EQ(t.Text(kFirstRow, 67, 7), c.hops);
    for (int col : {6, 20, 60, 72}) {
      EXPECT_EQ(t.At(kFirstRow, col).attr, c.attr) << "column " << col;
    }
    // The cursor line is in the cursor bar colours, the own node too.
    ListNetLine(t.app, 1, 1, kFirstRow, kFirstRow);
    EXPECT_EQ(t.At(kFirstRow, 20).attr, CursorAttr());
  }
}

TEST_F(NetListTest, NothingIsDrawnOutsideTheList) {
  Nodes({Node(1, "One")});
  const std::string before = t.Text(kFirstRow);
  ListNetLine(t.app, 0, 1, kFirstRow, 0);
  ListNetLine(t.app, 2, 1, kFirstRow, 0);
  EXPECT_EQ(t.Text(kFirstRow), before);
}

TEST_F(NetListTest, ASingleNodeOpensItsDetailWithoutStepping) {
  Nodes({Node(3, "Only One")});
  // ENTER, then Right in the detail is refused; ESC leaves each view.
  Keys({kEnter, Ext(kRight), kEscKey, kEscKey});
  ListNet(t.app);
  EXPECT_EQ(t.keys.Pending(), 0u);
  EXPECT_EQ(LowTones(), 1);
  // The list came back after the detail.
  EXPECT_EQ(t.Text(3, 25, 9), "- TestNet");
  EXPECT_EQ(t.At(3, 25).attr, test::kYellowOnBlue);
  EXPECT_EQ(t.Text(3, 67, 6), "1 Node");
  EXPECT_EQ(t.Text(kFirstRow, 6, 8), "     @3 ");
  EXPECT_EQ(t.At(kFirstRow, 20).attr, CursorAttr());
  EXPECT_FALSE(t.app.scr.main_on_display);
}

TEST_F(NetListTest, CursorKeysGoThroughTheListComponent) {
  std::vector<fixture::NodeRecord> nodes;
  for (uint16_t n = 101; n <= 120; ++n) {
    nodes.push_back(Node(n, "Node " + std::to_string(n)));
  }
  Nodes(nodes);
  std::string detail_title;
  t.keys.before_key = [&](const std::string& key) {
    if (key == kEscKey && detail_title.empty()) {
      detail_title = t.Text(7, 44, 26);
    }
  };
  // End: the page ends with node 20 and the cursor sits on it; Down at
  // the last entry is refused; ENTER opens node 120 as entry 20 of 20.
  Keys({Ext(kEnd), Ext(kDown), kEnter, kEscKey, "z", kEscKey});
  ListNet(t.app);
  EXPECT_EQ(t.Text(3, 65, 8), "20 Nodes");
  const int last_row = kFirstRow + 13;
  EXPECT_EQ(t.Text(last_row, 6, 8), "   @120 ");
  EXPECT_EQ(t.At(last_row, 20).attr, CursorAttr());
  EXPECT_EQ(t.Text(kFirstRow, 6, 8), "   @107 ");
  EXPECT_EQ(t.At(kFirstRow, 20).attr, test::kWhiteOnBlue);
  EXPECT_EQ(Trimmed(detail_title), std::string(13, ' ') + "Node 20 of 20");
  EXPECT_EQ(LowTones(), 2);  // Down at the end, and "z"
  EXPECT_EQ(t.keys.Pending(), 0u);
}

TEST_F(NetListTest, NoNodesShowsThePopUp) {
  std::string screen;
  t.keys.before_key = [&](const std::string&) {
    for (int r = 1; r <= 25; ++r) screen += t.Text(r);
  };
  Keys({"x"});  // ends the pop-up's pause
  ListNet(t.app);
  EXPECT_NE(screen.find("No node data is loaded"), std::string::npos);
  EXPECT_EQ(t.keys.Pending(), 0u);
}

// A page of 14 lines on 25 rows, 32 on 43 and 39 on 50, with the position
// bar for a longer list.
TEST(NetListPageTest, ThePageHeightOfEachScreen) {
  for (const auto& [lines, page] :
       {std::pair{25, 14}, std::pair{43, 32}, std::pair{50, 39}}) {
    SCOPED_TRACE(lines);
    test::NetViewsRig r;
    std::vector<fixture::NodeRecord> nodes;
    for (uint16_t n = 101; n <= 145; ++n) nodes.push_back(Node(n, "N"));
    r.Nodes(nodes);
    SetMode(r.t.app, lines);
    r.t.FullScreen();
    r.Keys({kEscKey});
    ListNet(r.t.app);
    EXPECT_EQ(r.t.Text(kFirstRow, 6, 8), "   @101 ");
    EXPECT_EQ(r.t.Text(kFirstRow + page - 1, 6, 8),
              "   @" + std::to_string(100 + page) + " ");
    EXPECT_EQ(r.t.Text(kFirstRow + page, 6, 8).find('@'), std::string::npos);
    EXPECT_NE(r.t.At(kFirstRow, 74).ch, ' ');  // the position bar
  }
}

TEST_F(NetListTest, F1ShowsTheHelpAndTheListComesBack) {
  Nodes({Node(3, "Three")});
  bool help_seen = false;
  t.keys.before_key = [&](const std::string& key) {
    if (key != kEscKey || help_seen) return;
    for (int r = 1; r <= 25; ++r) {
      help_seen =
          help_seen || t.Text(r).find("Network node list") != std::string::npos;
    }
  };
  Keys({Ext(59), kEscKey, kEscKey});
  ListNet(t.app);
  EXPECT_TRUE(help_seen);
  EXPECT_EQ(t.Text(kFirstRow, 6, 8), "     @3 ");
  EXPECT_EQ(t.keys.Pending(), 0u);
}

}  // namespace
}  // namespace vx2
