// The resource compiler: sources to blocks, the checks it makes, and the
// resource sources of the program themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "rescomp/bin_format.h"
#include "rescomp/cp437.h"
#include "rescomp/source_compiler.h"
#include "support/test_app.h"
#include "ui/exit.h"
#include "ui/pull_down.h"
#include "ui/resource_file.h"

namespace vx2 {
namespace {

using rescomp::Block;

// A failed compilation is recorded but does not stop the caller, so callers assert the number of
// blocks before they index them.
std::vector<Block> Compile(const std::string& text) {
  std::vector<Block> blocks;
  std::string error;
  EXPECT_TRUE(rescomp::CompileSource(text, "test.vxs", &blocks, &error))
      << error;
  return blocks;
}

// The counterpart of Compile: source that compiles is the failure here, and the message is
// returned for the caller to examine.
std::string CompileError(const std::string& text) {
  std::vector<Block> blocks;
  std::string error;
  EXPECT_FALSE(rescomp::CompileSource(text, "test.vxs", &blocks, &error));
  return error;
}

// Loads blocks as the program's resource file; false when it refused them.
bool LoadBlocks(test::TestApp& t, const std::vector<Block>& blocks) {
  // Starts from an empty list, so a block found later must come from the file written here and not
  // from an earlier load.
  t.app.gui.installed.clear();
  t.dir.Write("VEXA2GUI.BIN", rescomp::BuildBin(blocks));
  // LoadATable reports a file it will not take by throwing ProgramExit, which must not escape into
  // the test.
  try {
    LoadATable(t.app);
  } catch (const ProgramExit&) {
    return false;
  }
  return true;
}

TEST(Cp437, EveryByteRoundTrips) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  // Byte 0 is left out.
  for (int b = 1; b < 256; ++b) {
    uint8_t back = 0;
    ASSERT_TRUE(
        rescomp::UnicodeToCp437(rescomp::Cp437ToUnicode(uint8_t(b)), &back))
        << b;
    EXPECT_EQ(back, b);
  }
  uint8_t byte = 0;
  EXPECT_FALSE(rescomp::UnicodeToCp437(U'\u20AC', &byte));  // euro sign
}

TEST(Rescomp, RoundTripFromSourceToScreenCells) {
  const std::vector<Block> blocks = Compile(
      "# a frame with a transparent middle, taller on 43 rows\n"
      "screen Demo sizes 25 43\n"
      "|ob╔═╗\n"
      "@repeat 43=3\n"
      "|ob║¤║\n"
      "|ob╚═╝\n"
      "@end\n"
      "block pdm_index join none\n"
      "ab\\x01\\\\\n"
      "@end\n");
  // The screen yields one block for each of its two sizes, and the block form adds the third.
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0].name, "scr_data_demo_25");
  EXPECT_EQ(blocks[1].name, "scr_data_demo_43");
  EXPECT_EQ(blocks[2].payload, "ab\x01\\");

  test::TestApp t;
  ASSERT_TRUE(LoadBlocks(t, blocks));
  // Placed under the middle of the frame before painting; it must still be there afterwards,
  // because ¤ marks a transparent cell.
  t.screen.Set(3, 3, Cell{'u', MakeAttr(4, 2)});
  ShowGUI(t.app, 2, 2, "demo_25");
  // The colour that the source writes as |ob: foreground 14 on background 1.
  const uint8_t frame = MakeAttr(14, 1);
  EXPECT_EQ(t.At(2, 2), (Cell{0xC9, frame}));
  EXPECT_EQ(t.At(2, 3), (Cell{0xCD, frame}));
  EXPECT_EQ(t.At(2, 4), (Cell{0xBB, frame}));
  EXPECT_EQ(t.At(3, 2), (Cell{0xBA, frame}));
  EXPECT_EQ(t.At(3, 3), (Cell{'u', MakeAttr(4, 2)}));
  EXPECT_EQ(t.At(4, 4), (Cell{0xBC, frame}));
  // Byte 1 of a screen block is its height. The middle row is repeated three times for 43 rows, so
  // 1 + 3 + 1 = 5; the cast keeps a signed char from giving a negative height.
  EXPECT_EQ(static_cast<uint8_t>(GetGUI(t.app, "demo_43")[1]), 5);
  EXPECT_NE(FindBlock(t.app, "pdm_index"), 0);
}

