/*
 * Draws the item header panel with ShowItem and checks the result by reading text and colours back
 * from the test screen's cells. The fixture compiles the program's own panel blocks into the
 * resource file. A test then loads a packet, adds node records if it needs names, and calls Panel
 * before ShowItem, because ShowItem fills values into a panel already painted. Tests that show
 * several items on one panel also prove that the values of the item before are erased.
 */
#include "itemview/header_panel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/fixtures.h"
#include "items/fixture_packet.h"
#include "items/helpers.h"
#include "items/item_access.h"
#include "netdata/node_database.h"
#include "platform/cell_screen.h"
#include "rescomp/bin_format.h"
#include "rescomp/source_compiler.h"
#include "support/test_app.h"
#include "ui/resource_file.h"

namespace vx2 {
namespace {

using fixture::Item;
using test::PacketItem;

constexpr uint16_t kHost = 7;
// Checks cast this back to uint8_t: where plain char is signed the value is -2, which would not
// compare equal to a cell's 254.
constexpr char kMark = static_cast<char>(254);

// The program's own panel blocks, compiled from the resource sources.
std::string ProgramResources() {
  std::vector<rescomp::Block> blocks;
  for (const char* name : {"itemheader.vxs", "qornetup.vxs"}) {
    // The sources are read from the source tree when the test runs, in binary mode so that the
    // compiler gets their bytes unchanged.
    const std::string path =
        std::string(VX2_SOURCE_DIR) + "/resources/screens/" + name;
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns a
    // value; after a failure the file is still built from the blocks collected so far.
    EXPECT_TRUE(rescomp::CompileSource(ss.str(), path, &blocks, &error))
        << error;
  }
  return rescomp::BuildBin(blocks);
}

struct HeaderPanelTest : ::testing::Test {
  HeaderPanelTest() {
    // With no clock step, the time taken into `now` below and the time ShowItem works with agree,
    // so an item stamped two hours back shows exactly "2 Hours".
    t.clock.step_ms = 0;
    t.FullScreen();
    t.app.gui.installed.clear();
    // The resource file must be in place before LoadATable reads its table.
    t.dir.Write("VEXA2GUI.BIN", ProgramResources());
    LoadATable(t.app);
    t.app.pkt.net_name = "Demo";
    // The panel's size field comes from this entry, as "1,234,567 Bytes", and not from the length
    // of the fixture packet.
    t.app.lists.packs.push_back(PacketEntry{1, "P1.NET", 1234567});
    t.app.lists.selected = 1;
    now = Stamp(t.app);
  }
  // The browser screen as Repaint leaves it, for `lines` rows.
  void Panel(int lines = 25) {
    t.screen.Reset(lines);
    t.app.scr.lines = lines;
    // The block is chosen by the screen height, such as "itemheader_43", so `lines` must be a
    // height the compiled sources have a block for.
    ShowGUI(t.app, 6, 1, "itemheader_" + std::to_string(lines));
  }
  void Load(const std::vector<PacketItem>& items) {
    test::LoadFixturePacket(t, items, kHost);
  }
  void LoadNodes(const std::vector<fixture::NodeRecord>& nodes) {
    t.dir.Write("net/BBSDATA.NET", fixture::NodeList(nodes));
    // A failed ASSERT returns from this helper only; the calling test runs on.
    ASSERT_TRUE(ReadNet(t.app, t.dir.path() + "/net/"));
  }
  // The age is set through the stamp: 2 hours gives now - 7200. The text's five bytes are what the
  // size field shows as "5 Bytes".
  Item Mail(int64_t hours_old = 2) const {
    Item i;
    i.stamp = static_cast<uint32_t>(now - hours_old * 3600);
    i.text = "Hello";
    return i;
  }
  // A field's text, `width` cells from (row, col).
  std::string Field(int row, int col, int width) const {
    return t.Text(row, col, width);
  }
  // Fills with blanks up to the width and cuts a longer text. The default 54 covers columns 18 to
  // 71, so a comparison also proves that nothing of an earlier, longer value is left behind.
  static std::string Padded(std::string text, size_t width = 54) {
    text.resize(width, ' ');
    return text;
  }

