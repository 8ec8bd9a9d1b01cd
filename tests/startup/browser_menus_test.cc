// The browser's pull-down menus and its help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rescomp/bin_format.h"
#include "startup/browser_harness.h"
#include "ui/menu_blocks.h"
#include "ui/resource_file.h"

namespace vx2 {
namespace {

using test::BrowserRig;
namespace bk = browser_keys;

// Builds a small resource file with one menu, File, and a help index, and loads its table into the
// rig. Call it before Run, so that the browser finds the menus when a key asks for them.
void LoadMenuBlocks(BrowserRig& h) {
  std::vector<rescomp::Block> blocks = {
      test::PdmIndex({3, 10}),
      test::PdmData("mainfile", "File",
                    {{"Next item", "Up", std::string("\0H", 2)},
                     {"Tag item", "Space", " "}}),
      test::HelpIndex({"Key summary"}),
  };
  h.t.app.gui.installed.clear();
  h.t.dir.Write("VEXA2GUI.BIN", rescomp::BuildBin(blocks));
  // The table is read from the file, so this has to follow the write.
  LoadATable(h.t.app);
}

TEST(BrowserMenusTest, ChosenEntryActsLikeItsKey) {
  BrowserRig h;
  h.WritePacket(test::Emails(3));
  LoadMenuBlocks(h);
  h.t.app.set.use_pull_down = true;
  // ESC opens the menu and Enter takes its first entry, which sends Up and moves from item 1 to 2.
  h.Type("\x1b\r");  // File, "Next item"
  h.ExitKeys();
  h.Run();
  EXPECT_EQ(h.t.app.pkt.current, 2);
  EXPECT_EQ(h.LoTones(), 0);
}

TEST(BrowserMenusTest, CancelledOrMissingMenusOnlyRedraw) {
  for (const bool with_blocks : {true, false}) {
    SCOPED_TRACE(with_blocks);
    BrowserRig h;
    h.WritePacket(test::Emails(3));
    if (with_blocks) LoadMenuBlocks(h);
    h.t.app.set.use_pull_down = true;
    // With the menu present the second ESC closes it. Without it there is nothing to close, so one
    // is enough.
    h.Type(with_blocks ? "\x1b\x1b" : "\x1b");
    h.ExitKeys();
    h.Run();
    EXPECT_EQ(h.t.app.pkt.current, 1);
    EXPECT_EQ(h.LoTones(), 0);
    EXPECT_EQ(h.load_calls, 1);  // no new packet asked for
  }
}

TEST(BrowserMenusTest, HelpTakesItsEscape) {
  for (const bool f1 : {true, false}) {
    BrowserRig h;
    h.WritePacket(test::Emails(3));
    LoadMenuBlocks(h);
    h.t.app.set.use_pull_down = false;  // an ESC reaching the browser would
                                        // ask for a new packet
    if (f1) {
      h.Ext(bk::kF1);
    } else {
      h.Type("?");
    }
    h.Type("\x1b");
    h.ExitKeys();
    h.Run();
    // The one call is the load at the start; an ESC not taken by the help would add another.
    EXPECT_EQ(h.load_calls, 1);
    EXPECT_EQ(h.LoTones(), 0);
  }
}

}  // namespace
}  // namespace vx2
