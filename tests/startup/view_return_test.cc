// Every view opened from the browser gives back a whole browser screen:
// whatever it painted over is painted again when it returns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/ext_records.h"
#include "fixtures/fixtures.h"
#include "fixtures/subs_lines.h"
#include "items/header_panel.h"
#include "netdata/node_database.h"
#include "startup/browser_harness.h"
#include "ui/resource_file.h"
#include "ui/screens.h"

namespace vx2 {
namespace {

using test::BrowserRig;
namespace bk = browser_keys;

// The browser screen without the clock, which moves while a view is open.
std::string Screen(const test::TestApp& t) {
  std::string out;
  for (int r = 1; r <= t.app.scr.lines; ++r) {
    std::string row = t.Text(r);
    if (r == 1) row = row.substr(0, 32);
    out += row + "\n";
  }
  return out;
}

std::string Ext(int scan) { return ExtKey(scan); }

// Item 1 an e-mail, item 2 a post of the sub GEN, item 3 a linker item.
fixture::Packet ThreeKinds() {
  fixture::Packet p;
  fixture::Item mail;
  mail.text = "Hello\r\n";
  p.Add(mail);
  fixture::Item post;
  post.main_type = 26;
  post.text = std::string("GEN\0Title\0From\r\nDate\r\nBody\r\n", 28);
  p.Add(post);
  fixture::Item linker;
  linker.main_type = 10;
  const fixture::Bytes record = fixture::LinkerRecord{}.Encode();
  linker.text = std::string(record.begin(), record.end()) + "Text\r\n";
  p.Add(linker);
  return p;
}

struct ViewCase {
  const char* name;
  std::vector<std::string> before;  // keys to the item the view is for
  std::vector<std::string> view;    // opens the view and leaves it
  bool pull_down = false;
};

TEST(ViewReturnTest, TheBrowserScreenIsWholeAfterEveryView) {
  const std::string esc = "\x1b";
  const std::string up = Ext(bk::kUp);
  const ViewCase cases[] = {
      {"help F1", {}, {Ext(bk::kF1), esc}},
      {"help ?", {}, {"?", esc}},
      {"help topic", {}, {Ext(bk::kF1), Ext(bk::kDown), "\r", esc, esc}},
      {"help text", {}, {Ext(bk::kF1), "\r", esc, esc}},
      {"tag menu", {}, {Ext(bk::kF3), esc}},
      {"search form", {}, {Ext(bk::kF10), esc}},
      {"node detail", {}, {Ext(bk::kAltF), esc}},
      {"destination list", {}, {Ext(bk::kAltL), esc}},
      {"node list", {}, {Ext(bk::kAltN), esc}},
      {"text viewer", {}, {"\r", " "}},
      {"sub data", {up}, {Ext(bk::kAltU), esc}},
      {"sub data, node list", {up}, {Ext(bk::kAltU), Ext(bk::kAltN), esc, esc}},
      {"linker data", {up, up}, {"\r", esc}},
      {"linker data, its text", {up, up}, {"\r", "\r", " ", esc}},
      {"menus", {}, {esc, esc}, true},
      {"go to item", {}, {Ext(bk::kAltG), "\r"}},
  };
  for (const int lines : {25, 50}) {
    for (const ViewCase& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << ", " << lines << " rows");
      BrowserRig h;
      h.t.app.gui.installed = {std::string(VX2_BINARY_DIR) + "/VEXA2GUI.BIN"};
      LoadATable(h.t.app);
      h.t.app.set.use_pull_down = c.pull_down;
      h.t.app.set.max_rez_gui = true;
      h.ops.show_item = ShowItem;
      fixture::NodeRecord one, two;
      one.node = 1;
      two.node = 2;
      fixture::WriteFile(h.t.dir.File("BBSDATA.NET"),
                         fixture::NodeList({one, two}));
      h.t.dir.Write("SUBS.A",
                    fixture::SubsLine("GEN", 2, "G", "General") + "\r\n");
      h.after_load = [&h, lines](App& app) {
        ASSERT_TRUE(ReadNet(app, h.t.dir.path() + "/"));
        // As the packet selection leaves it: the browser screen, whole.
        SetMode(app, lines);
        app.scr.main_on_display = false;
        ShowMain(app);
        ShowGUI(app, 6, 1, "itemheader" + app.scr.suffix);
      };
      h.WritePacket(ThreeKinds());
      std::string before, after;
      size_t typed = 0;
      h.t.keys.before_key = [&](const std::string& key) {
        if (typed++ == c.before.size()) before = Screen(h.t);
        if (after.empty() && key == ExtKey(bk::kAltX)) after = Screen(h.t);
      };
      for (const std::string& key : c.before) h.queued.push_back(key);
      for (const std::string& key : c.view) h.queued.push_back(key);
      h.ExitKeys();
      h.Run();
      EXPECT_EQ(h.t.keys.Pending(), 0u);
      ASSERT_NE(before, "");
      EXPECT_EQ(after, before);
    }
  }
}

}  // namespace
}  // namespace vx2