TEST(Rescomp, ShortRowsAreFilledWithBlanksInTheirColour) {
  const std::vector<Block> b = Compile(
      "screen pad\n"
      "|pbabcd\n"
      "|ob|lbx\n"
      "@end\n");
  ASSERT_EQ(b.size(), 1u);
  // Width 4; the doubled colour code collapses into the last one.
  EXPECT_EQ(b[0].payload.substr(2), std::string("\4\2|pbabcd|lbx   ", 16));
  EXPECT_EQ(rescomp::ScreenToText(b[0].payload),
            "@# width 4 height 2\n|pbabcd\n|lbx   \n");
}

TEST(Rescomp, RefusesWhatTheProgramWouldRefuse) {
  // One row more than a 25-row screen holds. The first two cases use it to show that the size
  // counts both as a name ending in _25 and as a sizes list.
  const std::string rows26 = [] {
    std::string s;
    for (int i = 0; i < 26; ++i) s += "x\n";
    return s;
  }();
  // Four bytes for each of 80 cells on 50 rows make 16000 bytes of row text, and a block also
  // carries its two size bytes.
  const std::string codes = [] {
    std::string row;
    for (int i = 0; i < 80; ++i) row += "|pbx";
    std::string s;
    for (int i = 0; i < 50; ++i) s += row + "\n";
    return s;
  }();
  const struct {
    std::string source;
    // Only a part of the message, so the rest of its wording may change without breaking the case.
    std::string error;
  } cases[] = {
      {"screen itemheader_25\n" + rows26 + "@end\n", "more than its name"},
      {"screen s sizes 25\n" + rows26 + "@end\n", "more than its name"},
      {"screen s\n" + codes + "@end\n", "at most 16000"},
      {"screen s\n" + std::string(81, 'x') + "\n@end\n", "1 to 80"},
      {"screen s width 3\nabcd\n@end\n", "wider than 3"},
      {"screen s\n@end\n", "no cells"},
      {"screen s\nab\x09"
       "c\n@end\n",
       "tabs"},
      {"screen s\nprice: \u20AC\n@end\n", "no code page 437"},
      {"screen s\n\xC3(\n@end\n", "not UTF-8"},
      {"screen s\nabc\n", "no @end"},
      {"screen s\n@repeat 43=2\nabc\n@end\n", "needs a screen with sizes"},
      {"screen s sizes 25\n@repeat 43=2\nabc\n@end\n", "not in sizes"},
      {"screen s sizes 24\nabc\n@end\n", "sizes are 25, 43 and 50"},
      {"screen s\n@frame\n@end\n", "unknown directive"},
      {"screen this_name_is_far_too_long\nx\n@end\n", "1 to 30"},
      {"block menus\nx\n@end\n", "no known kind"},
      {"block help_text_x\n\\q\n@end\n", "backslash"},
      {"frame s\n", "expected"},
  };
  for (const auto& c : cases) {
    // Some of the sources run to thousands of characters; the first 40 are enough to tell the
    // cases apart.
    SCOPED_TRACE(c.source.substr(0, 40));
    const std::string error = CompileError(c.source);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // Errors must begin with the source name that was handed to the compiler.
    EXPECT_TRUE(error.starts_with("test.vxs:")) << error;
  }
}

TEST(Rescomp, ReadBinGivesTheBlocksBack) {
  // Deliberately not in alphabetical order, so the swapped positions below prove the sorting. The
  // explicit length keeps the leading NUL of the second payload.
  const std::vector<Block> in = {
      {"scr_data_a", rescomp::ScreenPayload(1, 1, "a")},
      {"help_index", std::string("\0\1\2", 3)}};
  std::vector<Block> out;
  std::string error;
  ASSERT_TRUE(rescomp::ReadBin(rescomp::BuildBin(in), &out, &error)) << error;
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].name, "help_index");  // the index is sorted
  EXPECT_EQ(out[0].payload, in[1].payload);
  EXPECT_EQ(out[1].payload, in[0].payload);
  // A file cut off after 30 bytes must be refused, not read as a shorter list of blocks.
  EXPECT_FALSE(
      rescomp::ReadBin(rescomp::BuildBin(in).substr(0, 30), &out, &error));
}