  test::TestApp t;
  int64_t now = 0;
};

fixture::NodeRecord NodeRec(uint16_t node, const std::string& name) {
  fixture::NodeRecord r;
  r.node = node;
  r.name = name;
  return r;
}

TEST_F(HeaderPanelTest, EveryFieldOfAPlainMail) {
  Item mail = Mail();
  mail.to_user = 12;
  mail.from_user = 3;
  mail.method = 0;
  Load({{Mail()}, {mail}, {Mail()}});
  LoadNodes({NodeRec(1, "Node One"), NodeRec(2, "Node Two")});
  Panel();
  ShowItem(t.app, 2, true);

  EXPECT_EQ(Field(7, 18, 16), Padded("Demo", 16));
  EXPECT_EQ(t.At(7, 18).attr, MakeAttr(14, 1));
  EXPECT_EQ(Field(7, 37, 12), Padded("P1.NET", 12));
  EXPECT_EQ(Field(7, 52, 19), "    1,234,567 Bytes");
  EXPECT_EQ(Field(9, 18, 16), Padded("2 of 3", 16));
  // "2 of 3" starts at column 18, which puts "of" at 20 and the count at 23; the numbers and the
  // word between them have different colours.
  EXPECT_EQ(t.At(9, 18).attr, MakeAttr(11, 1));
  EXPECT_EQ(t.At(9, 20).attr, MakeAttr(14, 1));  // " of "
  EXPECT_EQ(t.At(9, 23).attr, MakeAttr(11, 1));
  // 2 of 3: 66.7 %, 16 full blocks and a half one.
  EXPECT_EQ(Field(9, 41, 30), std::string(16, static_cast<char>(219)) +
                                  static_cast<char>(221) + std::string(8, ' ') +
                                  "  67%");
  EXPECT_EQ(Field(11, 18, 19), Padded("2/0", 19));
  EXPECT_EQ(t.At(11, 18).attr, MakeAttr(15, 1));
  for (int col : {38, 50, 63}) EXPECT_EQ(t.At(11, col).ch, ' ') << col;
  EXPECT_EQ(Field(12, 18, 54), Padded("Email"));
  EXPECT_EQ(Field(13, 18, 54), Padded("2 Hours"));
  EXPECT_EQ(Field(14, 18, 54), Padded("5 Bytes"));
  EXPECT_EQ(Field(15, 18, 54), Padded("0"));
  // Only the users are set by this test; nodes 1 and 2 are what the fixture item has by default.
  EXPECT_EQ(Field(16, 18, 54), Padded("#3 @1 [Node One]"));
  EXPECT_EQ(Field(17, 18, 54), Padded("#12 @2 [Node Two]"));
  // The captions of the block are untouched.
  EXPECT_EQ(Field(11, 12, 5), "Type:");
  EXPECT_EQ(Field(17, 14, 3), "To:");
  // The frame's right edge must survive the writing of the fields.
  EXPECT_EQ(t.At(17, 80).ch, 0xBA);
}

TEST_F(HeaderPanelTest, AgesAndSizesCountInTheSingularOnlyForOne) {
  Item one_byte = Mail(1);
  one_byte.text = "x";
  Load({{one_byte}, {Mail(1234)}, {Mail(0)}});
  Panel();
  ShowItem(t.app, 1, true);
  EXPECT_EQ(Field(13, 18, 54), Padded("1 Hour"));
  EXPECT_EQ(Field(14, 18, 54), Padded("1 Byte"));
  ShowItem(t.app, 2, true);
  EXPECT_EQ(Field(13, 18, 54), Padded("1,234 Hours"));
  ShowItem(t.app, 3, true);
  EXPECT_EQ(Field(13, 18, 54), Padded("0 Hours"));
}

TEST_F(HeaderPanelTest, TheAgeCacheIsWrittenBackWhenItChanges) {
  // The third value is the age already cached in the index record. The real ages are 1, 1234 and
  // 999 hours, so the first two records must change and the third must not.
  Load({{Mail(1), 0, 0}, {Mail(1234), 0, 5}, {Mail(999), 0, 999}});
  Panel();
  const auto cached = [&](int n) {
    IndexRecord r;
    EXPECT_EQ(ReadIndex(t.app, n, &r), 0);
    return r.age;
  };
  // Reads the age from the file itself, after a flush so that buffered writes have arrived. Index
  // records are 19 bytes long with the 16-bit age at byte 16, so item 2's age is at 19 + 16 = 35.
  const auto on_disk = [&](int n) {
    FFile(t.app, t.app.pkt.index_fn)->Flush();
    const std::string bytes = t.dir.Read("P1.VX2");
    return fixture::Get16(fixture::ToBytes(bytes), (n - 1) * 19 + 16);
  };
  ShowItem(t.app, 1, true);
  EXPECT_EQ(cached(1), 1);
  EXPECT_EQ(on_disk(1), 1);
  EXPECT_EQ(t.app.item.index.age, 1);
  ShowItem(t.app, 2, true);
  // An age of 1234 hours is cached as 65535 and not as the number itself, while 999 below is kept
  // as it is.
  EXPECT_EQ(cached(2), 65535);
  EXPECT_EQ(on_disk(2), 65535);

  // An age cache that holds the age already is not written.
  FFile(t.app, t.app.pkt.index_fn)->Flush();
  // Counted after a flush, so that writes still buffered for items 1 and 2 are not charged to item
  // 3. The flush after ShowItem brings out a write it may have left in the buffer.
  const int writes = t.files.writes();
  ShowItem(t.app, 3, true);
  FFile(t.app, t.app.pkt.index_fn)->Flush();
  EXPECT_EQ(t.files.writes(), writes);
  EXPECT_EQ(cached(3), 999);
}

TEST_F(HeaderPanelTest, Destinations) {
  Item three = Mail();
  // Several destinations are shown as a count. The next item has a list of just one, which is
  // shown as that node with its name.
  three.To({2, 3, 4});
  three.main_type = 28;
  Item one = Mail();
  one.main_type = 28;
  one.To({3});
  Item nowhere = Mail();
  nowhere.to_node = 0;  // the host
  // User 0 leaves out the "#" part, and node 0 is shown as the packet's host, 7.
  nowhere.to_user = 0;
  Load({{three}, {one}, {nowhere}});
  LoadNodes({NodeRec(2, "Two"), NodeRec(3, "Three"), NodeRec(7, "Host")});
  Panel();
  ShowItem(t.app, 1, true);
  EXPECT_EQ(Field(17, 18, 54), Padded("3 Nodes [ALT+L to list]"));
  ShowItem(t.app, 2, true);
  EXPECT_EQ(Field(17, 18, 54), Padded("@3 [Three]"));
  ShowItem(t.app, 3, true);
  EXPECT_EQ(Field(17, 18, 54), Padded("@7 [Host]"));
}

TEST_F(HeaderPanelTest, NetFeedbackShowsTheHostAsSenderAndDestination) {
  Item feedback = Mail();
  feedback.from_node = 0;
  // Sender node 0 with user 65535 marks the feedback. The sender is then shown as the host without
  // a user, and the destination keeps user 9 but has its node 3 replaced by the host.
  feedback.from_user = 65535;
  feedback.to_node = 3;
  feedback.to_user = 9;
  Load({{feedback}});
  LoadNodes({NodeRec(3, "Three"), NodeRec(7, "Host")});
  Panel();
  ShowItem(t.app, 1, true);
  EXPECT_EQ(Field(12, 18, 54), Padded("Email [Net FeedBack]"));
  EXPECT_EQ(Field(16, 18, 54), Padded("@7 [Host]"));
  EXPECT_EQ(Field(17, 18, 54), Padded("#9 @7 [Host]"));
}

TEST_F(HeaderPanelTest, TheFlagMarks) {
  Item blanked = fixture::BlankedItem(kHost, 30, 1700000000);
  Load({{Mail(), kFlagTagged | kFlagHit},
        {Mail(), kFlagDeleted},
        {blanked, kFlagBlanked}});
  Panel();
  ShowItem(t.app, 1, true);
  EXPECT_EQ(t.At(11, 38).ch, uint8_t(kMark));
  EXPECT_EQ(t.At(11, 38).attr, MakeAttr(11, 1));
  EXPECT_EQ(t.At(11, 50).ch, ' ');
  EXPECT_EQ(t.At(11, 63).ch, uint8_t(kMark));

  // Deleted by the operator: the types in light cyan, the deleted mark.
  ShowItem(t.app, 2, true);
  // Item 1 had marks at 38 and 63, so the blanks here also show that they were erased.
  EXPECT_EQ(t.At(11, 38).ch, ' ');
  EXPECT_EQ(t.At(11, 50).ch, uint8_t(kMark));
  EXPECT_EQ(t.At(11, 63).ch, ' ');
  EXPECT_EQ(Field(11, 18, 19), Padded("2/0", 19));
  EXPECT_EQ(t.At(11, 18).attr, MakeAttr(11, 1));
  EXPECT_EQ(Field(12, 18, 54), Padded("Email"));
}

TEST_F(HeaderPanelTest, ABlankedItemShowsOnlyItsSizeAndAge) {
  Item blanked = fixture::BlankedItem(kHost, 30, 0);
  blanked.stamp = static_cast<uint32_t>(now - 3 * 3600);
  Load({{Mail()}, {blanked, kFlagBlanked}});
  LoadNodes({NodeRec(1, "One")});
  Panel();
  // The plain mail comes first to fill the rows; the blank fields checked below must therefore
  // have been cleared, not merely left unwritten.
  ShowItem(t.app, 1, true);
  ShowItem(t.app, 2, true);
  EXPECT_EQ(Field(11, 18, 19), Padded("<<< Deleted >>>", 19));
  EXPECT_EQ(t.At(11, 18).attr, MakeAttr(11, 1));
  EXPECT_EQ(t.At(11, 50).ch, uint8_t(kMark));
  EXPECT_EQ(Field(12, 18, 54), Padded(""));
  EXPECT_EQ(Field(13, 18, 54), Padded("3 Hours"));
  EXPECT_EQ(Field(14, 18, 54), Padded("30 Bytes"));
  for (int row : {15, 16, 17}) {
    EXPECT_EQ(Field(row, 18, 54), Padded("")) << row;
  }
}

TEST_F(HeaderPanelTest, TheNodeNamePart) {
  Item mail = Mail();
  mail.from_user = 0;
  mail.from_node = 9;
  Load({{mail}});
  Panel();
  ShowItem(t.app, 1, true);  // no node list
  EXPECT_EQ(Field(16, 18, 54), Padded("@9"));
  EXPECT_EQ(NodeNamePart(t.app, 9), "");

  // With a list loaded, a node missing from it is called nonexistent, whereas without a list the
  // name part is empty. Blanks at the end of a name are dropped.
  LoadNodes({NodeRec(2, "Two  ")});
  ShowItem(t.app, 1, true);
  EXPECT_EQ(Field(16, 18, 54), Padded("@9 <<< nonexistent >>>"));
  EXPECT_EQ(Field(17, 18, 54), Padded("#1 @2 [Two]"));
  // A false last argument leaves the names out although the list is loaded.
  ShowItem(t.app, 1, false);
  EXPECT_EQ(Field(16, 18, 54), Padded("@9"));
  EXPECT_EQ(Field(17, 18, 54), Padded("#1 @2"));

  t.app.start.lomem = true;
  // Node 2 is in the loaded list, yet low-memory mode gives no name.
  EXPECT_EQ(NodeNamePart(t.app, 2), "");
}

TEST_F(HeaderPanelTest, LongValuesStayInsideTheirFields) {
  Item mail = Mail();
  mail.from_user = 32767;
  mail.from_node = 65535;
  t.app.pkt.net_name = "A Network Name Of 20";
  Load({{mail}});
  LoadNodes({NodeRec(65535, std::string(40, 'N'))});
  t.app.pkt.file = "LONGNAME.NETX";
  Panel();
  ShowItem(t.app, 1, true);
  // One cell more than the field is read, to show that the name is cut at 16 characters and a
  // blank follows.
  EXPECT_EQ(Field(7, 18, 17), "A Network Name O ");
  EXPECT_EQ(Field(7, 37, 13), "LONGNAME.NET ");
  // "#32767 @65535 [" takes 15 of the 54 cells, so 39 of the 40 letters fit and the closing
  // bracket is lost.
  EXPECT_EQ(Field(16, 18, 54),
            ("#32767 @65535 [" + std::string(40, 'N')).substr(0, 54));
  EXPECT_EQ(t.At(16, 72).ch, ' ');
  EXPECT_EQ(t.At(16, 80).ch, 0xBA);
}

TEST_F(HeaderPanelTest, TheQorNetUpBoxComesAndGoesWithTheItem) {
  fixture::QorRecord record;
  record.kind = 2;
  record.kind_number = 5;
  Item qor = Mail();
  qor.main_type = 27;
  qor.minor_type = 12345;
  // The record leads the item's text; its kind 2 and number 5 become "2.5" and "BBSLIST.5" in the
  // box.
  qor.text = fixture::ToString(record.Encode()) + "more";
  Load({{qor}, {Mail()}});
  Panel();
  const std::string before = t.screen.RowText(13);
  ShowItem(t.app, 1, true);
  EXPECT_EQ(Field(12, 18, 54),
            Padded("New External [QOR NetUp (Unknown Net!)]"));
  EXPECT_EQ(t.At(13, 45).ch, 0xDA);  // the box's corner
  EXPECT_EQ(Field(15, 53, 18), Padded("2.5", 18));
  EXPECT_EQ(Field(16, 53, 18), Padded("BBSLIST.5", 18));
  EXPECT_NE(Field(15, 47, 5), "     ");  // the box's caption stays

  // The next item's values erase the whole box.
  ShowItem(t.app, 2, true);
  EXPECT_EQ(Field(13, 18, 54), Padded("2 Hours"));
  // The box covers rows 13 to 17 and columns 45 to 79, beside the frame at column 80.
  for (int row = 13; row <= 17; ++row) {
    EXPECT_EQ(Field(row, 45, 35), std::string(35, ' ')) << row;
  }
  EXPECT_EQ(t.screen.RowText(13).substr(0, 17), before.substr(0, 17));
}

TEST_F(HeaderPanelTest, TallerScreensMoveThePanelDown) {
  Load({{Mail()}});
  for (int lines : {43, 50}) {
    SCOPED_TRACE(lines);
    Panel(lines);
    // Half of the added lines, rounded down: (43 - 25) / 2 = 9 and (50 - 25) / 2 = 12.
    const int down = lines == 43 ? 9 : 12;
    ShowItem(t.app, 1, true);
    EXPECT_EQ(Field(7 + down, 18, 16), Padded("Demo", 16));
    EXPECT_EQ(Field(9 + down, 18, 16), Padded("1 of 1", 16));
    EXPECT_EQ(Field(12 + down, 18, 54), Padded("Email"));
    EXPECT_EQ(Field(17 + down, 18, 54), Padded("#1 @2"));
    EXPECT_EQ(Field(12 + down, 12, 5), "Name:");
  }
}

// The item line holds "n of count" for every width of item number a
// packet can have, up to 8 digits (2 GiB of 24-byte items), with a blank
// before the position bar at column 41. The item shown lies far out in
// the index file; only its record is written there.
TEST_F(HeaderPanelTest, TheItemLineHoldsItemNumbersOfEveryWidth) {
  Load({{Mail()}});
  Panel();
  IndexRecord first;
  ASSERT_EQ(ReadIndex(t.app, 1, &first), 0);
  const struct {
    int32_t item, count;
  } cases[] = {{1, 1},
               {9, 12},
               {42, 100},
               {999, 1000},
               {1234, 5678},
               {12345, 99999},
               {123456, 654321},
               {3988372, 3988372},
               {12345678, 89478485}};
  for (const auto& c : cases) {
    const std::string line =
        std::to_string(c.item) + " of " + std::to_string(c.count);
    SCOPED_TRACE(line);
    t.app.pkt.item_count = c.count;
    // Item 1's record is copied to the item's place in the index, since the packet holds one item
    // only and ShowItem needs a record it can read.
    ASSERT_EQ(WriteIndex(t.app, c.item, first), 0);
    ShowItem(t.app, c.item, true);
    EXPECT_EQ(Field(9, 18, 23), Padded(line, 23));
    EXPECT_EQ(
        t.At(9, 18 + static_cast<int>(std::to_string(c.item).size()) + 1).attr,
        0x1E);  // "of" in yellow
    // The bar has 25 cells of 4 % each: 42 of 100 gives 42 / 4 = 10 full blocks. A half block
    // after them is not checked here.
    const int full =
        c.item == c.count ? 25 : static_cast<int>(100.0 * c.item / c.count / 4);
    EXPECT_EQ(Field(9, 41, full), std::string(full, static_cast<char>(219)));
  }
}

TEST_F(HeaderPanelTest, ItemZeroIsItemOne) {
  Load({{Mail()}, {Mail()}});
  // Starts from 2, so that the 1 expected below can only come from ShowItem.
  t.app.pkt.current = 2;
  Panel();
  ShowItem(t.app, 0, true);
  EXPECT_EQ(t.app.pkt.current, 1);
  EXPECT_EQ(Field(9, 18, 16), Padded("1 of 2", 16));
}

TEST_F(HeaderPanelTest, AnItemThatCannotBeReadLeavesThePanel) {
  Load({{Mail()}});
  Panel();
  ShowItem(t.app, 1, true);
  const std::string row12 = t.screen.RowText(12);
  // With the packet file closed the item can't be read, and the values on display must stay.
  FClose(t.app, t.app.pkt.packet_fn);
  ShowItem(t.app, 1, true);
  EXPECT_EQ(t.screen.RowText(12), row12);
}

TEST_F(HeaderPanelTest, TheStatusLineIsRedrawn) {
  Load({{Mail()}});
  Panel();
  t.app.set.pause = true;
  ShowItem(t.app, 1, true);
  EXPECT_EQ(t.At(25, 13).ch, uint8_t(kMark));
}

}  // namespace
}  // namespace vx2
