// The browser's keys of the item selection list (Alt+I) and the packet
// summary (Alt+M).
#include <gtest/gtest.h>

#include <string>

#include "netview/packet_summary.h"
#include "selectview/item_list.h"
#include "startup/browser_harness.h"

namespace vx2 {
namespace {

using test::BrowserRig;
namespace bk = browser_keys;

TEST(BrowserListsTest, TheItemChosenFromTheListBecomesCurrent) {
  struct Case {
    int32_t chosen;
    int32_t current;
  } cases[] = {{4, 4}, {0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    BrowserRig h;
    h.WritePacket(test::Emails(5));
    int32_t opened_on = 0;
    h.ops.select_item = [&](App& app) {
      opened_on = app.pkt.current;
      return c.chosen;
    };
    h.Ext(bk::kUp);
    h.Ext(bk::kAltI);
    h.ExitKeys();
    h.Run();
    EXPECT_EQ(opened_on, 2);
    EXPECT_EQ(h.t.app.pkt.current, c.current);
    ASSERT_FALSE(h.shown.empty());
    // The browser is painted again with the current item.
    EXPECT_EQ(h.shown.back().item, c.current);
    EXPECT_EQ(h.LoTones(), 0);
  }
}

TEST(BrowserListsTest, AltMOpensTheSummaryAndRepaints) {
  BrowserRig h;
  h.WritePacket(test::Emails(3));
  int opened = 0;
  size_t shown_before = 0;
  h.ops.packet_summary = [&](App&) {
    ++opened;
    shown_before = h.shown.size();
  };
  h.Ext(bk::kAltM);
  h.ExitKeys();
  h.Run();
  EXPECT_EQ(opened, 1);
  // The header panel is shown again after the summary.
  EXPECT_GT(h.shown.size(), shown_before);
  EXPECT_EQ(h.LoTones(), 0);
}

TEST(BrowserListsTest, TheProgramsOwnListsAreWired) {
  const BrowserOps ops = DefaultBrowserOps();
  EXPECT_TRUE(ops.select_item != nullptr);
  EXPECT_TRUE(ops.packet_summary != nullptr);
  // Through the program's item list: two Downs and ENTER choose item 3.
  BrowserRig h;
  h.WritePacket(test::Emails(5));
  h.ops.select_item = ops.select_item;
  h.Ext(bk::kAltI);
  h.Ext(bk::kDown);
  h.Ext(bk::kDown);
  h.Type("\r");
  h.ExitKeys();
  h.Run();
  EXPECT_EQ(h.t.app.pkt.current, 3);
}

}  // namespace
}  // namespace vx2
