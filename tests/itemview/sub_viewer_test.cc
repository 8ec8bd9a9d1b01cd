#include "itemview/sub_viewer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/subs_lines.h"
#include "itemview/ext_views_rig.h"
#include "netdata/node_database.h"
#include "ui/resource_file.h"
#include "ui/screens.h"

namespace vx2 {
namespace {

using fixture::SubsLine;
using test::ExtRig;

TEST(SubViewerTest, ParseSubLineFields) {
  struct Case {
    std::string line;
    bool ok;
    uint32_t host;
    std::string flags, description;
  } cases[] = {
      {SubsLine("GENERAL", 12, "GR", "General chat"), true, 12, "GR   ",
       "General chat"},
      // A "~" + number ending goes; a "~" + word stays.
      {SubsLine("GEN", 12, "", "Chat ~ 42"), true, 12, "     ", "Chat"},
      {SubsLine("GEN", 12, "", "Chat ~more"), true, 12, "     ", "Chat ~more"},
      {"\tGEN     |03   12 T     Tabbed  ", true, 12, "T    ", "Tabbed"},
      {"GEN      abc G     Not a host", false, 0, "", ""},
      {SubsLine("GEN", 1, "", std::string(80, 'x')), true, 1, "     ",
       std::string(67, 'x')},
      // A host of five digits fills its columns 9..13 to the flags'.
      {SubsLine("GENERAL", 65000, "GRTAN", "Wide"), true, 65000, "GRTAN",
       "Wide"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SubEntry e;
    ASSERT_EQ(ParseSubLine(c.line, &e), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(e.host, c.host);
    EXPECT_EQ(e.flags, c.flags);
    EXPECT_EQ(e.description, c.description);
  }
}

struct SubRig : ExtRig {
  SubRig() {
    t.app.pkt.dir = t.dir.path() + "/";
    t.app.pkt.host_node = 7;
    t.app.pkt.item_count = 20;
    t.app.item.to_node = 5;
    t.app.item.from_node = 6;
  }
  void Subs(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    t.dir.Write(name, text);
  }
  // Runs the view for an item of a main type and leaves it with ESC; the
  // screen as the first key was read.
  const CellScreen& Run(uint32_t main_type, const std::string& subtype,
                        int32_t item = 3) {
    t.app.item.main_type = main_type;
    t.keys.Type("\x1b");
    ShowSub(t.app, subtype, item);
    return shots.at(0);
  }
  static std::string Host(const CellScreen& s) { return Cells(s, 10, 68, 6); }
};

TEST(SubViewerTest, TheHostOfTheAcceptedLineByMainType) {
  const std::vector<std::string> lines = {
      SubsLine("GEN", 0, "", "No host"), SubsLine("GEN", 12, "", "Far"),
      SubsLine("GEN", 5, "", "At the destination"),
      SubsLine("GEN", 6, "", "At the sender")};
  struct Case {
    uint32_t main_type;
    std::string host;
  } cases[] = {
      {3, "   @12"},  // a post: the first line with a host
      {26, "   @12"},
      {16, "    @5"},  // an add or drop request: the request's destination
      {17, "    @5"},
      {5, "    @5"},
      {18, "    @6"},  // an answer: where it came from
      {19, "    @6"},
      {2, ""},  // no other item belongs to a sub: nothing is found
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.main_type);
    SubRig v;
    v.Subs("SUBS.A", lines);
    EXPECT_EQ(SubRig::Host(v.Run(c.main_type, "gen")), c.host);
  }
}

TEST(SubViewerTest, ThePanel) {
  SubRig v;
  v.Subs("SUBS.A", {SubsLine("GENERAL", 7, "GTN", "General chat ~3")});
  const CellScreen& s = v.Run(3, "gen");  // GEN matches GENERAL
  EXPECT_EQ(ExtRig::Cells(s, 10, 16, 26),
            std::string(26 - 13, ' ') + "Item #3 of 20");
  EXPECT_EQ(ExtRig::Cells(s, 10, 53, 7), "    GEN");
  EXPECT_EQ(ExtRig::Cells(s, 10, 68, 6), "[Here]");
  EXPECT_EQ(s.At(10, 68).attr, MakeAttr(11, 1));
  std::string marks;
  for (int col : {16, 28, 42, 54, 65})
    marks += static_cast<char>(s.At(12, col).ch);
  EXPECT_EQ(marks, "\xFE \xFE \xFE");
  EXPECT_EQ(ExtRig::Cells(s, 14, 7, 67), "General chat");
  EXPECT_EQ(ExtRig::Cells(s, 21, 6, 69), "ESC to exit");
}

TEST(SubViewerTest, TheFirstListByNameWins) {
  SubRig v;
  v.Subs("SUBS.B", {SubsLine("GEN", 20, "", "From B")});
  v.Subs("SUBS.A", {SubsLine("GEN", 10, "", "From A")});
  const CellScreen& s = v.Run(3, "GEN");
  EXPECT_EQ(ExtRig::Cells(s, 14, 7, 67), "From A");
}

TEST(SubViewerTest, MessagesWhenNothingIsFound) {
  {
    SubRig v;
    v.t.app.item.main_type = 3;
    v.t.keys.Type("x");  // ends the pause
    int32_t item = 1;
    ShowSub(v.t.app, "GEN", item);
    EXPECT_EQ(ExtRig::Cells(v.t.screen, 21, 6, 69),
              "Error: Unable to locate any SUBS.* files!");
  }
  {
    SubRig v;
    v.Subs("SUBS.A", {SubsLine("OTHER", 10, "", "x")});
    v.t.app.item.main_type = 3;
    v.t.keys.Type("x");
    int32_t item = 1;
    ShowSub(v.t.app, "gen", item);
    EXPECT_EQ(ExtRig::Cells(v.t.screen, 21, 6, 69),
              "Error: No data found for subtype GEN!");
    EXPECT_EQ(ExtRig::Cells(v.t.screen, 22, 6, 69), "Press any key...");
  }
  {
    // An item without a subtype matches no line.
    SubRig v;
    v.Subs("SUBS.A", {SubsLine("GEN", 10, "", "x")});
    v.t.app.item.main_type = 3;
    v.t.keys.Type("x");
    int32_t item = 1;
    ShowSub(v.t.app, "", item);
    EXPECT_EQ(ExtRig::Cells(v.t.screen, 21, 6, 69),
              "Error: No data found for subtype !");
  }
}

TEST(SubViewerTest, EscOpensTheMenusWhenTheyAreInUse) {
  SubRig v;
  v.t.app.set.use_pull_down = true;
  v.Subs("SUBS.A", {SubsLine("GEN", 12, "", "Chat")});
  v.t.app.item.main_type = 3;
  // "Host node detail" without a node list: its pop-up (a key ends it),
  // then the panel again; then the menus' "Close" leaves.
  v.t.keys.Type("\x1b");
  v.t.keys.Ext(80);
  v.t.keys.Type("\rx\x1b");
  v.t.keys.Ext(80);
  v.t.keys.Ext(80);
  v.t.keys.Type("\r");
  int32_t item = 1;
  ShowSub(v.t.app, "GEN", item);
  EXPECT_EQ(v.t.keys.Pending(), 0u);
  EXPECT_EQ(ExtRig::Cells(v.shots.at(0), 21, 6, 69), "ESC for menus");
  EXPECT_EQ(SubRig::Host(v.shots.at(4)), "   @12");  // drawn again
  EXPECT_EQ(ExtRig::Cells(v.shots.at(4), 21, 6, 69), "ESC for menus");
}

// Alt+N shows the node list over the whole screen; back from it the view
// paints the browser screen and its panel again.
TEST(SubViewerTest, BackFromTheNodeListThePanelIsWholeAgain) {
  SubRig v;
  // The program's own resource file: the node list has its screen there.
  std::ifstream built(std::string(VX2_BINARY_DIR) + "/VEXA2GUI.BIN",
                      std::ios::binary);
  std::stringstream bin;
  bin << built.rdbuf();
  v.t.dir.Write("VEXA2GUI.BIN", bin.str());
  LoadATable(v.t.app);
  fixture::NodeRecord node;
  node.node = 12;
  ASSERT_TRUE(fixture::WriteFile(v.t.dir.File("BBSDATA.NET"),
                                 fixture::NodeList({node})));
  ASSERT_TRUE(ReadNet(v.t.app, v.t.dir.path() + "/"));
  v.Subs("SUBS.A", {SubsLine("GEN", 12, "G", "Chat")});
  v.t.app.item.main_type = 3;
  v.t.app.scr.main_on_display = false;
  ShowMain(v.t.app);
  v.t.keys.Ext(49);       // Alt+N
  v.t.keys.Type("\x1b");  // leaves the node list
  v.t.keys.Type("\x1b");  // leaves the view
  int32_t item = 3;
  ShowSub(v.t.app, "GEN", item);
  ASSERT_EQ(v.shots.size(), 3u);
  EXPECT_TRUE(v.Shows(v.shots[1], "Network Node List"));
  for (int r = 2; r <= 25; ++r) {
    EXPECT_EQ(v.shots[2].RowText(r), v.shots[0].RowText(r)) << "row " << r;
  }
}

TEST(SubViewerTest, TheNodeKeysNeedANodeList) {
  struct Case {
    bool lomem;
    std::string popup;
  } cases[] = {{false, "No node data is loaded"}, {true, "low-memory mode"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.popup);
    for (int scan : {35, 49}) {  // Alt+H, Alt+N
      SubRig v;
      v.t.app.start.lomem = c.lomem;
      v.Subs("SUBS.A", {SubsLine("GEN", 12, "", "Chat")});
      v.t.app.item.main_type = 3;
      v.t.keys.Ext(scan);
      v.t.keys.Type("xz\x1b");  // ends the pop-up; z: the error tone
      int32_t item = 1;
      ShowSub(v.t.app, "GEN", item);
      ASSERT_EQ(v.shots.size(), 4u);
      EXPECT_TRUE(v.Shows(v.shots[1], c.popup));
      // The panel is back after the pop-up.
      EXPECT_EQ(SubRig::Host(v.shots[2]), "   @12");
      EXPECT_EQ(v.tones_at[3] - v.tones_at[2], 1u);  // z
    }
  }
}

}  // namespace
}  // namespace vx2
