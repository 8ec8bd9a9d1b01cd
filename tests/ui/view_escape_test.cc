// ESC in every view that has pull-down menus: with the menus off it leaves
// the view; with them on it opens them, and ESC from the menus leaves the
// view, whatever was typed before.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixtures/fixtures.h"
#include "fixtures/subs_lines.h"
#include "itemview/sub_viewer.h"
#include "itemview/text_viewer.h"
#include "netview/dest_list.h"
#include "netview/net_list.h"
#include "netview/node_detail.h"
#include "netview/nonex_list.h"
#include "netview/packet_summary.h"
#include "selectview/item_list.h"
#include "selectview/list_rig.h"

namespace vx2 {
namespace {

using test::Node;

struct View {
  const char* name;
  std::function<void(test::ListRig&)> run;
};

const View kViews[] = {
    {"network node list", [](test::ListRig& r) { ListNet(r.t.app); }},
    {"destination list", [](test::ListRig& r) { ListDest(r.t.app, 1); }},
    {"nonexistent nodes",
     [](test::ListRig& r) {
       NonExEntry e;
       e.node = 99;
       e.count = 1;
       r.t.app.nonex = {e};
       EditNonEx(r.t.app);
     }},
    {"node detail",
     [](test::ListRig& r) { ShowNode(r.t.app, 1, 0, true, 0, false); }},
    {"sub data",
     [](test::ListRig& r) {
       r.t.app.item.main_type = 3;
       int32_t item = 1;
       ShowSub(r.t.app, "GEN", item);
     }},
    {"text viewer",
     [](test::ListRig& r) {
       int32_t item = 1;
       ShowText(r.t.app, item);
     }},
    {"packet summary", [](test::ListRig& r) { PktSumm(r.t.app); }},
    {"item selection list", [](test::ListRig& r) { SelectItem(r.t.app); }},
};

class ViewEscapeTest : public ::testing::Test, public test::ListRig {
 protected:
  void SetUp() override {
    Nodes({Node(1, "One"), Node(2, "Two"), Node(test::kOwnNode, "Home")});
    t.dir.Write("SUBS.A", fixture::SubsLine("GEN", 12, "", "Chat") + "\r\n");
  }
  // Runs the view with the keys and reports whether it returned having
  // taken every key.
  bool Leaves(const View& v, const std::vector<std::string>& keys,
              size_t grab = SIZE_MAX) {
    ResetKeys();
    Grab(grab);
    fixture::Item mail;
    mail.text = std::string("T\0S@1\r\nLine\r\n", 13);
    LoadItems({mail, mail});
    // The text viewer looks at the keyboard between lines while the
    // clock moves; standing still, every key goes to its waits.
    t.clock.step_ms = std::string(v.name) == "text viewer" ? 0 : 10;
    for (const std::string& k : keys) Press(k);
    const bool returned = RunView([&] { v.run(*this); });
    return returned && t.keys.Pending() == 0;
  }
};

TEST_F(ViewEscapeTest, WithTheMenusOffEscLeaves) {
  for (const View& v : kViews) {
    SCOPED_TRACE(v.name);
    t.app.set.use_pull_down = false;
    EXPECT_TRUE(Leaves(v, {"\x1b"}));
  }
}

TEST_F(ViewEscapeTest, WithTheMenusOnEscOpensThemAndEscFromThemLeaves) {
  for (const View& v : kViews) {
    SCOPED_TRACE(v.name);
    t.app.set.use_pull_down = true;
    EXPECT_TRUE(Leaves(v, {"\x1b", "\x1b"}, 1));
    EXPECT_EQ(Shot(1, 73, 6), " Help ");  // the bar was up
  }
}

TEST_F(ViewEscapeTest, WhatWasTypedBeforeChangesNothing) {
  // A refused key, the menus opened and left with Left and Right, then a
  // second round: every time ESC in the menus leaves.
  const std::string left = ExtKey(75), right = ExtKey(77);
  for (const View& v : kViews) {
    SCOPED_TRACE(v.name);
    t.app.set.use_pull_down = true;
    EXPECT_TRUE(Leaves(v, {"z", "\x1b", left, right, "\x1b"}));
  }
}

TEST_F(ViewEscapeTest, MenusMissingFromTheResourceFileLeaveAtOnce) {
  for (const View& v : kViews) {
    SCOPED_TRACE(v.name);
    t.app.set.use_pull_down = true;
    // The menus' blocks are not in the index: PDKey cannot show them.
    ResetKeys();
    fixture::Item mail;
    mail.text = std::string("T\0S@1\r\nLine\r\n", 13);
    LoadItems({mail, mail});
    t.clock.step_ms = std::string(v.name) == "text viewer" ? 0 : 10;
    std::vector<ResourceEntry> kept;
    for (const ResourceEntry& e : t.app.gui.entries) {
      if (e.name.rfind("pdm_", 0) != 0) kept.push_back(e);
    }
    const std::vector<ResourceEntry> all = t.app.gui.entries;
    t.app.gui.entries = kept;
    Press("\x1b");
    EXPECT_TRUE(RunView([&] { v.run(*this); }));
    EXPECT_EQ(t.keys.Pending(), 0u);
    t.app.gui.entries = all;
  }
}

}  // namespace
}  // namespace vx2
