#include "ui/pull_down.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rescomp/bin_format.h"
#include "support/test_app.h"
#include "ui/menu_blocks.h"
#include "ui/resource_file.h"

namespace vx2 {
namespace {

using test::MenuEntry;
using test::TestApp;

const std::string kEsc = "\x1b";
const std::string kEnter = "\r";
constexpr int kUp = 72, kDown = 80, kLeft = 75, kRight = 77, kEndKey = 79;

std::string Ext(int scan) {
  return std::string(1, '\0') + static_cast<char>(scan);
}

// Every cell different, with blinking and non-blinking attributes.
void FillPattern(CellScreen& s) {
  for (int r = 1; r <= s.Rows(); ++r) {
    for (int c = 1; c <= CellScreen::kCols; ++c) {
      s.Set(r, c,
            Cell{static_cast<uint8_t>('a' + (r * 3 + c) % 26),
                 static_cast<uint8_t>((r * 37 + c * 11) & 0xFF)});
    }
  }
}

std::vector<Cell> AllCells(const TestApp& t) {
  std::vector<Cell> cells;
  for (int r = 1; r <= t.screen.Rows(); ++r) {
    for (int c = 1; c <= CellScreen::kCols; ++c) cells.push_back(t.At(r, c));
  }
  return cells;
}

// The browser's set: "mainfile" with a separator and an extended key,
// "mainselect" and the rest one entry each, and "help" under column 73.
void LoadMenus(TestApp& t, bool with_help = true) {
  std::vector<rescomp::Block> blocks = {
      test::PdmIndex({3, 10, 19, 26, 35, 45, 55, 64, 73}),
      test::PdmData("mainfile", "File",
                    {{"Load new packet", "Alt+K", Ext(37)},
                     {"\x04", "", "-"},
                     {"Rewrite packet", "Alt+C", Ext(46)},
                     {"Tag menu", "T", "T"},
                     {"Exit", "Alt+X", Ext(45)}}),
      test::PdmData("mainselect", "Select", {{"Go to item", "Alt+G", Ext(34)}}),
  };
  for (const char* name : {"mainview", "maindelete", "mainrestore",
                           "mainextract", "mainsearch", "mainconfig"}) {
    blocks.push_back(test::PdmData(name, name, {{"Entry", "X", "X"}}));
  }
  if (with_help) {
    blocks.push_back(test::PdmData(
        "help", "Help", {{"Help topics", "F1", Ext(59)}, {"About", "", "A"}}));
  }
  t.app.gui.installed.clear();
  t.dir.Write("VEXA2GUI.BIN", rescomp::BuildBin(blocks));
  LoadATable(t.app);
}

TEST(MenuBarTest, EveryBarFillsRowOneWithTitlesAtTheirColumns) {
  for (int set = 1; set <= 10; ++set) {
    SCOPED_TRACE(set);
    const std::string bar = MenuBar(set);
    ASSERT_EQ(bar.size(), 80u);
    EXPECT_EQ(bar.substr(72, 6), " Help ");
  }
  const std::string bar1 = MenuBar(1);
  const std::vector<std::pair<int, std::string>> titles = {
      {3, "File"},    {10, "Select"},  {19, "View"},
      {26, "Delete"}, {35, "Restore"}, {45, "Extract"},
      {55, "Search"}, {64, "Config"},  {73, "Help"}};
  for (const auto& [col, title] : titles) {
    EXPECT_EQ(bar1.substr(col - 1, title.size() + 2), " " + title + " ");
  }
  EXPECT_EQ(MenuBar(2).substr(35, 8), " Search ");
  EXPECT_EQ(MenuBar(9).substr(12, 9), " Process ");
  EXPECT_EQ(MenuBar(10)[0], '\xCD');
  EXPECT_EQ(MenuSet(31), 10);
  EXPECT_EQ(MenuSet(2), 0);
  EXPECT_EQ(MenuName(12), "maindelete");
  EXPECT_EQ(MenuName(33), "");
}

TEST(PDKeyTest, KeysChooseEntries) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    std::string result;
    int tones;
  };
  const Case cases[] = {
      {"enter on the first", {kEnter}, Ext(37), 0},
      {"down skips the separator", {Ext(kDown), kEnter}, Ext(46), 0},
      {"up from the first wraps to the last", {Ext(kUp), kEnter}, Ext(45), 0},
      {"up over the separator", {"2", "8", kEnter}, Ext(37), 0},
      {"end then up", {Ext(kEndKey), "8", kEnter}, "T", 0},
      {"a lower-case letter", {"t"}, "T", 0},
      {"an unknown key keeps the menu", {"q", "z", kEnter}, Ext(37), 2},
      {"escape", {kEsc}, "", 0},
      {"left to the help menu", {Ext(kLeft), kEnter}, Ext(59), 0},
      {"right from the help menu to File", {"4", "6", kEnter}, Ext(37), 0},
      {"right to the next menu", {Ext(kRight), kEnter}, Ext(34), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestApp t;
    t.FullScreen();
    LoadMenus(t);
    for (const std::string& k : c.keys) t.keys.Key(k);
    EXPECT_EQ(PDKey(t.app, 1, 9), c.result);
    EXPECT_EQ(t.speaker.tones.size(), static_cast<size_t>(c.tones));
    EXPECT_EQ(t.keys.Pending(), 0u);
  }
}

TEST(PDKeyTest, OpenMenuIsDrawnUnderItsTitle) {
  TestApp t;
  t.FullScreen();
  LoadMenus(t);
  // No keys: the menu is seen as it waits for the first one.
  t.keys.patience = 1;
  EXPECT_THROW(PDKey(t.app, 1, 9), test::KeysExhausted);
  EXPECT_EQ(t.Text(1),
            MenuBar(1).substr(0, 2) + " File " + MenuBar(1).substr(8));
  EXPECT_EQ(t.At(1, 4).attr,
            MakeAttr(t.app.set.pbar_sel_fore, t.app.set.pbar_sel_back));
  EXPECT_EQ(t.At(1, 12).attr,
            MakeAttr(t.app.set.pbar_text_fore, t.app.set.pbar_text_back));
  // w = 15, k = 5: inner width 23, box columns 3..31.
  EXPECT_EQ(t.Text(2, 3, 29), " \xC9" + std::string(25, '\xCD') + "\xBB ");
  EXPECT_EQ(t.Text(3, 3, 29), " \xBA Load new packet   Alt+K \xBA ");
  EXPECT_EQ(t.Text(4, 3, 29), " \xC7" + std::string(25, '\xC4') + "\xB6 ");
  EXPECT_EQ(t.Text(7, 3, 29), " \xBA Exit              Alt+X \xBA ");
  EXPECT_EQ(t.Text(8, 3, 29), " \xC8" + std::string(25, '\xCD') + "\xBC ");
  // The selection bar covers the inner blanks of the frame.
  const uint8_t sel_attr =
      MakeAttr(t.app.set.pbox_sel_fore, t.app.set.pbox_sel_back);
  EXPECT_EQ(t.At(3, 5).attr, sel_attr);
  EXPECT_EQ(t.At(3, 29).attr, sel_attr);
  EXPECT_EQ(t.At(3, 4).attr,
            MakeAttr(t.app.set.pbox_border, t.app.set.pbox_text_back));
  EXPECT_EQ(t.At(5, 6).attr,
            MakeAttr(t.app.set.pbox_text_fore, t.app.set.pbox_text_back));
}

// The bar leaves every entry it visited as the box drew it, the frame's
// inner blanks included.
TEST(PDKeyTest, TheBarLeavesNoColoursBehind) {
  TestApp t;
  t.FullScreen();
  LoadMenus(t);
  std::vector<std::vector<Cell>> rows;  // rows 3..7 at each key
  t.keys.before_key = [&](const std::string&) {
    for (int r = 3; r <= 7; ++r) {
      std::vector<Cell> row;
      for (int c = 3; c <= 31; ++c) row.push_back(t.At(r, c));
      rows.push_back(row);
    }
  };
  t.keys.Key(Ext(kDown));  // to "Rewrite packet"
  t.keys.Key(Ext(kDown));  // to "Tag menu"
  t.keys.Key(Ext(kUp));    // back to "Rewrite packet"
  t.keys.Key(Ext(kUp));    // back to "Load new packet"
  t.keys.Key(kEsc);
  PDKey(t.app, 1, 9);
  ASSERT_EQ(rows.size(), 5u * 5u);
  // At the first key and at the last the bar is on entry 1 again.
  for (size_t r = 0; r < 5; ++r) {
    SCOPED_TRACE(r + 3);
    EXPECT_EQ(rows[4 * 5 + r], rows[r]);
  }
}

TEST(PDKeyTest, HelpMenuAtColumn73EndsUnderItsTitle) {
  TestApp t;
  t.FullScreen();
  LoadMenus(t);
  t.keys.Ext(kLeft);
  t.keys.patience = 1;
  EXPECT_THROW(PDKey(t.app, 1, 9), test::KeysExhausted);
  // w = 11, k = 2: inner width 16; the box ends at column 78, the blank
  // after "Help", and starts at 78 - 21 = 57.
  EXPECT_EQ(t.Text(2, 57, 22), " \xC9" + std::string(18, '\xCD') + "\xBB ");
  EXPECT_EQ(t.Text(3, 57, 22), " \xBA Help topics   F1 \xBA ");
  EXPECT_EQ(t.Text(1, 73, 6), " Help ");
  // The File box was taken away before the help box was drawn.
  EXPECT_EQ(t.Text(3, 3, 20), std::string(20, ' '));
}

TEST(PDKeyTest, ClosingRestoresTheScreenExactly) {
  for (const std::vector<std::string>& keys :
       {std::vector<std::string>{kEsc},
        std::vector<std::string>{Ext(kLeft), Ext(kDown), kEnter},
        std::vector<std::string>{Ext(kRight), Ext(kRight), "x"}}) {
    TestApp t;
    t.FullScreen();
    LoadMenus(t);
    FillPattern(t.screen);
    const std::vector<Cell> before = AllCells(t);
    for (const std::string& k : keys) t.keys.Key(k);
    PDKey(t.app, 1, 9);
    const std::vector<Cell> after = AllCells(t);
    // All but the message lines (rows 21 and 22), which belong to the
    // calling view.
    for (size_t i = 0; i < before.size(); ++i) {
      const size_t row = i / 80 + 1;
      if (row == 21 || row == 22) continue;
      ASSERT_EQ(before[i], after[i]) << "row " << row << " col " << i % 80 + 1;
    }
  }
}

TEST(PDKeyTest, MissingMenusReturnNothingAndLeaveTheScreen) {
  // No resource file at all, and a set whose help menu has no block.
  {
    TestApp t;
    t.FullScreen();
    t.app.gui.installed.clear();
    FillPattern(t.screen);
    const std::vector<Cell> before = AllCells(t);
    EXPECT_EQ(PDKey(t.app, 1, 9), "");
    EXPECT_EQ(AllCells(t), before);
  }
  {
    TestApp t;
    t.FullScreen();
    LoadMenus(t, /*with_help=*/false);
    FillPattern(t.screen);
    const std::vector<Cell> before = AllCells(t);
    t.keys.Ext(kLeft);
    EXPECT_EQ(PDKey(t.app, 1, 9), "");
    const std::vector<Cell> after = AllCells(t);
    EXPECT_TRUE(
        std::equal(before.begin(), before.begin() + 80 * 20, after.begin()));
  }
}

// A menu longer than the screen keeps to the rows there are, and the
// screen under it comes back whole: nothing scrolled.
TEST(PDKeyTest, MenuLongerThanTheScreenShowsWhatFits) {
  TestApp t;
  t.FullScreen();
  std::vector<MenuEntry> entries;
  for (int i = 1; i <= 30; ++i) {
    entries.push_back(
        {"Entry " + std::to_string(i), "", std::string(1, 'A' + i % 26)});
  }
  t.app.gui.installed.clear();
  t.dir.Write("VEXA2GUI.BIN",
              rescomp::BuildBin(
                  {test::PdmIndex(std::vector<int>(21, 3)),
                   test::PdmData("packetfile", "File", entries),
                   test::PdmData("help", "Help", {{"Help", "F1", Ext(59)}})}));
  LoadATable(t.app);
  FillPattern(t.screen);
  const std::vector<Cell> before = AllCells(t);
  t.keys.Ext(kEndKey);
  t.keys.Key(kEnter);
  EXPECT_EQ(PDKey(t.app, 20, 21), std::string(1, 'A' + 22));  // entry 22
  const std::vector<Cell> after = AllCells(t);
  for (size_t i = 0; i < before.size(); ++i) {
    const size_t row = i / 80 + 1;
    if (row == 21 || row == 22) continue;
    ASSERT_EQ(before[i], after[i]) << "row " << row << " col " << i % 80 + 1;
  }
}

TEST(LoadPDTest, EntriesAreCutTrimmedAndMeasured) {
  TestApp t;
  t.FullScreen();
  std::string raw = test::PdmData("mainfile", "File", {{"", "", "A"}}).payload;
  // Text "Open\0junk", label "F3" with trailing blanks, extended key.
  raw.replace(6, 9, std::string("Open\0junk", 9));
  t.app.gui.installed.clear();
  t.dir.Write("VEXA2GUI.BIN", rescomp::BuildBin({test::PdmIndex({7}),
                                                 {"pdm_data_mainfile", raw}}));
  LoadATable(t.app);
  PullDownMenu m;
  ASSERT_TRUE(LoadPD(t.app, 1, &m));
  ASSERT_EQ(m.entries.size(), 1u);
  EXPECT_EQ(m.entries[0].text, "Open" + std::string(26, ' '));
  EXPECT_EQ(m.text_width, 4);
  EXPECT_EQ(m.label_width, 0);
  EXPECT_EQ(m.title_col, 7);
  EXPECT_FALSE(LoadPD(t.app, 2, &m));  // beyond the index's count
  EXPECT_FALSE(LoadPD(t.app, 0, &m));
}

}  // namespace
}  // namespace vx2