TEST(Rescomp, MenuAndHelpFormsMakeTheirBlocks) {
  const std::vector<Block> b = Compile(
      "menuindex\n1 3\n3 19\n@end\n"
      "menu mainfile File Menu\n"
      "Load new packet | Alt+K | ext 37\n"
      "-\n"
      "Tag | T | t\n"
      "Mass delete | Ctrl+D | ctrl d\n"
      "@end\n"
      "helpindex\nKeys\nPacket selection\n@end\n"
      "helptopic Exit\nExit | Alt+X | ExitKey | Leaves the program\n@end\n"
      "helptext PL Packets\nfirst line\n@# not a line\n\n@@at\n@end\n");
  ASSERT_EQ(b.size(), 5u);
  EXPECT_EQ(b[0].name, "pdm_index");
  // A count, then one column for each menu number up to the highest: menu 1 at column 3, menu 2
  // not given and so 0, menu 3 at column 19 (0x13).
  EXPECT_EQ(b[0].payload, std::string("\x03\x03\x00\x13", 4));
  EXPECT_EQ(b[1].name, "pdm_data_mainfile");
  const std::string& m = b[1].payload;
  // An entry takes 42 bytes: 30 of text, 10 of key label and 2 of key code. Before the entries
  // come their count, the title length and the nine characters of the title, so they start at 11,
  // 53, 95 and 137.
  ASSERT_EQ(m.size(), 2u + 9 + 4 * 42);
  EXPECT_EQ(m.substr(0, 11),
            "\x04\x09"
            "File Menu");
  // "ext 37" is stored as a zero byte followed by 37, the character %. Plain keys have 0xFF in the
  // first place instead, as the entries below show.
  EXPECT_EQ(m.substr(11, 42), "Load new packet" + std::string(15, ' ') +
                                  "Alt+K     " + std::string("\0%", 2));
  // A separator line still fills a whole entry: its text starts with byte 4 and its key is a dash.
  EXPECT_EQ(m.substr(53, 1), "\x04");
  EXPECT_EQ(m.substr(53 + 40, 2), "\xFF-");
  EXPECT_EQ(m.substr(95 + 40, 2), "\xFFt");
  // "ctrl d" becomes the control code 4, as D is the fourth letter.
  EXPECT_EQ(m.substr(137 + 40, 2), "\xFF\x04");
  // The number of topics, then each title behind its own length: 4 for "Keys", 16 (0x10) for
  // "Packet selection".
  EXPECT_EQ(b[2].payload, "\x02\x04Keys\x10Packet selection");
  EXPECT_EQ(b[3].name, "help_topic_exit");
  // One count byte and a single 120-byte entry.
  EXPECT_EQ(b[3].payload.size(), 121u);
  // The help code sits 40 bytes into its entry, in lower case and padded with blanks to 11
  // characters.
  EXPECT_EQ(b[3].payload.substr(41, 11), "exitkey    ");
  EXPECT_EQ(b[4].name, "help_text_pl");
  // Title with its length, a two-byte line count with the low byte first, then each line behind
  // its length. The @# line is a remark and is not counted, the empty line is, and @@ stands for a
  // single @, which leaves three lines.
  EXPECT_EQ(b[4].payload, std::string("\x07Packets\x03\x00\x0a"
                                      "first line\x00\x03@at",
                                      26));
}

TEST(Rescomp, MenuAndHelpFormsRefuseWhatDoesNotFit) {
  // Covers text too wide for its field, a wrong number of parts, key codes that do not fit, an
  // empty menu, a column past 80 and a menu without a name.
  const std::string cases[] = {
      "menu mainfile File\n" + std::string(31, 'x') + " | K | k\n@end\n",
      "menu mainfile File\nText | K\n@end\n",
      "menu mainfile File\nText | K | ext 300\n@end\n",
      "menu mainfile File\nText | K | kk\n@end\n",
      "menu mainfile File\n@end\n",
      "menuindex\n1 81\n@end\n",
      "helptext pl Title\n" + std::string(77, 'y') + "\n@end\n",
      "helptopic exit\nExit | Alt+X | code\n@end\n",
      "helpindex\n" + std::string(25, 'z') + "\n@end\n",
      "menu\nText | K | k\n@end\n",
  };
  for (const std::string& c : cases) {
    SCOPED_TRACE(c);
    EXPECT_NE(CompileError(c).find("test.vxs:1:"), std::string::npos);
  }
}

