// Every view opened from the browser gives back a whole browser screen:
// whatever it painted over is painted again when it returns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/real_views_rig.h"

namespace vx2 {
namespace {

using test::RealViewsRig;
namespace bk = browser_keys;

// The browser screen without the clock, which moves while a view is open.
std::string Screen(const test::TestApp& t) {
  std::string out;
  for (int r = 1; r <= t.app.scr.lines; ++r) {
    std::string row = t.Text(r);
    // Row 1 is compared in its first 32 columns only, which leaves out the clock; the other rows
    // count in full.
    if (r == 1) row = row.substr(0, 32);
    out += row + "\n";
  }
  return out;
}

std::string Ext(int scan) { return ExtKey(scan); }

// The keys in view must lead back to the browser, with one leaving key for each level opened: help
// and a topic within it need two ESC.
struct ViewCase {
  const char* name;
  int item;                       // the item the view is for
  std::vector<std::string> view;  // opens the view and leaves it
  bool pull_down = false;
};

TEST(ViewReturnTest, TheBrowserScreenIsWholeAfterEveryView) {
  const std::string esc = "\x1b";
  const ViewCase cases[] = {
      {"help F1", test::kMailItem, {Ext(bk::kF1), esc}},
      {"help ?", test::kMailItem, {"?", esc}},
      {"help topic",
       test::kMailItem,
       {Ext(bk::kF1), Ext(bk::kDown), "\r", esc, esc}},
      {"help text", test::kMailItem, {Ext(bk::kF1), "\r", esc, esc}},
      {"tag menu", test::kMailItem, {Ext(bk::kF3), esc}},
      {"search form", test::kMailItem, {Ext(bk::kF10), esc}},
      {"node detail", test::kMailItem, {Ext(bk::kAltF), esc}},
      {"destination list", test::kMailItem, {Ext(bk::kAltL), esc}},
      {"node list", test::kMailItem, {Ext(bk::kAltN), esc}},
      {"text viewer", test::kMailItem, {"\r", " "}},
      {"no text", test::kSubAddItem, {"\r", " "}},
      {"sub data", test::kPostItem, {Ext(bk::kAltU), esc}},
      {"sub data, node list",
       test::kPostItem,
       {Ext(bk::kAltU), Ext(bk::kAltN), esc, esc}},
      {"linker data", test::kLinkerItem, {"\r", esc}},
      {"linker data, its text", test::kLinkerItem, {"\r", "\r", " ", esc}},
      {"file transfer", test::kFileTransferItem, {"\r", esc}},
      {"menus", test::kMailItem, {esc, esc}, true},
      {"go to item", test::kMailItem, {Ext(bk::kAltG), "\r"}},
  };
  // Both screen heights are run, as the place of a view and the rows it covers can depend on the
  // number of rows.
  for (const int lines : {25, 50}) {
    for (const ViewCase& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << ", " << lines << " rows");
      RealViewsRig h(lines);
      h.t.app.set.use_pull_down = c.pull_down;
      std::string before, after;
      size_t typed = 0;
      // Index of the first key of the view, counting on ToItem to type one key per step: for item
      // 3 the moves are keys 0 and 1, and the view opens with key 2.
      const size_t view_at = static_cast<size_t>(c.item - 1);
      h.t.keys.before_key = [&](const std::string& key) {
        // Taken before the opening key acts, so it is the browser with the item already selected.
        if (typed++ == view_at) before = Screen(h.t);
        // The first Alt+X arrives once the view has been left; later ones do not overwrite the
        // sample.
        if (after.empty() && key == ExtKey(bk::kAltX)) after = Screen(h.t);
      };
      h.ToItem(c.item);
      h.Keys(c.view);
      h.ExitKeys();
      h.Run();
      EXPECT_EQ(h.t.keys.Pending(), 0u);
      // Without this, two samples that were never taken would compare equal and the case would
      // pass.
      ASSERT_NE(before, "");
      EXPECT_EQ(after, before);
    }
  }
}

}  // namespace
}  // namespace vx2
