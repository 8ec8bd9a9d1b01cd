// The values every view paints stay off the captions and frames of the
// screen block they are painted into, on every screen height: each view is
// shown with its widest values, and every cell the block itself draws must
// still read as the block has it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "netview/nonex_list.h"
#include "packetview/select_packet.h"
#include "platform/cell_screen.h"
#include "select/search_criteria.h"
#include "startup/real_views_rig.h"
#include "ui/resource_file.h"
#include "ui/screen_state.h"

namespace vx2 {
namespace {

using test::RealViewsRig;
namespace bk = browser_keys;

std::string Ext(int scan) { return ExtKey(scan); }
const std::string kEsc = "\x1b";

// Where a view draws a block: the name (the size suffix is added for
// blocks that have one per height) and its top-left cell.
struct Placed {
  std::string block;
  bool sized;
  int row25;  // the row on 25 lines
  enum Move { kFixed, kMid, kCentred } move = kMid;
  int col = 1;
  int bar_col = 0;  // a column where a scroll bar takes the frame's place
  // Captions the view blanks on purpose (a row it leaves without a value).
  std::vector<std::string> cleared = {};
};

// The block's top row on the screen as the view places it.
int TopRow(App& app, const Placed& p, const std::string& name) {
  switch (p.move) {
    case Placed::kFixed:
      return p.row25;
    case Placed::kMid:
      return MidRow(app.scr, p.row25);
    case Placed::kCentred: {
      const std::string payload = GetGUI(app, name);
      const int height = static_cast<uint8_t>(payload[1]);
      return static_cast<int>(
          std::floor((app.scr.lines - height + 1) / 2.0 + 0.5));
    }
  }
  return p.row25;
}
int LeftCol(App& app, const Placed& p, const std::string& name) {
  if (p.move != Placed::kCentred) return p.col;
  const int width = static_cast<uint8_t>(GetGUI(app, name)[0]);
  return static_cast<int>(std::floor((81 - width) / 2.0 + 0.5));
}

// The cells where the block draws a character of its own (a caption, a
// frame) that the view's screen does not show.
std::vector<std::string> Overlaps(App& app, const CellScreen& shown,
                                  const Placed& p) {
  const std::string name = p.block + (p.sized ? app.scr.suffix : "");
  EXPECT_NE(GetGUI(app, name), "") << name;
  const int top = TopRow(app, p, name);
  const int left = LeftCol(app, p, name);
  // The block alone, over cells no block draws (its transparent cells
  // leave them).
  CellScreen& s = app.sys.screen;
  s.Reset(shown.Rows());
  for (int r = 1; r <= s.Rows(); ++r) {
    for (int c = 1; c <= CellScreen::kCols; ++c) s.Set(r, c, Cell{0, 0});
  }
  ShowGUI(app, top, left, name);
  std::vector<std::string> out;
  for (int r = 1; r <= s.Rows(); ++r) {
    std::vector<bool> may_clear(CellScreen::kCols + 1, false);
    const std::string text = " " + s.RowText(r);
    for (const std::string& word : p.cleared) {
      for (size_t at = text.find(word); at != std::string::npos;
           at = text.find(word, at + 1)) {
        for (size_t k = 0; k < word.size(); ++k) may_clear[at + k] = true;
      }
    }
    for (int c = 1; c <= CellScreen::kCols; ++c) {
      const uint8_t own = s.At(r, c).ch;
      if (own == 0 || own == ' ' || c == p.bar_col) continue;
      const uint8_t seen = shown.At(r, c).ch;
      if (seen == own || (seen == ' ' && may_clear[static_cast<size_t>(c)])) {
        continue;
      }
      out.push_back(name + " row " + std::to_string(r) + " col " +
                    std::to_string(c) + ": '" + std::string(1, own) +
                    "' under '" + std::string(1, seen) + "'");
    }
  }
  return out;
}

// A view opened from the browser: the keys to it, the keys inside it up
// to the one it waits for while the screen is looked at, and the blocks
// on the screen then.
struct ViewCase {
  const char* name;
  int item;                       // the item the browser stands on
  std::vector<std::string> open;  // the screen seen waits for the next key
  std::vector<std::string> leave;
  std::vector<Placed> blocks;
  bool search_form_filled = false;
};

TEST(ScreenFieldsTest, NoValueCoversACaptionOfItsBlock) {
  const ViewCase cases[] = {
      {"browser",
       test::kMailItem,
       {},
       {},
       {{"main", true, 1, Placed::kFixed},
        {"itemheader", true, 6, Placed::kFixed}}},
      {"QOR NetUp box",
       test::kQorItem,
       {},
       {},
       {{"itemheader", true, 6, Placed::kFixed},
        {"qornetup", false, 13, Placed::kMid, 45}}},
      {"node detail, old flags",
       test::kMailItem,
       {Ext(bk::kAltF)},
       {kEsc},
       {{"sysdetailold", true, 6, Placed::kFixed}}},
      {"node detail, new flags",
       test::kMailItem,
       {Ext(bk::kAltF), "\x06"},
       {kEsc},
       {{"sysdetailnew", true, 6, Placed::kFixed}}},
      {"destination list",
       test::kMailItem,
       {Ext(bk::kAltL)},
       {kEsc},
       {{"destlist", true, 6, Placed::kFixed}}},
      {"node list",
       test::kMailItem,
       {Ext(bk::kAltN)},
       {kEsc},
       {{"netlist", true, 2, Placed::kFixed}}},
      {"sub data",
       test::kPostItem,
       {Ext(bk::kAltU)},
       {kEsc},
       {{"subdata", true, 6, Placed::kFixed}}},
      {"linker data",
       test::kLinkerItem,
       {"\r"},
       {kEsc},
       {{"linkerdata", true, 6, Placed::kFixed}}},
      {"file-link data",
       test::kFileLinkItem,
       {"\r"},
       {kEsc},
       {{"flinkdata", true, 6, Placed::kFixed}}},
      {"file request",
       test::kFileRequestItem,
       {"\r"},
       {kEsc},
       {{"ftsdata",
         true,
         6,
         Placed::kFixed,
         1,
         0,
         {"Size:", "Part:", "Value:"}}}},
      {"file transfer",
       test::kFileTransferItem,
       {"\r"},
       {kEsc},
       {{"ftsdata", true, 6, Placed::kFixed}}},
      {"no text",
       test::kSubAddItem,
       {"\r"},
       {" "},
       {{"notextitem", false, 8, Placed::kMid, 22}}},
      {"search form",
       test::kMailItem,
       {Ext(bk::kF10)},
       {kEsc},
       {{"searchform", false, 1}},
       true},
      {"tag menu",
       test::kMailItem,
       {Ext(bk::kF3)},
       {kEsc},
       {{"tagmenu", false, 0, Placed::kCentred}}},
      {"help topics",
       test::kMailItem,
       {Ext(bk::kF1)},
       {kEsc},
       {{"helpmain", true, 6, Placed::kFixed}}},
      {"help commands",
       test::kMailItem,
       {Ext(bk::kF1), Ext(bk::kDown), "\r"},
       {kEsc, kEsc},
       {{"helptopic", true, 6, Placed::kFixed}}},
      {"help text",
       test::kMailItem,
       {Ext(bk::kF1), "\r"},
       {kEsc, kEsc},
       {{"helptext", true, 1, Placed::kFixed, 1, 80}}},
  };
  for (const int lines : {25, 43, 50}) {
    for (const ViewCase& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << ", " << lines << " rows");
      RealViewsRig h(lines);
      if (c.search_form_filled) {
        SearchCriteria& s = h.t.app.search;
        s.main_op = 6;  // ">=64"
        s.main_value = 64;
        s.minor_op = 5;  // "<=65535"
        s.minor_value = 65535;
        s.subtype = "GENERAL";
        s.subtype_set = 255;
        s.from_user = s.to_user = 32767;
        s.from_node = s.to_node = 65535;
        s.from_set = s.to_set = 255;
        s.age_op = s.method_op = 5;
        s.age_value = 999;
        s.length_op = 5;
        s.length_value = 32767;
        s.method_value = 998;
        s.text = std::string(72, 'T');
        s.text_set = 255;
        s.include_deleted = 255;
      }
      h.ToItem(c.item);
      h.Keys(c.open);
      h.Keys(c.leave);
      h.ExitKeys();
      const size_t seen_at = static_cast<size_t>(c.item - 1) + c.open.size();
      size_t typed = 0;
      CellScreen seen;
      h.t.keys.before_key = [&](const std::string&) {
        if (typed++ == seen_at) seen = h.t.screen;
      };
      try {
        h.Run();
      } catch (const test::KeysExhausted&) {
        std::string screen;
        for (int r = 1; r <= h.t.app.scr.lines; ++r)
          screen += h.t.Text(r) + "\n";
        ADD_FAILURE() << "the view wanted more keys\n" << screen;
        continue;
      }
      EXPECT_EQ(h.t.keys.Pending(), 0u);
      ASSERT_EQ(seen.Rows(), lines);
      for (const Placed& p : c.blocks) {
        EXPECT_EQ(Overlaps(h.t.app, seen, p), std::vector<std::string>{});
      }
    }
  }
}

// The views the browser opens only on its way to a rewrite or a packet:
// the nonexistent-node list and the packet selection.
TEST(ScreenFieldsTest, NoValueCoversACaptionOfTheListsAroundTheBrowser) {
  for (const int lines : {25, 43, 50}) {
    SCOPED_TRACE(::testing::Message() << lines << " rows");
    test::TestApp t;
    t.app.gui.installed = {std::string(VX2_BINARY_DIR) + "/VEXA2GUI.BIN"};
    LoadATable(t.app);
    t.FullScreen();
    t.app.set.use_pull_down = false;
    t.app.set.max_rez_gui = true;
    SetMode(t.app, lines);
    CellScreen seen;
    t.keys.before_key = [&](const std::string&) { seen = t.screen; };

    NonExEntry widest;
    widest.node = 65535;
    widest.count = 99999999;
    widest.oldest = widest.newest = 999;
    NonExEntry cut = widest;
    cut.mark = 0;
    cut.cutoff = 999;
    t.app.nonex = {widest, cut};
    t.keys.Type("\x1b");  // leaves the list
    t.keys.Type("y");     // with these settings
    EditNonEx(t.app);
    EXPECT_EQ(Overlaps(t.app, seen, {"nonexlist", true, 6, Placed::kFixed}),
              std::vector<std::string>{});

    SetMode(t.app, lines);
    t.app.lists.nets = {Network{}, Network{0, std::string(16, 'N'), "/a/", 1}};
    t.app.lists.packs = {PacketEntry{0, "", -1},
                         PacketEntry{1, "LONGNAME.NET", 2147483647},
                         PacketEntry{0, "OTHER.NET", 1}};
    t.keys.Type("\r");
    SelectPacket(t.app);
    EXPECT_EQ(Overlaps(t.app, seen, {"packetselect", true, 6, Placed::kFixed}),
              std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace vx2