// ---------------------------------------------------------------------
// The program's own resource sources.

std::vector<Block> ProgramBlocks() {
  // Collected first and sorted below, because a directory walk has no fixed order and the blocks
  // should come out the same on every run.
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(
           std::string(VX2_SOURCE_DIR) + "/resources")) {
    if (e.path().extension() == ".vxs") files.push_back(e.path().string());
  }
  std::sort(files.begin(), files.end());
  std::vector<Block> blocks;
  for (const std::string& f : files) {
    // Binary mode hands the bytes to the compiler as they are, without any translation of line
    // ends.
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    // Every call gets the same vector, so the blocks of all the files gather in it.
    EXPECT_TRUE(rescomp::CompileSource(ss.str(), f, &blocks, &error)) << error;
  }
  return blocks;
}

struct ProgramScreens : ::testing::Test {
  // Goes through LoadBlocks, so a program resource that the loader refuses fails each test of this
  // fixture before its body runs.
  void SetUp() override { ASSERT_TRUE(LoadBlocks(t, ProgramBlocks())); }

  // Paints a block on a clear screen of `lines` rows.
  void Paint(int lines, int row, int col, const std::string& name) {
    // The screen and the application's own line count must change together, because BottomRow and
    // MidRow work from t.app.scr. Call Paint before using either of them.
    t.screen.Reset(lines);
    t.app.scr.lines = lines;
    const std::string payload = GetGUI(t.app, name);
    // An empty payload means the block is missing. The ASSERT leaves only Paint, so the checks of
    // the calling test still run.
    ASSERT_FALSE(payload.empty()) << name;
    ShowGUI(t.app, row, col, name);
  }
  // The cells the program paints a value into hold blanks.
  void ExpectFree(int row, int col, int width) {
    EXPECT_EQ(t.Text(row, col, width), std::string(width, ' '))
        << "row " << row << " col " << col;
  }
  void ExpectLabel(int row, const std::string& label) {
    EXPECT_NE(t.screen.RowText(row).find(label), std::string::npos)
        << "row " << row << " lacks " << label;
  }
  // Needs the name of a loaded block, since it reads the second byte of the payload without
  // checking for an empty one.
  int Height(const std::string& name) {
    return static_cast<uint8_t>(GetGUI(t.app, name)[1]);
  }

  test::TestApp t;
};

TEST_F(ProgramScreens, EveryBlockIsThereOnceAndFits) {
  std::set<std::string> names;
  for (const Block& b : ProgramBlocks()) {
    // Looks at the compiled sources rather than the loaded file, so two sources that define the
    // same name are noticed here.
    EXPECT_TRUE(names.insert(b.name).second) << b.name;
  }
  for (const char* name :
       {"mainlogo", "main_25", "main_43", "main_50", "itemheader_25",
        "itemheader_43", "itemheader_50", "packetselect_25", "packetselect_43",
        "packetselect_50", "texterr", "notextitem", "qornetup"}) {
    EXPECT_FALSE(GetGUI(t.app, name).empty()) << name;
  }
  for (const char* name :
       {"already_tagged", "editkeys", "itemtexthelp", "lomemused", "maxresoff",
        "nohiresvid", "nohiused", "nonet", "nosearch", "not_tagged", "notags",
        "tagged", "untagged"}) {
    const std::string p = GetGUI(t.app, name);
    ASSERT_FALSE(p.empty()) << name;
    EXPECT_LE(static_cast<uint8_t>(p[1]), 25) << name;  // fits 25 rows
  }
}

// What --dump shows of a screen compiles back into the same screen.
TEST_F(ProgramScreens, ADumpIsASourceOfTheSameScreen) {
  for (const Block& b : ProgramBlocks()) {
    // Menus and help blocks have no screen form to be dumped in.
    if (!b.name.starts_with(rescomp::kScreenPrefix)) continue;
    SCOPED_TRACE(b.name);
    // The prefix is cut off because the screen form adds it again. A size ending such as _43 stays
    // in the name, so the tall screens keep their right to more than 25 rows.
    const std::vector<Block> again =
        Compile("screen " + b.name.substr(rescomp::kScreenPrefix.size()) +
                "\n" + rescomp::ScreenToText(b.payload) + "@end\n");
    ASSERT_EQ(again.size(), 1u);
    // Compared byte for byte, so the colour codes and padding must survive the trip too, not just
    // the visible text.
    EXPECT_EQ(again[0].payload, b.payload);
  }
}

