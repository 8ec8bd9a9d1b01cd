#include "netview/node_detail.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/fixtures.h"
#include "netview/net_views_rig.h"
#include "rescomp/bin_format.h"
#include "ui/menu_blocks.h"
#include "ui/resource_file.h"
#include "ui/screens.h"

namespace vx2 {
namespace {

using fixture::Region;
using test::kEscKey;
using test::kFlagMark;
using test::kOwnNode;
using test::Node;

constexpr int kTitleRow = 7;  // on 25 rows
constexpr int kAltH = 35, kRight = 77, kLeft = 75, kEnd = 79;
constexpr char kCtrlF[] = "\x06";

class NodeDetailTest : public ::testing::Test, public test::NetViewsRig {
 protected:
  int Row(int offset) const { return kTitleRow + offset; }
  std::string At(int offset, int col, int width) const {
    return Trimmed(t.Text(Row(offset), col, width));
  }
  void Regions() {
    t.dir.Write("REGIONS.DAT",
                fixture::RegionFile({{"Seattle, WA", {"206"}},
                                     {"Portland, OR", {"503", "971"}},
                                     {"Boise, ID", {"208"}}}));
  }
  void ExtRegions() {
    std::filesystem::create_directory(t.dir.File("REGIONS"));
    t.dir.Write("REGIONS/" + fixture::ExtRegionFileName("206"),
                fixture::RegionFile(
                    {{"Downtown Seattle", {"555"}}, {"Bellevue", {"556"}}}));
  }
};

struct RegionCase {
  bool ext_on;
  bool ext_file;
  const char* phone;
  const char* region;
};

TEST_F(NodeDetailTest, RegionComesFromTheExtendedFileThenRegionsDat) {
  const RegionCase cases[] = {
      {true, true, "206-555-1212", "Downtown Seattle"},
      {false, true, "206-555-1212", "Seattle, WA"},   // extended regions off
      {true, true, "206-999-1212", "Seattle, WA"},    // exchange not there
      {true, false, "206-555-1212", "Seattle, WA"},   // no REGIONS.206
      {true, true, "503-555-0000", "Portland, OR"},   // no REGIONS.503
      {false, true, "971-555-0000", "Portland, OR"},  // second code of a name
      {true, true, "2065551212", "Seattle, WA"},      // not area-exchange-rest
      {true, true, "-555-1212", "[Unknown Region]"},  // empty area code
      // Not in the file, though region names precede its end.
      {false, true, "808-555-0000", "[Unknown Region]"},
  };
  Regions();
  for (const RegionCase& c : cases) {
    SCOPED_TRACE(c.phone);
    if (c.ext_file) ExtRegions();
    t.app.set.use_ext_regions = c.ext_on;
    EXPECT_EQ(NodeRegion(t.app, c.phone), c.region);
    std::filesystem::remove_all(t.dir.File("REGIONS"));
  }
}

TEST_F(NodeDetailTest, RegionLinesAreCleanedBeforeTheyAreCompared) {
  // Blanks and tabs around the lines; a name line that looks almost like
  // a number (two dots) is a name.
  t.dir.Write("REGIONS.DAT", "  Tacoma, WA \r\n\t253  \r\n1.2.3\r\n360\r\n");
  EXPECT_EQ(FindRegion(t.app, "253"), "Tacoma, WA");
  EXPECT_EQ(FindRegion(t.app, "360"), "1.2.3");
  EXPECT_EQ(FindRegion(t.app, "206"), "");
  std::filesystem::remove(t.dir.File("REGIONS.DAT"));
  EXPECT_EQ(FindRegion(t.app, "253"), "");
  EXPECT_EQ(NodeRegion(t.app, "253-555-1212"), "[Unknown Region]");
}

TEST_F(NodeDetailTest, AnAreaCodeThatIsNoFileExtensionOpensNoFile) {
  // A phone field is data from the node list: it never leads the lookup
  // into another directory.
  std::filesystem::create_directories(t.dir.File("REGIONS/REGIONS.2"));
  t.dir.Write("REGIONS/REGIONS.2/6",
              fixture::RegionFile({{"Elsewhere", {"555"}}}));
  EXPECT_EQ(FindExtRegion(t.app, "2/6", "555"), "");
  ExtRegions();
  EXPECT_EQ(FindExtRegion(t.app, "206", "555"), "Downtown Seattle");
  EXPECT_EQ(FindExtRegion(t.app, "206", "1"), "");
}

// In an extended region file only numbers of up to three digits are
// exchanges: a longer number is a region name.
TEST_F(NodeDetailTest, ExchangesHaveAtMostThreeDigits) {
  std::filesystem::create_directory(t.dir.File("REGIONS"));
  t.dir.Write("REGIONS/" + fixture::ExtRegionFileName("206"),
              "Old Town\r\n5555\r\n555\r\n");
  EXPECT_EQ(FindExtRegion(t.app, "206", "555"), "5555");
  EXPECT_EQ(FindExtRegion(t.app, "206", "5555"), "");
  // REGIONS.DAT takes area codes of any length.
  t.dir.Write("REGIONS.DAT", "Far Off\r\n5555\r\n");
  EXPECT_EQ(FindRegion(t.app, "5555"), "Far Off");
}

TEST_F(NodeDetailTest, ShowsTheFieldsOfTheRecord) {
  Regions();
  fixture::NodeRecord far = Node(12, "Far Away BBS", 9, 4);
  far.phone = "206-555-1212";
  far.group = 3;
  far.speed = 28800;
  Nodes({Node(1, "One"), Node(9, "Hub"), far});
  Load(fixture::Packet().Add(fixture::Item{}));
  Keys({kEscKey});
  ShowNode(t.app, 12, 1, true, 0, false);
  EXPECT_EQ(At(0, 19, 16), "TestNet");
  EXPECT_EQ(t.Text(Row(0), 44, 26), std::string(14, ' ') + "Item #1 of 1");
  EXPECT_EQ(At(1, 23, 6), "@12");
  EXPECT_EQ(At(1, 38, 3), "3");
  EXPECT_EQ(At(1, 50, 5), "4");
  EXPECT_EQ(At(1, 64, 6), "@9");
  EXPECT_EQ(At(3, 22, 40), "Far Away BBS");
  EXPECT_EQ(t.At(Row(3), 22).attr, test::kWhiteOnBlue);
  EXPECT_EQ(At(4, 22, 12), "206-555-1212");
  EXPECT_EQ(At(5, 22, 48), "Seattle, WA");
  EXPECT_EQ(At(7, 16, 5), "28800");
  // Hop count 4 and no stepping: the next-hop hint, the flags on line 2.
  EXPECT_EQ(Line1(), "Press ALT+H for next hop data, or ESC to exit");
  EXPECT_EQ(Line2(), "CTRL+F to toggle old/new [HOPR37] flags");
  EXPECT_EQ(t.keys.Pending(), 0u);
}

TEST_F(NodeDetailTest, OwnNodeAndNonexistentNode) {
  Nodes({Node(1, "One"), Node(kOwnNode, "Home", 0, 0), Node(20, "Twenty")});
  Keys({kEscKey});
  ShowNode(t.app, kOwnNode, 0, true, 0, false);
  EXPECT_EQ(t.Text(Row(1), 50, 5), "     ");  // no hop count
  EXPECT_EQ(At(1, 64, 6), "[Here]");
  EXPECT_EQ(t.At(Row(1), 64).attr, test::kCyanOnBlue);
  EXPECT_EQ(t.At(Row(3), 22).attr, test::kCyanOnBlue);
  EXPECT_EQ(t.Text(Row(0), 44, 26), std::string(26, ' '));  // item 0

  // In range but not in the list: the number and nothing else.
  Keys({kEscKey});
  ShowNode(t.app, 12, 0, true, 0, false);
  EXPECT_EQ(At(1, 23, 6), "@12");
  EXPECT_EQ(At(3, 22, 40), "<<< nonexistent >>>");
  EXPECT_EQ(At(4, 22, 12), "");
  EXPECT_EQ(At(5, 22, 48), "");
  EXPECT_EQ(At(1, 64, 6), "");
  EXPECT_EQ(Line1().rfind("CTRL+F to toggle", 0), 0u);
  // Its hop count counts as 0: no next hop to follow.
  Keys({Ext(kAltH), kEscKey});
  ShowNode(t.app, 12, 0, true, 0, false);
  EXPECT_EQ(LowTones(), 1);
}

TEST_F(NodeDetailTest, ANodeOutsideTheListsRangeOpensNothing) {
  Nodes({Node(5, "Five"), Node(20, "Twenty")});
  for (uint32_t node : {0u, 4u, 21u}) {
    SCOPED_TRACE(node);
    t.keys = test::ScriptedKeys();
    Keys({kEscKey});
    const std::string before = t.Text(Row(3));
    ShowNode(t.app, node, 0, true, 0, false);
    EXPECT_EQ(t.keys.Pending(), 1u);
    EXPECT_EQ(t.Text(Row(3)), before);
  }
}

struct FlagPlace {
  uint16_t bit;
  int row;  // offset from the title row
  int col;
};

constexpr FlagPlace kNewPlaces[] = {
    {16384, 7, 27}, {128, 7, 43},   {4, 7, 59},    {2048, 8, 11}, {512, 8, 27},
    {2, 8, 43},     {32, 8, 59},    {4096, 9, 11}, {256, 9, 27},  {16, 9, 43},
    {8, 9, 59},     {8192, 10, 11}, {64, 10, 27},  {1, 10, 43},
};
constexpr FlagPlace kOldPlaces[] = {
    {2048, 7, 27}, {1, 7, 43},   {1024, 7, 59}, {512, 8, 11},  {8192, 8, 27},
    {2, 8, 43},    {32, 8, 59},  {256, 9, 11},  {4096, 9, 27}, {4, 9, 43},
    {64, 9, 59},   {16, 10, 11}, {128, 10, 27}, {8, 10, 43},   {16384, 10, 59},
};

TEST_F(NodeDetailTest, EachFlagBitHasItsPlaceInBothReadings) {
  for (bool new_flags : {true, false}) {
    const auto* places = new_flags ? kNewPlaces : kOldPlaces;
    const size_t n = new_flags ? std::size(kNewPlaces) : std::size(kOldPlaces);
    for (size_t i = 0; i < n; ++i) {
      SCOPED_TRACE(::testing::Message()
                   << (new_flags ? "new " : "old ") << places[i].bit);
      fixture::NodeRecord r = Node(3, "Flagged");
      r.flags = places[i].bit;
      Nodes({r});
      t.app.set.use_new_flags = new_flags;
      Keys({kEscKey});
      ShowNode(t.app, 3, 0, true, 0, false);
      for (size_t j = 0; j < n; ++j) {
        const Cell c = t.At(Row(places[j].row), places[j].col);
        EXPECT_EQ(c.ch, static_cast<uint8_t>(j == i ? kFlagMark : ' '))
            << "place of bit " << places[j].bit;
        EXPECT_EQ(c.attr, test::kCyanOnBlue);
      }
    }
  }
}

TEST_F(NodeDetailTest, CoordinatorFlagsShowGroupAndAreaCode) {
  fixture::NodeRecord r = Node(3, "Coordinator");
  r.group = 42;
  r.phone = "208-555-0100";
  r.flags = 4096 | 8192;  // group and area coordinator in the new reading
  Nodes({r});
  t.app.set.use_new_flags = true;
  Keys({kEscKey});
  ShowNode(t.app, 3, 0, true, 0, false);
  EXPECT_EQ(t.Text(Row(9), 17, 5), "(42) ");
  EXPECT_EQ(t.Text(Row(10), 17, 5), "(208)");
  // The old reading has other bits there: 256 and 16.
  t.app.set.use_new_flags = false;
  Keys({kEscKey});
  ShowNode(t.app, 3, 0, true, 0, false);
  EXPECT_EQ(t.Text(Row(9), 17, 5), "     ");
  EXPECT_EQ(t.Text(Row(10), 17, 5), "     ");
}

TEST_F(NodeDetailTest, CtrlFSwitchesTheReadingForTheRestOfTheRun) {
  fixture::NodeRecord r = Node(3, "Flagged");
  r.flags = 1;  // old reading: row 7, column 43; new: row 10, column 43
  Nodes({r});
  t.app.set.use_new_flags = false;
  Keys({kCtrlF, kEscKey});
  ShowNode(t.app, 3, 0, true, 0, false);
  EXPECT_TRUE(t.app.set.use_new_flags);
  EXPECT_EQ(t.At(Row(10), 43).ch, static_cast<uint8_t>(kFlagMark));
  EXPECT_EQ(t.At(Row(7), 43).ch, ' ');
  EXPECT_EQ(LowTones(), 0);
}

TEST_F(NodeDetailTest, AChangedNodeFileIsLoadedAgainBeforeTheNodeIsShown) {
  Nodes({Node(1, "One"), Node(12, "Old Name")});
  WriteNodes({Node(1, "One"), Node(5, "Five"), Node(12, "New Name")});
  // The load looks at the keyboard between records: the key comes later.
  t.keys.KeyAfter(50, kEscKey);
  ShowNode(t.app, 12, 0, true, 0, false);
  EXPECT_EQ(t.app.nodes.Count(), 3);
  EXPECT_EQ(At(3, 22, 40), "New Name");
  EXPECT_EQ(t.keys.Pending(), 0u);
}

TEST_F(NodeDetailTest, AFailedFetchAbandonsTheView) {
  Nodes({Node(1, "One"), Node(12, "Twelve")});
  std::filesystem::remove(t.dir.File("BBSDATA.NET"));
  Keys({"x", kEscKey});  // the error's pause takes the first key
  ShowNode(t.app, 12, 0, true, 0, false);
  EXPECT_EQ(t.keys.Pending(), 1u);
  EXPECT_NE(t.Text(21).find("Unable to open BBSDATA.NET!"), std::string::npos);
}

TEST_F(NodeDetailTest, ItemModeStepsThroughTheOriginsAndWraps) {
  Nodes({Node(1, "One"), Node(5, "Five"), Node(12, "Twelve")});
  fixture::Packet p;
  for (uint16_t from : {1, 5, 12}) {
    fixture::Item i;
    i.from_node = from;
    i.text = "x";
    p.Add(i);
  }
  Load(p);
  t.app.set.sticky_list = true;
  Keys({Ext(kRight), kEscKey});
  ShowNode(t.app, 12, 3, true, 0, true);
  EXPECT_EQ(At(1, 23, 6), "@1");
  EXPECT_EQ(Trimmed(t.Text(Row(0), 44, 26)),
            std::string(14, ' ') + "Item #1 of 3");
  EXPECT_EQ(Line1(),
            "Use LEFT/RIGHT arrows to view origin of previous/next item");
  EXPECT_EQ(t.app.pkt.current, 1);  // sticky: the item the view ended on
}

TEST_F(NodeDetailTest, NodeListModeStepsThroughTheList) {
  Nodes({Node(1, "One"), Node(5, "Five"), Node(12, "Twelve")});
  Keys({Ext(kLeft), kEscKey});
  ShowNode(t.app, 1, 0, false, -1, true);
  EXPECT_EQ(At(1, 23, 6), "@12");
  EXPECT_EQ(t.Text(Row(0), 44, 26), std::string(15, ' ') + "Node 3 of 3");
  EXPECT_EQ(Line1(), "Use LEFT/RIGHT arrows to view previous/next node");
  Keys({"7", kEscKey});
  ShowNode(t.app, 12, 0, false, -3, true);
  EXPECT_EQ(At(1, 23, 6), "@1");
  // Without stepping the arrows are refused.
  Keys({Ext(kEnd), "6", kEscKey});
  ShowNode(t.app, 5, 0, false, -2, false);
  EXPECT_EQ(At(1, 23, 6), "@5");
  EXPECT_EQ(t.Text(Row(0), 44, 26), std::string(15, ' ') + "Node 2 of 3");
  EXPECT_EQ(LowTones(), 2);
}

// The hops field shows a count of 0 to 9999 as it is, anything else as
// "---" (a hop count of 0 is no route in the lists, but a count here).
TEST_F(NodeDetailTest, TheHopCountShownAsItIs) {
  const struct {
    int16_t hops;
    const char* shown;
  } cases[] = {{0, "0"}, {1, "1"}, {9999, "9999"}, {10000, "---"}, {-1, "---"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hops);
    Nodes({Node(1, "One"), Node(12, "Twelve", 1, c.hops)});
    Keys({kEscKey});
    ShowNode(t.app, 12, 0, false, 0, false);
    EXPECT_EQ(At(1, 50, 5), c.shown);
  }
}

// Opened from the node list the title counts the node in the list; opened
// by its number (the next hop, position 0), the first entry of that number.
TEST_F(NodeDetailTest, NodeNOfNCountsTheList) {
  Nodes({Node(1, "One"), Node(5, "Five"), Node(5, "Five again"),
         Node(12, "Twelve")});
  const struct {
    uint32_t node;
    int position;
    const char* title;
  } cases[] = {
      {12, -4, "Node 4 of 4"},
      {5, -3, "Node 3 of 4"},  // the position names the entry
      {5, 0, "Node 2 of 4"},   // the first entry of the number
      {12, 0, "Node 4 of 4"},
      {1, 0, "Node 1 of 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.node << " at " << c.position);
    Keys({kEscKey});
    ShowNode(t.app, c.node, 0, false, c.position, false);
    EXPECT_EQ(Stripped(t.Text(Row(0), 44, 26)), c.title);
  }
}

TEST_F(NodeDetailTest, AltHFollowsTheRouteWithoutAHintForOneHop) {
  Nodes({Node(1, "One", 0, 0), Node(5, "Five", 1, 1)});
  Keys({Ext(kAltH), kEscKey, kEscKey});
  ShowNode(t.app, 5, 0, true, 0, false);
  EXPECT_EQ(t.keys.Pending(), 0u);  // the nested view took an ESC
  EXPECT_EQ(LowTones(), 0);
  EXPECT_EQ(At(1, 23, 6), "@5");  // the outer view painted again
  EXPECT_EQ(Line1().rfind("CTRL+F to toggle", 0), 0u);
}

TEST_F(NodeDetailTest, EscLeavesWhenTheResourceFileHasNoMenus) {
  Nodes({Node(3, "Three")});
  t.app.gui.entries.resize(1);  // an index without a single block
  t.app.set.use_pull_down = true;
  Keys({kEscKey});
  ShowNode(t.app, 3, 0, true, 0, false);
  EXPECT_EQ(t.keys.Pending(), 0u);
  EXPECT_EQ(Line1(),
            "CTRL+F to toggle old/new [HOPR37] flags \xFE ESC for menus");
}

TEST_F(NodeDetailTest, TheMenusChoiceIsHandledAsTyped) {
  Nodes({Node(3, "Three")});
  t.app.gui.installed.clear();
  t.dir.Write("VEXA2GUI.BIN",
              rescomp::BuildBin(
                  {test::PdmIndex(std::vector<int>(19, 3)),  // menus 1..19
                   test::PdmData("detaillist", "Node",
                                 {{"Toggle flags", "Ctrl+F", "\x06"},
                                  {"Exit", "ESC", kEscKey}}),
                   test::PdmData("help", "Help", {{"Help", "F1", "?"}})}));
  LoadATable(t.app);
  t.app.set.use_pull_down = true;
  t.app.set.use_new_flags = false;
  // Open, take the first entry; open, go down to Exit and take it.
  Keys({kEscKey, "\r", kEscKey, ExtKey(80), "\r"});
  ShowNode(t.app, 3, 0, true, 0, false);
  EXPECT_TRUE(t.app.set.use_new_flags);
  EXPECT_EQ(t.keys.Pending(), 0u);
}

TEST_F(NodeDetailTest, TallerScreensMoveTheViewDown) {
  fixture::NodeRecord r = Node(3, "Three", 1, 2);
  r.flags = 16384;  // new reading: row R+7, column 27
  Nodes({Node(1, "One"), r});
  t.app.set.use_new_flags = true;
  for (int lines : {43, 50}) {
    SCOPED_TRACE(lines);
    SetMode(t.app, lines);
    t.FullScreen();
    const int title = lines == 43 ? 16 : 19;
    Keys({kEscKey});
    ShowNode(t.app, 3, 0, true, 0, false);
    EXPECT_EQ(Trimmed(t.Text(title, 19, 16)), "TestNet");
    EXPECT_EQ(Trimmed(t.Text(title + 3, 22, 40)), "Three");
    EXPECT_EQ(t.At(title + 7, 27).ch, static_cast<uint8_t>(kFlagMark));
    // The labels of the screen block stand beside the values.
    EXPECT_NE(t.Text(title + 3, 1, 21).find("System name:"), std::string::npos);
  }
}

TEST_F(NodeDetailTest, RegionFileNamesMatchWithoutRegardToCase) {
  t.dir.Write("regions.dat", fixture::RegionFile({{"Lower Case", {"303"}}}));
  std::filesystem::create_directory(t.dir.File("regions"));
  t.dir.Write("regions/regions.303",
              fixture::RegionFile({{"Denver Downtown", {"555"}}}));
  t.app.set.use_ext_regions = true;
  EXPECT_EQ(NodeRegion(t.app, "303-555-0100"), "Denver Downtown");
  EXPECT_EQ(NodeRegion(t.app, "303-556-0100"), "Lower Case");
}

TEST_F(NodeDetailTest, HelpAndMenusOfTheInstalledResourceFile) {
  Nodes({Node(3, "Three")});
  bool help_seen = false;
  t.keys.before_key = [&](const std::string& key) {
    if (key == "h") {
      for (int r = 1; r <= 25; ++r) {
        help_seen =
            help_seen || t.Text(r).find("Node detail") != std::string::npos;
      }
    }
  };
  t.app.set.use_pull_down = true;
  t.app.set.use_new_flags = false;
  // F1, the help text until ESC ("h" first: a key the help refuses).
  // Then the menus: the first entry toggles the flags, the last closes.
  Keys({"?", "h", kEscKey, kEscKey, "\r", kEscKey, ExtKey(79), "\r"});
  ShowNode(t.app, 3, 0, true, 0, false);
  EXPECT_TRUE(help_seen);
  EXPECT_TRUE(t.app.set.use_new_flags);
  EXPECT_EQ(At(3, 22, 40), "Three");  // painted again after the help
  EXPECT_EQ(t.keys.Pending(), 0u);
}

TEST_F(NodeDetailTest, SteppingStaysInsideAListLoadedAgainWithFewerNodes) {
  Nodes({Node(1, "One"), Node(5, "Five"), Node(12, "Twelve"),
         Node(20, "Twenty"), Node(30, "Thirty")});
  WriteNodes({Node(1, "One"), Node(5, "Five")});
  t.keys.KeyAfter(50, ExtKey(kLeft));  // after the load's keyboard polls
  Keys({kEscKey});
  ShowNode(t.app, 30, 0, false, -5, true);
  EXPECT_EQ(t.app.nodes.Count(), 2);
  EXPECT_EQ(At(1, 23, 6), "@5");
  EXPECT_EQ(t.keys.Pending(), 0u);
}

}  // namespace
}  // namespace vx2
