/*
 * Drives the browser's node views (Alt+F, Alt+L and Alt+N) by queued keys and checks what they
 * paint, when they refuse and where the browser stands afterwards. The rig writes a small node
 * list before the run and reads it through the after_load hook once the packet is loaded. Since a
 * view is gone by the time Run returns, Snap must be set up before Run to keep a copy of the
 * screen, which Saw then searches.
 */
#include "startup/node_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/fixtures.h"
#include "netdata/node_database.h"
#include "startup/browser_harness.h"
#include "ui/resource_file.h"

namespace vx2 {
namespace {

using test::BrowserRig;
namespace bk = browser_keys;

constexpr int kRight = 77;

// A browser with the resource file, and the node list of nodes 1 and 2
// loaded after the packet unless asked not to.
class NodeViewsRig : public BrowserRig {
 public:
  explicit NodeViewsRig(bool nodes = true) {
    t.app.gui.installed = {std::string(VX2_BINARY_DIR) + "/VEXA2GUI.BIN"};
    LoadATable(t.app);
    t.app.set.use_pull_down = false;
    // Leaves after_load unset, so the browser runs with no node data.
    if (!nodes) return;
    fixture::NodeRecord one, two;
    one.node = 1;
    two.node = 2;
    fixture::WriteFile(t.dir.File("BBSDATA.NET"),
                       fixture::NodeList({one, two}));
    // The hook captures this, so the rig has to stay where it was built until Run is over.
    after_load = [this](App& app) {
      ASSERT_TRUE(ReadNet(app, t.dir.path() + "/"));
    };
  }
  // The screen as it stood when the key arrived.
  void Snap(const std::string& at_key) {
    t.keys.before_key = [this, at_key](const std::string& key) {
      // Only the first arrival of the key is kept; later ones, such as those that leave the
      // browser, cannot overwrite the picture.
      if (key != at_key || !snap.empty()) return;
      for (int r = 1; r <= 25; ++r) snap += t.Text(r) + "\n";
    };
  }
  bool Saw(const std::string& text) const {
    return snap.find(text) != std::string::npos;
  }
  std::string snap;
};

constexpr char kLomem[] = "Not available in low-memory mode";
constexpr char kNoNet[] = "No node data is loaded";

struct RefusalCase {
  bool lomem;
  bool nodes;
  int key;
  const char* pop_up;
};

// The /LOMEM cases have no node data either, so they also show that the low-memory message comes
// before the one about missing data.
TEST(NodeViewsTest, ViewsRefuseWithoutNodeData) {
  const RefusalCase cases[] = {
      {true, false, bk::kAltF, kLomem},
      {true, false, bk::kAltN, kLomem},
      {false, false, bk::kAltF, kNoNet},
      {false, false, bk::kAltN, kNoNet},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.key << (c.lomem ? " /LOMEM" : ""));
    NodeViewsRig h(c.nodes);
    h.t.app.start.lomem = c.lomem;
    h.WritePacket(test::Emails(2));
    h.Ext(c.key);
    h.Type("x");  // ends the pop-up's pause
    h.Snap("x");
    h.ExitKeys();
    h.Run();
    EXPECT_TRUE(h.Saw(c.pop_up)) << h.snap;
    EXPECT_EQ(h.t.keys.Pending(), 0u);
  }
}

TEST(NodeViewsTest, ABlankedItemGetsTheErrorTone) {
  for (int key : {bk::kAltF, bk::kAltL}) {
    SCOPED_TRACE(key);
    NodeViewsRig h;
    fixture::Packet p = test::Emails(1);
    p.Add(fixture::BlankedItem(test::kHostNode, 10, 1700000000));
    h.WritePacket(p);
    h.Ext(bk::kUp);  // to item 2, the blanked one
    h.Ext(key);
    // The blanked item calls for the exit keys used when a packet holds deleted items; the
    // Pending() check fails if any are left over.
    h.ExitKeysDeleted();
    h.Run();
    EXPECT_EQ(h.LoTones(), 1);
    EXPECT_EQ(h.t.keys.Pending(), 0u);
  }
}

TEST(NodeViewsTest, EachKeyOpensItsViewAndTheBrowserComesBack) {
  const struct {
    int key;
    const char* seen;
  } cases[] = {
      {bk::kAltF, "Node Detail"},
      {bk::kAltL, "Destination List"},
      {bk::kAltN, "Network Node List"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seen);
    NodeViewsRig h;
    h.WritePacket(test::Emails(2));
    h.Ext(c.key);
    h.Type("\x1b");
    h.Snap("\x1b");
    h.ExitKeys();
    h.Run();
    EXPECT_TRUE(h.Saw(c.seen)) << h.snap;
    // The title must be gone from the row where the view drew it: row 6 for the first two views,
    // row 2 for the node list.
    EXPECT_EQ(h.t.Text(6).find(c.seen), std::string::npos);
    EXPECT_EQ(h.t.Text(2).find("Network Node List"), std::string::npos);
    EXPECT_EQ(h.LoTones(), 0);
    EXPECT_EQ(h.t.keys.Pending(), 0u);
  }
}

// The view is opened on item 1 and moved to item 2 before Escape. With sticky_list the browser
// goes on at item 2; without it, it returns to item 1.
TEST(NodeViewsTest, StickyListDecidesWhereTheBrowserGoesOn) {
  for (bool sticky : {false, true}) {
    SCOPED_TRACE(sticky);
    NodeViewsRig h;
    h.t.app.set.sticky_list = sticky;
    h.WritePacket(test::Emails(3));
    h.Ext(bk::kAltF);
    h.Ext(kRight);  // the origin of item 2
    h.Type("\x1b");
    h.ExitKeys();
    h.Run();
    EXPECT_EQ(h.t.app.pkt.current, sticky ? 2 : 1);
  }
}

}  // namespace
}  // namespace vx2
