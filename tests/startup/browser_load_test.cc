// The browser around its packet: loading, node data, the re-scan of blanked
// items, the notice about the first bytes, and the questions before a
// rewrite, a new packet and the exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/file_access.h"
#include "netdata/node_database.h"
#include "netview/nonex_list.h"
#include "packet/rewrite.h"
#include "select/item_flags.h"
#include "startup/browser_harness.h"

namespace vx2 {
namespace {

using test::BrowserRig;
namespace bk = browser_keys;
using Keys = std::vector<std::string>;

TEST(BrowserLoadTest, FirstBytesNoticeIsShownOnceAfterLoading) {
  struct Case {
    size_t junk;
    const char* notice;
  };
  const Case cases[] = {
      {10, "Notice: First 10 bytes of packet are invalid!"},
      {1, "Notice: First byte of packet is invalid!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.junk);
    BrowserRig h;
    fixture::Packet p;
    p.Junk(c.junk);
    p.Add(fixture::Item{}).Add(fixture::Item{});
    h.WritePacket(p);
    h.t.keys.Type("y");  // the pre-scan: load it anyway
    h.Type("x");         // ends the notice's pause
    h.Ext(bk::kUp);
    h.Ext(bk::kDown);
    h.ExitKeys();
    h.Run();
    int notices = 0;
    for (const auto& s : h.shown) {
      if (s.line1.starts_with("Notice:")) {
        ++notices;
        EXPECT_EQ(s.line1.substr(0, std::string(c.notice).size()), c.notice);
        EXPECT_TRUE(s.line2.starts_with(
            "Use ALT+C to rewrite packet.  Press any key..."));
      }
    }
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(h.t.keys.Pending(), 0u);
  }
}

TEST(BrowserLoadTest, NoNoticeForAPacketThatStartsWithAnItem) {
  BrowserRig h;
  h.WritePacket(test::Emails(2));
  h.ExitKeys();
  h.Run();
  for (const auto& s : h.shown) EXPECT_FALSE(s.line1.starts_with("Notice:"));
}

TEST(BrowserLoadTest, BlankedItemsAreCountedAgainFromThePacket) {
  BrowserRig h;
  fixture::Packet p = test::Emails(1);
  p.Add(fixture::BlankedItem(test::kHostNode, 30, 1700000000));
  p.Add(fixture::Item{});
  h.WritePacket(p);
  h.after_load = [](App& app) {
    // Flags that disagree with the packet: a stray blanked flag on an
    // e-mail, none on the blanked item.
    SetTag(app, 1, kFlagBlanked, TagMode::kSet);
    SetTag(app, 2, kFlagBlanked, TagMode::kClear);
  };
  h.ExitKeysDeleted();
  h.Run();
  EXPECT_EQ(h.Flags(1), 0);
  EXPECT_EQ(h.Flags(2), kFlagBlanked);
  EXPECT_EQ(h.Flags(3), 0);
  EXPECT_EQ(h.t.app.counts.recovery_deleted, 1);
  ASSERT_FALSE(h.shown.empty());
  EXPECT_TRUE(h.shown.front().line1.starts_with("Re-scanning packet..."));
}

TEST(BrowserLoadTest, WithoutNodeDataTheOperatorGoesBackToLoading) {
  BrowserRig h;
  h.WritePacket(test::Emails(2));
  int asked = 0;
  h.ops.load_node_data = [&](App&) {
    ++asked;
    return false;
  };
  h.Run();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(h.t.app.pkt.packet_fn, 0);
  EXPECT_EQ(h.t.app.pkt.index_fn, 0);
  EXPECT_EQ(h.load_calls, 2);
  EXPECT_TRUE(h.shown.empty());  // no item was shown
}

// The node list of the packet's network, read from its directory.
TEST(BrowserLoadTest, NodeListOfTheNetwork) {
  struct Case {
    const char* what;
    bool nodes;  // BBSDATA.NET holds nodes, else it is empty
    int loads;
  };
  const Case cases[] = {
      {"nodes", true, 1},
      {"an empty node list", false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BrowserRig h;
    h.WritePacket(test::Emails(2));
    h.ops.load_node_data = LoadNodeData;
    fixture::NodeRecord node;
    node.node = 2;
    fixture::WriteFile(h.t.dir.File("BBSDATA.NET"),
                       c.nodes ? fixture::NodeList({node}) : fixture::Bytes{});
    if (c.nodes) {
      h.Ext(bk::kUp);
      h.ExitKeys();
    } else {
      h.Type("x");  // ends the error's pause
    }
    h.Run();
    EXPECT_EQ(h.load_calls, c.loads);
    EXPECT_EQ(h.t.keys.Pending(), 0u);
    if (c.nodes) {
      EXPECT_EQ(FindNode(h.t.app, 2), 1);
      EXPECT_EQ(h.t.app.pkt.current, 2);
    } else {
      EXPECT_EQ(h.t.Text(21, 6, 43),
                "Error: Unable to read TestNet network data!");
    }
  }
}

TEST(BrowserLoadTest, APacketThatChangedSizeShowsItsNewSize) {
  BrowserRig h;
  h.WritePacket(test::Emails(2));
  h.t.app.lists.packs[1].size = 5;
  h.ExitKeys();
  h.Run();
  const int32_t size = FSize(h.t.app, h.t.dir.File("P1.NET"));
  EXPECT_EQ(h.t.app.lists.packs[1].size, size);
  // "#,###,###,###" + " Bytes": the number right-aligned in 13 columns.
  EXPECT_EQ(h.t.Text(7, 52, 19),
            "           " + std::to_string(size) + " Bytes");
}

// What a rewrite stand-in does to the packet file.
enum class Rewritten { kSame, kFewerItems, kGone };

struct FlowCase {
  const char* what;
  bool safety;
  bool deleted;  // item 2 is marked deleted
  int nonex;     // nonexistent nodes a rewrite would drop
  Keys keys;
  int rewrites;
  int loads;
  int edits = 0;
  bool drop_bad_node_after = true;
  Rewritten rewritten = Rewritten::kSame;
};

TEST(BrowserLoadTest, QuestionsBeforeRewriteLoadAndExit) {
  const std::string x = ExtKey(bk::kAltX);
  const std::string k = ExtKey(bk::kAltK);
  const std::string c = ExtKey(bk::kAltC);
  const std::string esc = "\x1b";
  const FlowCase cases[] = {
      // Exit.
      {"exit", true, false, 0, {x, "y"}, 0, 1},
      {"exit, rewrite", true, true, 0, {x, "y", "y"}, 1, 1},
      {"exit, keep the packet", true, true, 0, {x, "y", "n"}, 0, 1},
      {"exit, safety off", false, true, 0, {x}, 1, 1},
      {"exit, safety off, nothing deleted", false, false, 0, {x}, 0, 1},
      {"exit, nonexistent nodes, edit them",
       true,
       false,
       2,
       {x, "y", "y", "y"},
       1,
       1,
       1},
      {"exit, nonexistent nodes refused, option off",
       true,
       false,
       1,
       {x, "y", "n", "y", x, "y"},
       0,
       1,
       0,
       false},
      {"exit, nonexistent nodes refused, option kept",
       true,
       false,
       1,
       {x, "y", "n", "n", x, "y", "y", "n"},
       1,
       1,
       0,
       true},
      {"exit, deleted and nonexistent",
       true,
       true,
       1,
       {x, "y", "y", "n"},
       1,
       1},
      {"exit, safety off, nonexistent", false, false, 1, {x}, 1, 1},
      // Load a new packet.
      {"load, nothing to write", true, false, 0, {k, "y"}, 0, 2},
      {"ESC loads with the menus off", true, false, 0, {esc, "y"}, 0, 2},
      {"load, rewrite first", true, true, 0, {k, "y", "y", "y"}, 1, 2},
      {"load, drop the marks", true, true, 0, {k, "y", "y", "n"}, 0, 2},
      {"load, not proceeding", true, true, 0, {k, "y", "n", x, "y", "n"}, 0, 1},
      {"load, nonexistent nodes", true, false, 1, {k, "y", "y", "n"}, 1, 2},
      {"load, nonexistent refused",
       true,
       false,
       1,
       {k, "y", "n", "y", x, "y"},
       0,
       1,
       0,
       false},
      {"load, no", true, false, 0, {k, "n", x, "y"}, 0, 1},
      {"load, safety off, deleted", false, true, 0, {k}, 1, 2},
      // Rewrite the packet.
      {"rewrite, pre-scanned again",
       true,
       true,
       0,
       {c, "y", "y", x, "y"},
       1,
       1,
       0,
       true,
       Rewritten::kFewerItems},
      {"rewrite, nothing deleted", true, false, 0, {c, "y", x, "y"}, 1, 1},
      {"rewrite, every item dropped",
       true,
       true,
       0,
       {c, "y", "y"},
       1,
       2,
       0,
       true,
       Rewritten::kGone},
      {"rewrite, no", true, true, 0, {c, "n", x, "y", "n"}, 0, 1},
      {"rewrite, not proceeding",
       true,
       true,
       0,
       {c, "y", "n", x, "y", "n"},
       0,
       1},
      {"rewrite, nonexistent refused",
       true,
       false,
       1,
       {c, "y", "n", "n", x, "y", "y", "n"},
       1,
       1},
      {"rewrite, safety off",
       false,
       true,
       0,
       {c, x},
       1,
       1,
       0,
       true,
       Rewritten::kFewerItems},
  };
  for (const FlowCase& f : cases) {
    SCOPED_TRACE(f.what);
    BrowserRig h;
    h.WritePacket(test::Emails(3));
    App& app = h.t.app;
    app.set.safety = f.safety;
    app.set.use_pull_down = false;
    app.set.drop_bad_node = f.nonex > 0;
    h.ops.count_nonex = [&f](App& a) {
      return a.set.drop_bad_node ? f.nonex : 0;
    };
    if (f.deleted) {
      h.after_load = [](App& a) { SetTag(a, 2, kFlagDeleted, TagMode::kSet); };
    }
    h.on_rewrite = [&](App& a) {
      if (f.rewritten == Rewritten::kFewerItems) {
        h.WritePacket(test::Emails(2));
      } else if (f.rewritten == Rewritten::kGone) {
        h.t.dir.Write("P1.NET", std::string());
        ::remove(h.t.dir.File("P1.NET").c_str());
      }
      (void)a;
    };
    h.close_on_rewrite = true;
    h.queued = f.keys;
    h.Run();
    EXPECT_EQ(h.t.keys.Pending(), 0u);
    EXPECT_EQ(static_cast<int>(h.rewrites.size()), f.rewrites);
    for (bool open : h.rewrite_open) EXPECT_TRUE(open);
    EXPECT_EQ(h.load_calls, f.loads);
    EXPECT_EQ(h.nonex_edits, f.edits);
    EXPECT_EQ(app.set.drop_bad_node, f.nonex > 0 && f.drop_bad_node_after);
    if (f.rewritten == Rewritten::kFewerItems) {
      // Browsing went on with the packet as rewritten.
      EXPECT_EQ(app.pkt.item_count, 2);
      EXPECT_EQ(app.counts.deleted, 0);
    }
    if (f.loads == 2) {
      // Whatever was not written is dropped before the next packet.
      EXPECT_EQ(app.counts.deleted, 0);
      EXPECT_EQ(app.pkt.packet_fn, 0);
    }
  }
}

// Every way of leaving a packet for another one deletes its item index:
// by the time the packet selection is shown again it is gone.
TEST(BrowserLoadTest, LeavingAPacketDeletesItsItemIndex) {
  const struct {
    const char* what;
    bool deleted_item;
    bool node_data;
    std::string keys;
  } cases[] = {
      {"Alt+K", false, true, "y"},
      {"Alt+K with a deleted item, not rewritten", true, true, "yyn"},
      {"no node data for the packet", false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BrowserRig h;
    h.WritePacket(test::Emails(2));
    if (c.deleted_item) h.Ext(bk::kDel);
    if (!c.keys.empty()) h.Ext(bk::kAltK);
    h.Type(c.keys);
    if (!c.node_data) h.ops.load_node_data = [](App&) { return false; };
    bool index_there = true;
    h.ops.load_packet = [&](App& app) {
      if (h.load_calls == 1) index_there = h.t.dir.Exists("P1.VX2");
      return h.Load(app);
    };
    h.Run();
    EXPECT_EQ(h.load_calls, 2);
    EXPECT_FALSE(index_there);
    EXPECT_TRUE(h.rewrites.empty());
  }
}

TEST(BrowserLoadTest, ExitShowsHowManyItemsWillBeDeleted) {
  BrowserRig h;
  h.WritePacket(test::Emails(3));
  h.after_load = [](App& a) {
    SetTag(a, 1, kFlagDeleted, TagMode::kSet);
    SetTag(a, 3, kFlagDeleted, TagMode::kSet);
  };
  h.Ext(bk::kAltX);
  h.Type("n");
  h.ExitKeysDeleted();
  h.Run();
  ASSERT_GE(h.shown.size(), 2u);
  // The browser redrawn after the "no": the question still in place.
  EXPECT_TRUE(h.shown.back().line1.starts_with(
      "Are you sure you want to exit VEXA-II? [Y/n]  No."));
  EXPECT_TRUE(
      h.shown.back().line2.starts_with("2 items will be PERMANENTLY deleted!"));
}

TEST(BrowserLoadTest, NonexistentNodeQuestionsAreWorded) {
  BrowserRig h;
  h.WritePacket(test::Emails(3));
  h.t.app.set.drop_bad_node = true;
  h.ops.count_nonex = [](App& a) { return a.set.drop_bad_node ? 1 : 0; };
  h.Ext(bk::kAltC);
  h.Type("yn");  // rewrite; not proceeding with one nonexistent node...
  h.Type("y");   // ...and the option turned off
  h.ExitKeys();
  h.Run();
  EXPECT_FALSE(h.t.app.set.drop_bad_node);
  ASSERT_FALSE(h.shown.empty());
  EXPECT_TRUE(h.shown.back().line1.starts_with(
      "Do you want to turn the DROP_BAD_NODE option OFF? [y/N]  Yes."));
}

// With the program's own rewrite: the packet on disk loses its deleted
// items and the browser goes on with what is left, or loads another
// packet when nothing is left.
TEST(BrowserLoadTest, RewriteThePacketOnDisk) {
  struct Case {
    const char* what;
    std::vector<int32_t> deleted;
    int items_after;  // 0: the packet is emptied, out of the list
    int loads;
  };
  const Case cases[] = {
      {"one item deleted", {2}, 2, 1},
      {"every item deleted", {1, 2, 3}, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BrowserRig h;
    h.WritePacket(test::Emails(3));
    h.ops.rewrite = Rewrite;
    h.after_load = [&c](App& a) {
      for (int32_t i : c.deleted) SetTag(a, i, kFlagDeleted, TagMode::kSet);
    };
    h.Ext(bk::kAltC);
    h.Type("yy");  // rewrite; the deleted items go
    if (c.items_after > 0) h.ExitKeys();
    h.Run();
    EXPECT_EQ(h.t.keys.Pending(), 0u);
    EXPECT_EQ(h.load_calls, c.loads);
    if (c.items_after > 0) {
      EXPECT_EQ(h.t.app.pkt.item_count, c.items_after);
      EXPECT_EQ(h.t.app.counts.deleted, 0);
      EXPECT_EQ(h.t.dir.Read("P1.NET").size(),
                test::Emails(c.items_after).bytes().size());
    } else {
      EXPECT_EQ(h.t.dir.Read("P1.NET"), "");
    }
  }
}

// SAFETY off: Alt+X with a deleted item and no nonexistent node rewrites
// the packet and leaves without a question.
TEST(BrowserLoadTest, SafetyOffExitRewritesWithoutAQuestion) {
  BrowserRig h;
  h.WritePacket(test::Emails(3));
  h.t.app.set.safety = false;
  h.ops.rewrite = Rewrite;
  h.ops.count_nonex = CountNonEx;
  h.after_load = [](App& a) { SetTag(a, 3, kFlagDeleted, TagMode::kSet); };
  h.Ext(bk::kAltX);
  h.Run();
  EXPECT_EQ(h.t.keys.Pending(), 0u);
  EXPECT_EQ(h.t.dir.Read("P1.NET").size(), test::Emails(2).bytes().size());
  EXPECT_FALSE(h.t.dir.Exists("P1.VX2"));
  // No question was put.
  EXPECT_EQ(h.t.Text(21).find("?"), std::string::npos);
  EXPECT_EQ(h.t.Text(22).find("?"), std::string::npos);
}

// A packet with an item whose only destination is not in the node list,
// DROP_BAD_NODE on: the exit asks about it and the rewrite drops the item.
class NonexistentNodeTest : public ::testing::Test {
 protected:
  NonexistentNodeTest() {
    fixture::Packet p = test::Emails(2);
    fixture::Item lost;
    lost.to_node = 9999;
    lost.text = "Item 3";
    p.Add(lost);
    h.WritePacket(p);
    fixture::NodeRecord one, two;
    one.node = 1;
    two.node = 2;
    fixture::WriteFile(h.t.dir.File("BBSDATA.NET"),
                       fixture::NodeList({one, two}));
    h.t.app.set.drop_bad_node = true;
    h.ops.load_node_data = LoadNodeData;
    h.ops.rewrite = Rewrite;
    h.ops.count_nonex = CountNonEx;
  }
  BrowserRig h;
};

TEST_F(NonexistentNodeTest, ExitAsksAboutTheNode) {
  h.Ext(bk::kAltX);
  h.Type("y");  // exit; the keys end at the next question
  EXPECT_THROW(h.Run(), test::KeysExhausted);
  EXPECT_TRUE(h.t.Text(22, 6).starts_with(
      "This packet references 1 nonexistent node!"));
  EXPECT_TRUE(h.t.Text(21, 6).starts_with(
      "Exiting will delete it!  Proceed anyway? [Y/n]"));
}

TEST_F(NonexistentNodeTest, RewriteAsksAboutTheNodes) {
  h.Ext(bk::kAltC);
  h.Type("y");  // rewrite; the keys end at the next question
  EXPECT_THROW(h.Run(), test::KeysExhausted);
  EXPECT_TRUE(h.t.Text(22, 6).starts_with(
      "This packet references 1 nonexistent node."));
  EXPECT_TRUE(h.t.Text(21, 6).starts_with(
      "Rewriting will delete it!  Proceed anyway? [Y/n]"));
}

TEST_F(NonexistentNodeTest, ExitDropsTheItem) {
  h.Ext(bk::kAltX);
  h.Type("yyn");  // exit, proceed, do not edit the list
  h.Run();
  EXPECT_EQ(h.t.keys.Pending(), 0u);
  EXPECT_EQ(h.t.dir.Read("P1.NET").size(), test::Emails(2).bytes().size());
}

TEST_F(NonexistentNodeTest, RefusedTheNodeStays) {
  h.Ext(bk::kAltX);
  h.Type("yny");  // exit, do not proceed, turn DROP_BAD_NODE off
  h.ExitKeys();   // now nothing would be dropped
  h.Run();
  EXPECT_EQ(h.t.keys.Pending(), 0u);
  EXPECT_FALSE(h.t.app.set.drop_bad_node);
  EXPECT_EQ(h.t.dir.Read("P1.NET").size(), 3 * (24 + 6));
}

}  // namespace
}  // namespace vx2
