/*
 * Runs ShowExtItem on packets built from fixture records and compares the cells it draws with the
 * values put into those records. A typical test loads items into a fresh ExtRig, queues its keys,
 * and only then makes the call, since the call reads the keys while it runs. The rig copies the
 * screen as each key is taken, so shots[0] is the view as first drawn and later shots show the
 * effect of the keys before them. The rig's own screen, read after the call, is what the view
 * leaves behind. The last test draws the panel blocks alone, to check that they leave room for
 * those values.
 */
#include "itemview/ext_item_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/ext_records.h"
#include "itemview/ext_views_rig.h"
#include "ui/resource_file.h"
#include "ui/screens.h"

namespace vx2 {
namespace {

using fixture::FileLinkRecord;
using fixture::FileTransferRecord;
using fixture::Item;
using fixture::LinkerRecord;
using test::AsText;
using test::ExtRig;

Item Linker(const std::string& text) {
  Item i;
  i.main_type = 10;
  i.text = text;
  return i;
}

// The method matters to the transfer panel: with 601 the caption on row 16 is "Dir Name", with 602
// it is "Sys Name".
Item Short(uint16_t method, const std::string& text) {
  Item i;
  i.main_type = 15;
  i.method = method;
  i.text = text;
  return i;
}

// One item text serves both views: the encoded record fills the panel, and the sentence after it
// is what the text viewer is expected to show. Tests tell the two apart by looking for that
// sentence or for "Linker Data".
std::string LinkerText() {
  LinkerRecord r;
  r.first = "FIRSTFIELD";
  r.file_name = "ARCHIVE.ZIP";
  r.description = std::string(58, 'd') + "X";  // the 59th is not shown
  r.part = 65535;                              // shown signed
  r.parts = 3;
  return AsText(r.Encode()) + "the text after the record\r\n";
}

// The call starts with item 0 and must come back with 1, so a start of 0 opens the first item and
// the caller's variable is updated.
TEST(ExtItemViewerTest, ALinkerPanelShowsItsFieldsAndLeavesWithEsc) {
  ExtRig v;
  v.Load({Linker(LinkerText())});
  v.t.keys.Type("\x1b");
  int32_t item = 0;
  EXPECT_TRUE(ShowExtItem(v.t.app, "LR", item));
  EXPECT_EQ(item, 1);
  const CellScreen& s = v.shots.at(0);
  EXPECT_EQ(ExtRig::Cells(s, 11, 17, 60), "FIRSTFIELD");
  EXPECT_EQ(ExtRig::Cells(s, 12, 17, 60), "ARCHIVE.ZIP");
  // Reads 62 cells, columns 17 to 78, although the field is 58 wide and ends at column 74. A 59th
  // character would land in column 75, so the X would be caught here.
  EXPECT_EQ(ExtRig::Cells(s, 13, 17, 62), std::string(58, 'd'));
  // The part number 65535 read as a signed 16-bit value is -1; the count 3 looks the same either
  // way.
  EXPECT_EQ(ExtRig::Cells(s, 14, 17, 60), "-1 of 3");
  EXPECT_EQ(s.At(11, 17).attr, MakeAttr(15, 1));
  EXPECT_EQ(ExtRig::Cells(s, 21, 6, 69),
            "Press ENTER to view text \xFE ESC to exit");
  // ESC puts the item header back.
  EXPECT_NE(v.t.screen.RowText(11).find("Type:"), std::string::npos);
}

// With 96 bytes there is no complete record, so no panel may appear, neither before the text nor
// after leaving it. That is why both shots are checked: the first key is taken by the text viewer,
// the second by the view itself.
TEST(ExtItemViewerTest, ALinkerTextOneByteShortGoesStraightToTheText) {
  ExtRig v;
  v.Load({Linker(std::string(96, 'q'))});
  v.t.keys.Type(" \x1b");  // leaves the text viewer, then the view
  int32_t item = 1;
  EXPECT_TRUE(ShowExtItem(v.t.app, "LR", item));
  EXPECT_TRUE(v.Shows(v.shots.at(0), std::string(60, 'q')));
  EXPECT_FALSE(v.Shows(v.shots.at(0), "Linker Data"));
  EXPECT_FALSE(v.Shows(v.shots.at(1), "Linker Data"));
}

// Three keys give three shots: the panel, the text after ENTER, and the panel drawn again after
// the space. The second item is loaded but never visited, so the item number must stay 1.
TEST(ExtItemViewerTest, EnterShowsTheTextAndComesBackToThePanel) {
  ExtRig v;
  v.Load({Linker(LinkerText()), Linker(LinkerText())});
  v.t.keys.Type("\r \x1b");  // text, leave it on the same item, leave
  int32_t item = 1;
  EXPECT_TRUE(ShowExtItem(v.t.app, "LR", item));
  ASSERT_EQ(v.shots.size(), 3u);
  EXPECT_TRUE(v.Shows(v.shots[1], "the text after the record"));
  EXPECT_FALSE(v.Shows(v.shots[1], "Linker Data"));
  EXPECT_TRUE(v.Shows(v.shots[2], "Linker Data"));
  EXPECT_EQ(ExtRig::Cells(v.shots[2], 11, 17, 60), "FIRSTFIELD");
  EXPECT_EQ(item, 1);
}

// No ESC is queued: once the text viewer is left on item 2, the view must return without asking
// for another key. Both the caller's item and the packet's current item follow the move.
TEST(ExtItemViewerTest, LeavingTheTextOnAnotherItemReturnsWithTheHeader) {
  ExtRig v;
  v.Load({Linker(LinkerText()), Linker(LinkerText())});
  v.t.keys.Type("\r6 ");  // text, next item, leave the viewer there
  int32_t item = 1;
  EXPECT_TRUE(ShowExtItem(v.t.app, "LR", item));
  EXPECT_EQ(item, 2);
  EXPECT_EQ(v.t.app.pkt.current, 2);
  EXPECT_FALSE(v.Shows(v.t.screen, "Linker Data"));
  EXPECT_NE(v.t.screen.RowText(11).find("Type:"), std::string::npos);
}

// The rig names the packet's network "Demo". When the record's first network matches it, the node
// comes from the item header, 42, and not from the record, 300; the network name is still printed
// as the record spells it. The second address is the record's own in all three cases.
TEST(ExtItemViewerTest, FileLinkFromThePacketsNetworkNamesTheToNode) {
  struct Case {
    std::string first_network;
    std::string first_line;
  } cases[] = {
      {"DEMO", "@42 DEMO"},  // the packet's network, any case
      {"demo", "@42 demo"},
      {"Other", "@300 Other"},  // another network: the record's node
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_network);
    FileLinkRecord r;
    r.first_node = 300;
    r.second_node = 400;
    r.part = 2;
    r.parts = 5;
    r.first_network = c.first_network;
    r.second_network = "Far";
    Item i = Short(555, AsText(r.Encode()));
    i.to_node = 42;
    ExtRig v;
    v.Load({i});
    v.t.keys.Type("\x1b");
    int32_t item = 1;
    EXPECT_TRUE(ShowExtItem(v.t.app, "FL", item));
    const CellScreen& s = v.shots.at(0);
    EXPECT_EQ(ExtRig::Cells(s, 12, 36, 40), c.first_line);
    EXPECT_EQ(ExtRig::Cells(s, 13, 36, 40), "@400 Far");
    EXPECT_EQ(ExtRig::Cells(s, 14, 36, 40), "2 of 5");
  }
}

// The numbers differ from row to row so that a swapped field shows up, and several test
// formatting: size 1 needs the singular "1 Byte", and value 255 is printed as eight hex digits,
// 000000FF.
FileTransferRecord Transfer(uint16_t kind) {
  FileTransferRecord r;
  r.file_name = "REPORT.TXT";
  r.file_size = 1;
  r.description = "Monthly report";
  r.value = 255;
  r.kind = kind;
  r.kind_second = 9;
  r.part = 1;
  r.parts = 2;
  r.path = "C:\\FILES\\";
  r.dest_system = "Harbour";
  r.dest_node = 12;
  r.dest_user = 3;
  r.origin_system = "Hill";
  r.origin_node = 8;
  r.origin_user = 1;
  r.further = 77;
  r.dir_name = "(FDL)";
  return r;
}

// The value rows 9..20 of the file-transfer panel.
std::vector<std::string> TransferRows(const CellScreen& s) {
  std::vector<std::string> rows;
  // Starts at the value column 17 and stops at 79, one short of the frame's right edge in column
  // 80.
  for (int r = 9; r <= 20; ++r) rows.push_back(ExtRig::Cells(s, r, 17, 63));
  return rows;
}

TEST(ExtItemViewerTest, FileTransferRowsByKind) {
  struct Case {
    uint16_t kind;
    std::vector<std::string> rows;
    std::vector<std::string> captions;  // columns 2..16 of the same rows
  } cases[] = {
      {1,
       {"1", "9", "REPORT.TXT", "1 Byte", "Monthly report", "#3 @12 Harbour",
        "#1 @8 Hill", "C:\\FILES\\", "#1 of 2", "000000FF", "(FDL)", "77"},
       {"Kind:", "Number:", "File:", "Size:", "Desc:", "To:", "From:",
        "Dir Name", "Part:", "Value:", "Field:", "Number:"}},
      // A file request: no size, no parts and no value; every other value
      // stays under its caption.
      {4,
       {"4", "9", "REPORT.TXT", "", "File Request", "#3 @12 Harbour",
        "#1 @8 Hill", "C:\\FILES\\", "", "", "(FDL)", "77"},
       {"Kind:", "Number:", "File:", "", "Desc:", "To:", "From:", "Dir Name",
        "", "", "Field:", "Number:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ExtRig v;
    v.Load({Short(601, AsText(Transfer(c.kind).Encode()))});
    v.t.keys.Type("\x1b");
    int32_t item = 1;
    EXPECT_TRUE(ShowExtItem(v.t.app, "FT", item));
    const CellScreen& s = v.shots.at(0);
    EXPECT_EQ(TransferRows(s), c.rows);
    std::vector<std::string> captions;
    for (int r = 9; r <= 20; ++r) {
      std::string cap = ExtRig::Cells(s, r, 2, 15);
      // Captions are right-aligned, so leading blanks go too. On a blank row Cells returns an
      // empty string, the search finds nothing, and erasing from 0 leaves it empty, matching the
      // "" entries.
      cap.erase(0, cap.find_first_not_of(' '));
      captions.push_back(cap);
    }
    EXPECT_EQ(captions, c.captions);
    EXPECT_EQ(s.At(16, 6).attr, MakeAttr(14, 1));
    // On 25 rows the key help stands on message line 2.
    EXPECT_EQ(ExtRig::Cells(s, 22, 6, 69),
              "Press ENTER to view text \xFE ESC to exit");
  }
}

// The file-transfer panel is taller than the item header panel: on 25
// rows its last caption stands on the browser's line above the message
// box. ESC gives that line back.
TEST(ExtItemViewerTest, EscAfterAFileTransferGivesTheBrowserScreenBack) {
  ExtRig v;
  v.Load({Short(601, AsText(Transfer(1).Encode()))});
  v.t.keys.Type("\x1b");
  int32_t item = 1;
  EXPECT_TRUE(ShowExtItem(v.t.app, "FT", item));
  ASSERT_EQ(v.shots.size(), 1u);
  EXPECT_EQ(ExtRig::Cells(v.shots[0], 20, 9, 7), "Number:");  // the panel
  EXPECT_EQ(v.t.At(20, 1).ch, 0xC7);  // the browser's line, whole
  EXPECT_EQ(v.t.At(20, 80).ch, 0xB6);
  EXPECT_EQ(ExtRig::Cells(v.t.screen, 20, 2, 78), std::string(78, '\xC4'));
}

// The twelve rows move as one block: row 9 becomes 17 on 43 lines and 20 on 50, and the last value
// stays 11 rows below the first.
TEST(ExtItemViewerTest, TallerScreensMoveThePanelRows) {
  struct Case {
    int lines;
    int first_row;  // of the kind
    int help_row;   // message line 1
  } cases[] = {{43, 17, 39}, {50, 20, 46}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    ExtRig v;
    SetMode(v.t.app, c.lines);
    ASSERT_EQ(v.t.app.scr.lines, c.lines);
    v.Load({Short(601, AsText(Transfer(1).Encode()))});
    v.t.keys.Type("\x1b");
    int32_t item = 1;
    EXPECT_TRUE(ShowExtItem(v.t.app, "FT", item));
    const CellScreen& s = v.shots.at(0);
    EXPECT_EQ(ExtRig::Cells(s, c.first_row, 17, 60), "1");
    EXPECT_EQ(ExtRig::Cells(s, c.first_row + 11, 17, 60), "77");
    EXPECT_EQ(ExtRig::Cells(s, c.help_row, 6, 69),
              "Press ENTER to view text \xFE ESC to exit");
  }
}

// The item's destination list overrides the record's node 12: one entry gives "#3 @55 Harbour",
// while three entries give a summary instead of an address.
TEST(ExtItemViewerTest, FileTransferSizesAndDestinations) {
  FileTransferRecord r = Transfer(1);
  r.file_size = 2048;
  r.dir_name = "Hub Of The North";  // the whole 16 characters
  Item one = Short(602, AsText(r.Encode()));
  one.To({55});
  Item many = one;
  many.To({55, 56, 57});
  struct Case {
    Item item;
    std::string dest;
  } cases[] = {{one, "#3 @55 Harbour"}, {many, "3 Harbour Nodes"}};
  for (const Case& c : cases) {
    ExtRig v;
    v.Load({c.item});
    v.t.keys.Type("\x1b");
    int32_t item = 1;
    EXPECT_TRUE(ShowExtItem(v.t.app, "FT", item));
    const CellScreen& s = v.shots.at(0);
    EXPECT_EQ(ExtRig::Cells(s, 12, 17, 60), "2048 Bytes");
    EXPECT_EQ(ExtRig::Cells(s, 14, 17, 60), c.dest);
    EXPECT_EQ(ExtRig::Cells(s, 16, 6, 9), "Sys Name");
    EXPECT_EQ(ExtRig::Cells(s, 19, 17, 60), "Hub Of The North");
  }
}

// The x must neither close the view nor pass silently; ESC then leaves without adding a second
// tone.
TEST(ExtItemViewerTest, OtherKeysSoundTheErrorTone) {
  ExtRig v;
  v.Load({Linker(LinkerText())});
  v.t.keys.Type("x\x1b");
  int32_t item = 1;
  EXPECT_TRUE(ShowExtItem(v.t.app, "LR", item));
  EXPECT_EQ(v.t.speaker.tones.size(), 1u);
}

TEST(ExtItemViewerTest, AMissingItemFails) {
  ExtRig v;
  v.Load({Linker(LinkerText())});
  int32_t item = 5;
  EXPECT_FALSE(ShowExtItem(v.t.app, "LR", item));
}

// The panels leave blank the cells the program paints, on every height.
TEST(ExtItemViewerTest, PanelBlocksLeaveTheValueFieldsFree) {
  // Rows are given for 25 lines, and the shifts are added on taller screens: linkerdata row 11 is
  // row 20 on 43 lines and row 23 on 50.
  struct Field {
    const char* block;
    int row25, col, width;
    int shift43, shift50;
  } fields[] = {
      {"linkerdata", 11, 17, 58, 9, 12}, {"linkerdata", 14, 17, 58, 9, 12},
      {"flinkdata", 12, 36, 40, 9, 12},  {"flinkdata", 14, 36, 40, 9, 12},
      {"ftsdata", 9, 17, 58, 8, 11},     {"ftsdata", 20, 17, 58, 8, 11},
      {"ftsdata", 16, 6, 67, 8, 11},     {"subdata", 10, 16, 26, 9, 12},
      {"subdata", 10, 53, 7, 9, 12},     {"subdata", 10, 68, 6, 9, 12},
      {"subdata", 14, 7, 67, 9, 12},
  };
  for (int lines : {25, 43, 50}) {
    for (const Field& f : fields) {
      SCOPED_TRACE(::testing::Message() << f.block << " " << lines << " row "
                                        << f.row25 << " col " << f.col);
      ExtRig v;
      v.t.screen.Reset(lines);
      v.t.app.scr.lines = lines;
      const std::string name =
          f.block + std::string("_") + std::to_string(lines);
      // Without this check a missing block would leave the screen empty, and the test for blanks
      // below would pass for the wrong reason.
      ASSERT_FALSE(GetGUI(v.t.app, name).empty());
      ShowGUI(v.t.app, 6, 1, name);
      const int row = f.row25 + (lines == 43   ? f.shift43
                                 : lines == 50 ? f.shift50
                                               : 0);
      EXPECT_EQ(v.t.Text(row, f.col, f.width), std::string(f.width, ' '));
      EXPECT_EQ(v.t.At(row, 1).ch, 186);  // inside the frame
    }
  }
}

}  // namespace
}  // namespace vx2
