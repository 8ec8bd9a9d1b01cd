// The views of the browser in a real terminal on the demo BBS: the node
// views and lists, the extended and sub data, the search and the tag
// menu, the pull-down menus and the help, and a window that changes size.
// Each opens from the browser and gives the browser back whole.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "e2e/demo_e2e.h"
#include "e2e/demo_files.h"
#include "e2e/terminal_screen.h"
#include "mkdemo/demo_bbs.h"
#include "support/test_app.h"
#include "support/tmux_session.h"

namespace vx2::test {
namespace {

// The demo's P1.NET: its number of items and the ones these runs open.
constexpr int kItems = 52;
constexpr int kLinkerItem = 26;   // a linker record of 145 bytes
constexpr int kSubPostItem = 17;  // a post of the sub GENCHAT
constexpr int kPostsOfMainType3 = 5;

// Row 20 of the browser on 25 rows: the line above the message box.
const std::string kSeparator = "╟" + [] {
  std::string s;
  for (int i = 0; i < 78; ++i) s += "─";
  return s;
}() + "╢";

class ViewsE2eTest : public DemoE2eTest {
 protected:
  // Starts the program with options of BRIQ.INI changed, loads P1.NET (the
  // first packet of the list) and waits for its first item.
  void StartOnP1(const std::vector<std::pair<std::string, std::string>>& set,
                 int rows = 25) {
    std::string ini = dir.Read("BRIQ.INI");
    for (const auto& [key, value] : set) ini = SetOption(ini, key, value);
    dir.Write("BRIQ.INI", ini);
    StartOnTheDemo(rows);
    tmux.Keys("Enter");
    WaitForBrowser();
    ASSERT_TRUE(screen.WaitForItem(1, kItems)) << tmux.Screen();
  }
  void GoTo(int item) {
    tmux.Keys("M-g");
    ASSERT_TRUE(tmux.WaitForText("Go To Item")) << tmux.Screen();
    tmux.Type(std::to_string(item));
    tmux.Keys("Enter");
    ASSERT_TRUE(screen.WaitForItem(item, kItems)) << tmux.Screen();
  }
  void Wait(const std::string& text) {
    ASSERT_TRUE(tmux.WaitForText(text)) << text << "\n" << tmux.Screen();
  }
  // The browser is back on the item, with its frame whole.
  void BackInTheBrowser(int item) {
    ASSERT_TRUE(screen.WaitForItem(item, kItems)) << tmux.Screen();
    Wait(kBrowserHint);
    EXPECT_EQ(screen.Row(20), kSeparator) << tmux.Screen();
  }
};

TEST_F(ViewsE2eTest, NodeDetailDestinationListAndNodeList) {
  StartOnP1({{"USE_PULL_DOWN", "OFF"}});
  // The sender of item 1.
  tmux.Keys("M-f");
  Wait("Node Detail");
  Wait("Copper Kettle Online");
  tmux.Escape();
  BackInTheBrowser(1);

  // Its destination, and the node detail of the destination under the bar.
  tmux.Keys("M-l");
  Wait("Destination List");
  Wait("Lantern Hollow BBS");
  tmux.Keys("Enter");
  Wait("Node Detail");
  tmux.Escape();
  Wait("Destination List");
  tmux.Escape();
  BackInTheBrowser(1);

  tmux.Keys("M-n");
  Wait("Network Node List");
  tmux.Keys("Down");
  tmux.Keys("Enter");
  Wait("Node Detail");
  tmux.Escape();
  Wait("Network Node List");
  tmux.Escape();
  BackInTheBrowser(1);
  ExitFromP1WithoutRewrite();
}

TEST_F(ViewsE2eTest, LinkerDataItsTextAndSubData) {
  StartOnP1({{"USE_PULL_DOWN", "OFF"}});
  GoTo(kLinkerItem);
  tmux.Keys("Enter");
  Wait("Linker Data");
  Wait("Press ENTER to view text");
  tmux.Keys("Enter");  // the text after the record
  Wait("Item # │ " + std::to_string(kLinkerItem) + " of 52");
  tmux.Keys("Space");
  Wait("Linker Data");
  tmux.Escape();
  BackInTheBrowser(kLinkerItem);

  GoTo(kSubPostItem);
  tmux.Keys("M-u");
  Wait("Sub Data");
  Wait("GENCHAT");
  tmux.Escape();
  BackInTheBrowser(kSubPostItem);
  ExitFromP1WithoutRewrite();
}

TEST_F(ViewsE2eTest, SearchTheHitsAndTheTagMenu) {
  StartOnP1({{"USE_PULL_DOWN", "OFF"}});
  tmux.Keys("F10");
  Wait("Search Form");
  tmux.Type("a");
  tmux.Type("3");
  tmux.Keys("Enter");
  tmux.Escape();  // leaves the form
  Wait("Tag all matching items? [Y/n]");
  tmux.Type("y");
  Wait("Untag all non-matching items? [Y/n]");
  tmux.Type("y");
  Wait("Search entire packet? [Y/n]");
  tmux.Type("y");
  Wait(std::to_string(kPostsOfMainType3) + " items matched search criteria");
  tmux.Type("x");  // ends the wait
  BackInTheBrowser(1);

  // Ctrl+Right: the first post after item 1; Ctrl+Left from there wraps
  // round to the last.
  tmux.Keys("C-Right");
  ASSERT_TRUE(screen.WaitForItem(12, kItems)) << tmux.Screen();
  tmux.Keys("C-Left");
  ASSERT_TRUE(screen.WaitForItem(16, kItems)) << tmux.Screen();

  tmux.Keys("F3");
  Wait("Tag Menu");
  ASSERT_TRUE(tmux.WaitFor([&](const std::string& s) {
    return s.find("Tagged     :  " + std::to_string(kPostsOfMainType3)) !=
           std::string::npos;
  })) << tmux.Screen();
  tmux.Escape();
  BackInTheBrowser(16);
  ExitFromP1WithoutRewrite();
}

TEST_F(ViewsE2eTest, PullDownMenusAndHelp) {
  StartOnP1({{"USE_PULL_DOWN", "ON"}});
  tmux.Escape();
  Wait("Load new packet");
  tmux.Keys("Right");  // the Select menu
  Wait("Next item");
  tmux.Keys("Enter");  // its first entry
  ASSERT_TRUE(screen.WaitForItem(2, kItems)) << tmux.Screen();
  Wait(kBrowserHint);

  tmux.Keys("F1");
  Wait("Select a topic with the cursor bar");
  tmux.Keys("Enter");  // the key summary
  Wait("Stepping through the packet");
  tmux.Escape();
  Wait("Select a topic with the cursor bar");
  tmux.Escape();
  BackInTheBrowser(2);
  ExitFromP1WithoutRewrite();
}

// A window made taller offers the taller screens; made smaller again, the
// browser falls back to 25 rows with everything in its place.
TEST_F(ViewsE2eTest, AWindowThatChangesSize) {
  StartOnP1({{"MAX_REZ_GUI", "ON"}, {"USE_PULL_DOWN", "OFF"}});
  tmux.Resize(80, 50);
  tmux.Keys("M-v");  // high resolution on: the working rows are 25 yet
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return screen.Field(25, 37, 1) == "■";
  })) << tmux.Screen();
  tmux.Keys("C-v");  // the next size the window fits: 43 rows
  ASSERT_TRUE(screen.WaitForItem(1, kItems, 9 + 9)) << tmux.Screen();
  EXPECT_EQ(screen.Field(43, 48, 3), " 43");
  tmux.Resize(80, 25);
  ASSERT_TRUE(screen.WaitForItem(1, kItems)) << tmux.Screen();
  Wait(kBrowserHint);
  ExitFromP1WithoutRewrite();
}

}  // namespace
}  // namespace vx2::test