TEST_F(ProgramScreens, MainLeavesTheFieldsOfTheProgramFree) {
  for (int lines : {25, 43, 50}) {
    SCOPED_TRACE(lines);
    Paint(lines, 1, 1, "main_" + std::to_string(lines));
    EXPECT_EQ(Height("main_" + std::to_string(lines)), lines);
    ExpectFree(1, 4, 1);   // drive
    ExpectFree(1, 14, 9);  // free space "####.# MB"
    ExpectFree(3, 3, 75);  // the rule
    // Rows near the bottom move with the number of lines, so they go through BottomRow instead of
    // being fixed.
    ExpectFree(BottomRow(t.app.scr, 21), 6, 69);
    ExpectFree(BottomRow(t.app.scr, 22), 6, 69);
    // The option values stand on the last row and their labels on the row above, whatever the
    // height.
    const int last = lines;
    for (int col : {13, 25, 37, 55}) ExpectFree(last, col, 1);
    ExpectFree(last, 48, 3);
    ExpectFree(last, 68, 3);
    for (const char* label :
         {"Pause", "Sound", "HiRes", "Rows", "OptLines", "OptVal"}) {
      ExpectLabel(last - 1, label);
    }
    EXPECT_EQ(t.At(1, 20).attr, MakeAttr(0, 7));   // the top row
    EXPECT_EQ(t.At(10, 1).attr, MakeAttr(14, 1));  // the frame
  }
}

TEST_F(ProgramScreens, ItemHeaderCaptionsStandBeforeFreeFields) {
  for (int lines : {25, 43, 50}) {
    SCOPED_TRACE(lines);
    const std::string name = "itemheader_" + std::to_string(lines);
    // Painted at row 6, so its last row is 6 + height - 1, the value compared with the message
    // line below.
    Paint(lines, 6, 1, name);
    // The panel ends above message line 1.
    EXPECT_LT(6 + Height(name) - 1, BottomRow(t.app.scr, 21));
    const auto row = [&](int r) { return MidRow(t.app.scr, r); };
    ExpectFree(row(7), 18, 16);
    ExpectFree(row(7), 37, 12);
    ExpectFree(row(7), 52, 19);
    ExpectFree(row(9), 18, 21);  // the progress count of a pre-scan
    ExpectFree(row(9), 41, 30);
    ExpectFree(row(11), 18, 19);
    // Single cells for the marks beside Tagged, Deleted and Hit, which share the row with the
    // type.
    for (int col : {38, 50, 63}) ExpectFree(row(11), col, 1);
    for (int r = 12; r <= 17; ++r) ExpectFree(row(r), 18, 54);
    const struct {
      int row;
      const char* caption;
    } captions[] = {{7, "Packet:"},  {9, "Item #:"},  {11, "Type:"},
                    {11, "Tagged"},  {11, "Deleted"}, {11, "Hit"},
                    {12, "Name:"},   {13, "Age:"},    {14, "Size:"},
                    {15, "Method:"}, {16, "From:"},   {17, "To:"}};
    for (const auto& c : captions) {
      const size_t at = t.screen.RowText(row(c.row)).find(c.caption);
      // Needed beside the position check: npos plus the length of a caption wraps to a small
      // number and would pass as a good position.
      EXPECT_NE(at, std::string::npos) << c.caption;
      // The positions found count from 0, so a caption ends by column 16 and leaves column 17
      // blank before the field at 18. Tagged, Deleted and Hit stand further right, beyond the type
      // field, and are exempt.
      if (c.row != 11 || std::string(c.caption) == "Type:") {
        EXPECT_LT(at + std::string(c.caption).size(), 17u) << c.caption;
      }
    }
  }
}

