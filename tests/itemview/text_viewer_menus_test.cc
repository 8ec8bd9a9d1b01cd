// The text viewer's pull-down menus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "itemview/text_viewer.h"
#include "itemview/text_viewer_rig.h"
#include "rescomp/bin_format.h"
#include "ui/menu_blocks.h"
#include "ui/resource_file.h"

namespace vx2 {
namespace {

using test::ViewerResources;
using test::ViewerRig;

// An e-mail of a few lines.
fixture::Item Mail() {
  fixture::Item i;
  i.main_type = 2;
  i.text = std::string("T\0S@1\r\nD\r\nLine 1\r\n", 18);
  return i;
}

// The viewer's screens with its menus "itemtext" and "help".
void WithMenus(ViewerRig& v) {
  std::vector<rescomp::Block> blocks;
  std::string error;
  ASSERT_TRUE(rescomp::ReadBin(ViewerResources(), &blocks, &error)) << error;
  blocks.push_back(test::PdmIndex(std::vector<int>(32, 3)));
  blocks.push_back(test::PdmData("itemtext", "Item Text",
                                 {{"Next item", "Right", std::string("\0M", 2)},
                                  {"Close viewer", "Space", " "}}));
  blocks.push_back(test::PdmData("help", "Help", {{"Help", "F1", "?"}}));
  v.t.dir.Write("VEXA2GUI.BIN", rescomp::BuildBin(blocks));
  LoadATable(v.t.app);
  v.t.app.set.use_pull_down = true;
}

TEST(TextViewerMenusTest, EntriesActLikeTheirKeys) {
  ViewerRig v;
  WithMenus(v);
  v.Load({Mail(), Mail()});
  v.Type("\x1b\r");  // "Next item"
  v.Type("\x1b");
  v.Ext(80);  // Down to "Close viewer"
  v.Type("\r");
  EXPECT_EQ(v.View(1), -1);
  EXPECT_EQ(v.item, 2);
  EXPECT_EQ(v.t.keys.Pending(), 0u);
}

TEST(TextViewerMenusTest, EscFromTheMenusLeavesTheViewer) {
  ViewerRig v;
  WithMenus(v);
  v.Load({Mail(), Mail()});
  v.Type("\x1b\x1b");
  EXPECT_EQ(v.View(1), -1);
  EXPECT_EQ(v.item, 1);
  EXPECT_EQ(v.t.keys.Pending(), 0u);
}

// The viewer's menus run to its Help menu: Left from the first menu goes
// round to it, and its entry shows the viewer's help.
TEST(TextViewerMenusTest, TheHelpMenuIsOneOfThem) {
  ViewerRig v;
  WithMenus(v);
  v.Load({Mail()});
  bool help_seen = false;
  v.t.keys.before_key = [&](const std::string&) {
    for (int r = 1; r <= 25; ++r) {
      help_seen = help_seen || v.t.screen.RowText(r).find("Item Text Keys") !=
                                   std::string::npos;
    }
  };
  v.Type("\x1b");
  v.Ext(75);  // Left: round to the Help menu
  v.Type("\r");
  v.Type("x");  // ends the help's pause
  v.Type(" ");
  EXPECT_EQ(v.View(1), -1);
  EXPECT_TRUE(help_seen);
  EXPECT_EQ(v.t.keys.Pending(), 0u);
}

}  // namespace
}  // namespace vx2