TEST_F(ProgramScreens, PanelsLeaveTheirValueFieldsFree) {
  Paint(25, 13, 45, "qornetup");
  ExpectFree(15, 53, 18);
  ExpectFree(16, 53, 18);
  Paint(25, 8, 22, "notextitem");
  for (int r : {9, 10, 11, 14}) ExpectFree(r, 23, 36);
  EXPECT_EQ(t.At(9, 22).ch, 0xBA);  // the frame stays beside the values
  for (int lines : {25, 43, 50}) {
    SCOPED_TRACE(lines);
    const std::string name = "packetselect_" + std::to_string(lines);
    Paint(lines, 6, 1, name);
    // The list takes all the extra lines: 9 + 18 = 27 rows on a 43-line screen and 9 + 25 = 34 on
    // a 50-line one.
    const int list_rows = lines == 25 ? 9 : lines == 43 ? 27 : 34;
    for (int r = 9; r < 9 + list_rows; ++r) ExpectFree(r, 17, 48);
    // The rule above the message lines stays.
    EXPECT_LT(6 + Height(name) - 1, BottomRow(t.app.scr, 20));
  }
}

TEST_F(ProgramScreens, NodeListCaptionLeavesTheNetworkNameFree) {
  for (int lines : {25, 43, 50}) {
    SCOPED_TRACE(lines);
    Paint(lines, 2, 1, "netlist_" + std::to_string(lines));
    // "- " + the network name (16) from column 25, the node count up to 72.
    const size_t at = t.screen.RowText(3).find("Nodes of network");
    // Must stop the test, since npos + 16 would wrap to 15 and satisfy the check below.
    ASSERT_NE(at, std::string::npos);
    EXPECT_LT(at + 16, 24u);  // its last column (at + 16) before 24
    // 48 cells from column 25 reach exactly to column 72.
    ExpectFree(3, 25, 48);
  }
}

}  // namespace
}  // namespace vx2

namespace vx2 {
namespace {

// Every menu of the ten sets loads, and each set's help menu offers F1.
TEST_F(ProgramScreens, EveryMenuLoads) {
  for (int m = 1; m <= 32; ++m) {
    SCOPED_TRACE(m);
    // A fresh menu for each number, so nothing from the previous one can satisfy the checks.
    PullDownMenu menu;
    ASSERT_TRUE(LoadPD(t.app, m, &menu));
    EXPECT_GE(menu.title_col, 3);
    EXPECT_FALSE(menu.entries.front().separator);
    if (MenuName(m) == "help") {
      // Extended keys are a zero byte and a scan code; the semicolon is 59, the code of F1. The
      // length is given because the string starts with NUL.
      EXPECT_EQ(menu.entries.front().key, std::string("\0;", 2));
      EXPECT_EQ(menu.title_col, 73);
    }
  }
}

// The main help has its 14 topics, and every help code the screens and
// the topic lists open has its text.
TEST_F(ProgramScreens, EveryHelpCodeHasItsText) {
  // The codes that do not depend on the topic lists are named here by hand; those in the lists are
  // added by the loop below.
  std::set<std::string> codes = {
      "keysum", "about",  "comopt",  "types",   "sf",     "tags",   "il", "pl",
      "dl",     "nd",     "nl",      "nonex",   "pktsum", "si",     "lr", "fl",
      "ft",     "config", "setcbar", "setccal", "setpdc", "setbriq"};
  std::vector<Block> blocks = ProgramBlocks();
  for (const Block& b : blocks) {
    if (b.name == "help_index") {
      EXPECT_EQ(static_cast<uint8_t>(b.payload[0]), 14);
    }
    if (!b.name.starts_with("help_topic_")) continue;
    const size_t n = static_cast<uint8_t>(b.payload[0]);
    // Guards the substr calls below: the count byte must agree with the number of 120-byte entries
    // that follow.
    ASSERT_EQ(b.payload.size(), 1 + 120 * n) << b.name;
    for (size_t i = 0; i < n; ++i) {
      // For the second entry this is offset 1 + 120 + 40 = 161. The code is padded with blanks,
      // which must go before it can form a block name.
      std::string code = b.payload.substr(1 + 120 * i + 40, 11);
      while (!code.empty() && code.back() == ' ') code.pop_back();
      codes.insert(code);
    }
  }
  for (const char* topic : {"selpack", "selitem", "view", "tagmenu", "search",
                            "delete", "restore", "extract", "config", "exit"}) {
    EXPECT_NE(FindBlock(t.app, std::string("help_topic_") + topic), 0) << topic;
  }
  for (const std::string& code : codes) {
    // FindBlock gives 0 for a name that is not loaded, so a code in a topic list without a
    // matching help text fails here.
    EXPECT_NE(FindBlock(t.app, "help_text_" + code), 0) << code;
  }
}

}  // namespace
}  // namespace vx2
