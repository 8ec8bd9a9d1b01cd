/*
 * Tests the packet summary, which groups a packet's items into one row per type. Some tests call
 * MakeSummary and compare the rows; others draw single lines with PktSummLine, or run the whole
 * view with PktSumm and queued keys. Mass keys are checked through the flags they leave on the
 * items, the footer and the message lines. Keys must be queued before the view runs, and Grab
 * names the key, counted from 0, at which the screen is kept for Shot. The last tests cover
 * limits, drawing rate and the break key in long walks.
 */
#include "netview/packet_summary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "extractview/extract_expect.h"
#include "fixtures/fixtures.h"
#include "fixtures/subs_lines.h"
#include "netdata/summary_rows.h"
#include "netview/summary_mass.h"
#include "select/item_flags.h"
#include "selectview/list_rig.h"
#include "ui/exit.h"
#include "ui/scroll_list.h"

namespace vx2 {
namespace {

using fixture::Item;
using test::TypedItem;

constexpr int kFirstRow = 11;
// Holds for the 25-line screen, where the page has five rows, 11 to 15. On taller screens the
// footer moves down and stays two rows below the page.
constexpr int kFooterRow = 17;
constexpr int kDown = 80, kEnd = 79, kAltU = 22;
// A Ctrl key sends its letter's place in the alphabet: T is the 20th letter, hence 0x14, and E the
// 5th, hence 0x05.
const std::string kCtrlT = "\x14", kCtrlU = "\x15", kCtrlD = "\x04",
                  kCtrlR = "\x12", kCtrlE = "\x05", kEsc = "\x1b";

class PacketSummaryTest : public ::testing::Test, public test::ListRig {
 protected:
  std::vector<SummaryRow> Rows() {
    std::vector<SummaryRow> rows;
    EXPECT_TRUE(MakeSummary(t.app, &rows));
    return rows;
  }
  // The age is given in hours before the rig's present time; a negative one dates the item in the
  // future.
  Item Typed(uint16_t main_type, uint16_t minor_type, int hours = 1,
             int length = 10, const std::string& sub = "") {
    return TypedItem(main_type, minor_type, now, hours, length, sub);
  }
  // Runs the summary with the keys typed so far and an ESC after them.
  void RunSummary() {
    // The closing ESC is queued last, so it counts as the key after those already typed. The check
    // on pending keys then shows that the view used all of them and did not close early.
    Type(kEsc);
    ASSERT_TRUE(RunView([&] { PktSumm(t.app); }));
    EXPECT_EQ(t.keys.Pending(), 0u);
  }
  // Takes the cursor colours from the app's settings as the list does, so tests need not fix them.
  uint8_t CursorAttr() const {
    return MakeAttr(ListFore(t.app, true), ListBack(t.app, true));
  }
};

// The subtype is written without trailing blanks; the test pads it to the seven cells a row holds.
struct RowWanted {
  uint16_t main_type, minor_type;
  std::string subtype;
  int32_t count;
};

TEST_F(PacketSummaryTest, OneRowPerTypeInTheOrderOfTheirNumbers) {
  struct Case {
    const char* name;
    std::vector<Item> items;
    std::vector<RowWanted> rows;
  };
  // Rows sort by main type, then minor type, then subtype. The input 28/0, 2/5, 10/0, 2/0 must
  // come out as 2/0, 2/5, 10/0, 28/0, whereas sorting by digits would put 10 before 2. A minor
  // type used as a subtype is right-aligned in seven cells, so 101 has four blanks before it.
  // Filler gets main type 65535 and therefore comes last.
  const Case cases[] = {
      {"one type", {Typed(2, 0), Typed(2, 0), Typed(2, 0)}, {{2, 0, "", 3}}},
      {"posts of type 26 to two subs differ in the subtype",
       {Typed(26, 0, 1, 20, "GENCHAT"), Typed(26, 0, 1, 20, "ARTS"),
        Typed(26, 0, 1, 20, "GENCHAT")},
       {{26, 0, "ARTS", 1}, {26, 0, "GENCHAT", 2}}},
      {"subs that differ in their seventh letter only",
       {Typed(26, 0, 1, 20, "GENCHA1"), Typed(26, 0, 1, 20, "GENCHA2")},
       {{26, 0, "GENCHA1", 1}, {26, 0, "GENCHA2", 1}}},
      {"posts of type 3 to two subs differ in the minor type",
       {Typed(3, 101), Typed(3, 102), Typed(3, 101)},
       {{3, 101, "    101", 2}, {3, 102, "    102", 1}}},
      {"types sort by number, not by their digits",
       {Typed(28, 0), Typed(2, 5), Typed(10, 0), Typed(2, 0)},
       {{2, 0, "", 1}, {2, 5, "", 1}, {10, 0, "", 1}, {28, 0, "", 1}}},
      {"sub-board items by sub name, or by number with a minor type",
       {Typed(16, 0, 1, 20, "SUBB"), Typed(16, 7), Typed(16, 0, 1, 20, "SUBA")},
       {{16, 0, "SUBA", 1}, {16, 0, "SUBB", 1}, {16, 7, "      7", 1}}},
      {"the text of other types tells nothing",
       {Typed(2, 0, 1, 20, "AAA"), Typed(2, 0, 1, 20, "BBB")},
       {{2, 0, "", 2}}},
      {"filler has a row of its own",
       {Typed(2, 0),
        fixture::BlankedItem(test::kOwnNode, 30, static_cast<uint32_t>(now))},
       {{2, 0, "", 1}, {65535, 0, "", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadItems(c.items);
    const std::vector<SummaryRow> rows = Rows();
    // Must stop on a mismatch, because the loop indexes the expected rows by the number found.
    ASSERT_EQ(rows.size(), c.rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(i);
      std::string sub = c.rows[i].subtype;
      sub.resize(7, ' ');
      EXPECT_EQ(rows[i].main_type, c.rows[i].main_type);
      EXPECT_EQ(rows[i].minor_type, c.rows[i].minor_type);
      EXPECT_EQ(rows[i].subtype, sub);
      EXPECT_EQ(rows[i].count, c.rows[i].count);
    }
  }
}

TEST_F(PacketSummaryTest, ManyTypesEachSeenTwice) {
  // More types than the first size of the table of rows holds.
  std::vector<Item> items;
  // The first round creates 100 rows and the second must find each of them again after the table
  // has grown; a lost row would show as a duplicate or a count of 1.
  for (int round = 0; round < 2; ++round) {
    for (uint16_t minor = 0; minor < 100; ++minor) {
      items.push_back(Typed(4, minor));
    }
  }
  LoadItems(items);
  const std::vector<SummaryRow> rows = Rows();
  ASSERT_EQ(rows.size(), 100u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].minor_type, i);
    EXPECT_EQ(rows[i].count, 2) << i;
  }
}

TEST_F(PacketSummaryTest, AgesBytesAndMarksOfARow) {
  // Its size is 24 bytes of header, two bytes for each of the three listed nodes and 20 of text:
  // 50 in all.
  Item listed = Typed(28, 0, 3, 20);
  listed.To({3, 4, 5});
  // Ages 50 and 30 hours and one dated 5 hours in the future.
  LoadItems({Typed(2, 0, 50, 10), Typed(2, 0, 30, 100), Typed(2, 0, -5, 1000),
             listed,
             fixture::BlankedItem(test::kOwnNode, 40,
                                  static_cast<uint32_t>(now - 3600 * 72))});
  // Items 1 to 3 form the type 2 row, so it must show two tagged and one deleted. The filler is
  // given no flag here and still counts as deleted.
  SetTag(t.app, 1, kFlagTagged, TagMode::kSet);
  SetTag(t.app, 2, kFlagDeleted, TagMode::kSet);
  SetTag(t.app, 3, kFlagTagged, TagMode::kSet);
  const std::vector<SummaryRow> rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  const SummaryRow& mail = rows[0];
  EXPECT_EQ(mail.count, 3);
  EXPECT_EQ(mail.oldest, 2);  // 50 hours: the fraction of a day dropped
  EXPECT_EQ(mail.newest, 0);  // the future counts as 0
  EXPECT_EQ(mail.bytes, 3 * 24 + 10 + 100 + 1000);
  EXPECT_EQ(mail.tagged, 2);
  EXPECT_EQ(mail.deleted, 1);
  EXPECT_EQ(rows[1].bytes, 24 + 2 * 3 + 20);  // the list counts
  EXPECT_EQ(rows[2].main_type, 65535);
  EXPECT_EQ(rows[2].deleted, 1);  // filler counts as deleted
  EXPECT_EQ(rows[2].oldest, 3);
}

TEST_F(PacketSummaryTest, LinesFieldByField) {
  struct Case {
    SummaryRow row;
    const char* type;    // columns 5..14
    const char* sub;     // 16..24
    const char* count;   // 26..35
    const char* oldest;  // 37..47
    const char* newest;  // 49..59
    const char* bytes;   // 61..75
  };
  // Builds a row directly, so that ages and sizes can be tried which would be awkward to produce
  // with a real packet.
  auto R = [](uint16_t main_type, uint16_t minor_type, const char* sub,
              int32_t count, int32_t oldest, int32_t newest, int64_t bytes) {
    SummaryRow r;
    r.main_type = main_type;
    r.minor_type = minor_type;
    r.subtype = sub;
    r.count = count;
    r.oldest = oldest;
    r.newest = newest;
    r.bytes = bytes;
    return r;
  };
  // An age of 0 reads "<1 Day" and one above 999 reads "+999 Days". A blank subtype becomes "---",
  // and the right-aligned "    101" is shown from the left. Main type 65535 reads "deleted" in
  // place of its numbers.
  const Case cases[] = {
      {R(2, 0, "       ", 3, 2, 0, 1182), "      2/0 ", "   ---   ",
       "        3 ", "    2 Days ", "    <1 Day ", "         1,182 "},
      // Equal ages: only the newest column.
      {R(4, 0, "       ", 2, 1, 1, 70), "      4/0 ", "   ---   ", "        2 ",
       "           ", "     1 Day ", "            70 "},
      {R(26, 0, "GENCHAT", 12345, 1000, 12, 1234567890), "     26/0 ",
       " GENCHAT ", "    12345 ", " +999 Days ", "   12 Days ",
       " 1,234,567,890 "},
      {R(3, 101, "    101", 1, 0, 0, 24), "    3/101 ", " 101     ",
       "        1 ", "           ", "    <1 Day ", "            24 "},
      {R(65535, 0, "       ", 1, 3, 3, 64), "  deleted ", "   ---   ",
       "        1 ", "           ", "    3 Days ", "            64 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // A cursor row of 0 matches no line, so the row is drawn in the plain colours and the footer
    // is left out of it.
    PktSummLine(t.app, {c.row}, 1, kFirstRow, 0);
    // Starts one column before the field, so the blank in column 4 is checked too.
    EXPECT_EQ(t.Text(kFirstRow, 4, 11), std::string(" ") + c.type);
    EXPECT_EQ(t.Text(kFirstRow, 16, 9), c.sub);
    EXPECT_EQ(t.Text(kFirstRow, 26, 10), c.count);
    EXPECT_EQ(t.Text(kFirstRow, 37, 11), c.oldest);
    EXPECT_EQ(t.Text(kFirstRow, 49, 11), c.newest);
    EXPECT_EQ(t.Text(kFirstRow, 61, 15), c.bytes);
    EXPECT_EQ(t.At(kFirstRow, 30).attr, test::kWhiteOnBlue);
  }
}

TEST_F(PacketSummaryTest, TheCursorLineFillsTheFooter) {
  SummaryRow a, b;
  a.tagged = 123456;
  a.deleted = 7;
  b.tagged = 1;
  b.deleted = 0;
  // Old text in the footer must be overwritten: the number is padded to 15 cells, so no "z" may
  // remain after "123456".
  PrintAt(t.app, kFooterRow, 23, 15, 1, std::string(50, 'z'));
  // The row drawn equals the cursor row, so this line takes the cursor colours and puts its tagged
  // count at column 23 and its deleted count at column 60.
  PktSummLine(t.app, {a, b}, 1, kFirstRow, kFirstRow);
  EXPECT_EQ(t.Text(kFooterRow, 23, 15), "123456         ");
  EXPECT_EQ(t.At(kFooterRow, 23).attr, test::kWhiteOnBlue);
  EXPECT_EQ(t.At(kFooterRow, 37).attr, test::kWhiteOnBlue);
  EXPECT_EQ(t.Text(kFooterRow, 60, 15), "7              ");
  EXPECT_EQ(t.At(kFirstRow, 30).attr, CursorAttr());
  // Another line in white on blue leaves the footer alone.
  PktSummLine(t.app, {a, b}, 2, kFirstRow + 1, kFirstRow);
  EXPECT_EQ(t.At(kFirstRow + 1, 30).attr, test::kWhiteOnBlue);
  EXPECT_EQ(t.Text(kFooterRow, 23, 6), "123456");
  // Nothing for an index outside the rows.
  const std::string before = t.Text(kFirstRow + 2);
  // Indexes run from 1 to the number of rows, here 2, so 0 and 3 fall just outside at either end.
  PktSummLine(t.app, {a, b}, 0, kFirstRow + 2, 0);
  PktSummLine(t.app, {a, b}, 3, kFirstRow + 2, 0);
  EXPECT_EQ(t.Text(kFirstRow + 2), before);
}

TEST_F(PacketSummaryTest, TheHeaderShiftsForACountOfOne) {
  struct Case {
    std::vector<Item> items;
    const char* types;  // from column 44
    const char* count;  // from column 59
  };
  // Both texts keep their right edge: "1 Type" has six blanks before it and "2 Types" five, twelve
  // cells either way. The item count does the same in sixteen.
  const Case cases[] = {
      {{Typed(2, 0)}, "      1 Type", "          1 Item"},
      {{Typed(2, 0), Typed(3, 1), Typed(2, 0)},
       "     2 Types",
       "         3 Items"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.types);
    ResetKeys();
    LoadItems(c.items);
    // Key 0 is the ESC that RunSummary adds, so the screen is kept as it was first drawn.
    Grab(0);
    RunSummary();
    EXPECT_EQ(Shot(7, 23, 6), "P1.NET");
    EXPECT_EQ(Shot(7, 44, 12), c.types);
    EXPECT_EQ(Shot(7, 59, 16), c.count);
    EXPECT_EQ(shot.At(7, 50).attr, test::kYellowOnBlue);
    EXPECT_EQ(ShotLine(1), "Use cursor pad keys to view list");
    EXPECT_EQ(ShotLine(2), "F1 for help \xFE ESC to exit");
  }
}

TEST_F(PacketSummaryTest, PagesOnEveryScreenHeight) {
  // 40 types: 2..10, 13 and 15..44 (11, 12 and 14 want methods).
  std::vector<uint16_t> types = {2, 3, 4, 5, 6, 7, 8, 9, 10, 13};
  for (uint16_t m = 15; m <= 44; ++m) types.push_back(m);
  std::vector<Item> items;
  for (uint16_t m : types) items.push_back(Typed(m, 0));
  LoadItems(items);
  struct Case {
    int lines, page, footer;
  } cases[] = {{25, 5, 17}, {43, 23, 35}, {50, 30, 42}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    t.app.set.max_rez_gui = true;  // the browser on the taller screen
    SetMode(t.app, c.lines);
    // Cleared so that ShowMain draws the main screen anew for the height just set.
    t.app.scr.main_on_display = false;
    ShowMain(t.app);
    ResetKeys();
    // The build polls the keyboard for each item and each comparison of
    // its sort, and a key typed meanwhile is thrown away.
    t.keys.KeyAfter(3000, ExtKey(kEnd));
    // Key 0 is End and key 1 the closing ESC, so the kept screen shows the result of End.
    Grab(1);
    RunSummary();
    const int last = kFirstRow + c.page - 1;
    // End: the page ends with the last type and the cursor sits on it.
    EXPECT_EQ(Shot(last, 5, 10), "     44/0 ");
    EXPECT_EQ(shot.At(last, 30).attr, CursorAttr());
    // The first type on the last page. With five rows it is types[35], which is 40, and the page
    // runs from 40 to 44; with 30 rows it is types[10], which is 15.
    const std::string top = std::to_string(types[40 - c.page]) + "/0 ";
    EXPECT_EQ(Shot(kFirstRow, 5, 10), std::string(10 - top.size(), ' ') + top);
    EXPECT_EQ(Shot(c.footer, 23, 1), "0");
    EXPECT_EQ(Shot(c.footer, 15, 7), "Tagged:");
    EXPECT_EQ(shot.At(last, 76).ch, 25);  // the position bar's down arrow
    EXPECT_EQ(shot.At(kFirstRow, 76).ch, 24);
  }
}

// Numbers in the four lists are item positions in the packet, counted from 1. The first two set
// the flags before the keys are typed, the last two are what must remain afterwards.
struct KeyCase {
  const char* name;
  bool safety;
  std::vector<int32_t> tagged_before, deleted_before;
  std::vector<std::string> keys;  // an ESC follows
  std::vector<int32_t> tagged, deleted;
  const char* line1;  // message line 1 at the last key ("" for any)
};

// Items 1..3 of type 2 (row 1), 4 and 5 of type 4 (row 2), 6 filler (row
// 3). SAFETY is off unless the case turns it on.
TEST_F(PacketSummaryTest, MassKeysOnTheTypeUnderTheCursor) {
  // Down reaches row 2 from the top and End the filler on the last row.
  const std::string down = ExtKey(kDown), end = ExtKey(kEnd);
  // The keys act on the row's items and must leave other types alone: with 1, 2, 3 and 4 tagged,
  // Space on row 1 untags three items and keeps 4. A closing "x" gives the test a key at which to
  // keep the screen, and ends the pause after an error message.
  const KeyCase cases[] = {
      {"Ctrl+T tags the rest of the type",
       false,
       {2},
       {},
       {kCtrlT, "x"},
       {1, 2, 3},
       {},
       ""},
      {"Ctrl+T on a fully tagged type changes nothing",
       false,
       {1, 2, 3},
       {},
       {kCtrlT, "x"},
       {1, 2, 3},
       {},
       "Error: This type is already tagged!"},
      {"Space on a fully tagged type untags it",
       false,
       {1, 2, 3, 4},
       {},
       {" ", "x"},
       {4},
       {},
       ""},
      {"Space on a partly tagged type tags it",
       false,
       {5},
       {},
       {down, " ", "x"},
       {4, 5},
       {},
       ""},
      {"Ctrl+U untags the type",
       false,
       {1, 3, 5},
       {},
       {kCtrlU, "x"},
       {5},
       {},
       ""},
      {"Ctrl+U on an untagged type",
       false,
       {1},
       {},
       {down, kCtrlU, "x"},
       {1},
       {},
       "Error: This type is not tagged!"},
      {"Ctrl+D with SAFETY off deletes the type without a question",
       false,
       {},
       {1},
       {kCtrlD, "x"},
       {},
       {1, 2, 3},
       ""},
      {"Ctrl+D with SAFETY on asks; no keeps the type",
       true,
       {},
       {},
       {kCtrlD, "n"},
       {},
       {},
       "Perform mass-delete? [Y/n]"},
      {"Ctrl+D with SAFETY on asks; yes deletes",
       true,
       {},
       {},
       {kCtrlD, "y"},
       {},
       {1, 2, 3},
       ""},
      {"Ctrl+D on a fully deleted type",
       false,
       {},
       {4, 5},
       {down, kCtrlD, "x"},
       {},
       {4, 5},
       "Error: This type is already deleted!"},
      {"Ctrl+D on the filler",
       false,
       {},
       {},
       {end, kCtrlD, "x"},
       {},
       {},
       "Error: This type is already deleted!"},
      {"Ctrl+R restores the type",
       false,
       {},
       {2, 3, 4},
       {kCtrlR, "x"},
       {},
       {4},
       ""},
      {"Ctrl+R on the filler",
       false,
       {},
       {},
       {end, kCtrlR, "x"},
       {},
       {},
       "Error: This type cannot be restored!"},
      {"Ctrl+R on a type not deleted",
       false,
       {},
       {4},
       {kCtrlR, "x"},
       {},
       {4},
       "Error: This type is not deleted!"},
      {"Ctrl+E on a type that holds no e-mail or posts",
       false,
       {},
       {},
       {down, kCtrlE, "x"},
       {},
       {},
       "Error: This type cannot be extracted!"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetKeys();
    t.speaker.tones.clear();
    // Loading again for each case gives items without the flags the previous case left.
    LoadItems(
        {Typed(2, 0), Typed(2, 0), Typed(2, 0), Typed(4, 0), Typed(4, 0),
         fixture::BlankedItem(test::kOwnNode, 30, static_cast<uint32_t>(now))});
    t.app.set.safety = c.safety;
    for (int32_t i : c.tagged_before)
      SetTag(t.app, i, kFlagTagged, TagMode::kSet);
    for (int32_t i : c.deleted_before) {
      SetTag(t.app, i, kFlagDeleted, TagMode::kSet);
    }
    for (const std::string& k : c.keys) Press(k);
    // Keys count from 0, so this is the last key of the case, before the ESC. For the SAFETY
    // questions it is the answer itself, so the screen still shows the question.
    Grab(c.keys.size() - 1);
    RunSummary();
    EXPECT_EQ(ItemsWith(kFlagTagged), c.tagged);
    // Item 6, the filler, is not in the expected lists: its row counts as deleted, but ItemsWith
    // does not report a deleted flag for it.
    std::vector<int32_t> deleted = ItemsWith(kFlagDeleted);
    EXPECT_EQ(deleted, c.deleted);
    if (*c.line1) {
      EXPECT_EQ(ShotLine(1), c.line1);
    }
  }
}

TEST_F(PacketSummaryTest, CtrlEExtractsEveryItemOfTheTypeIntoOneFile) {
  t.app.host.gfiles_dir = t.dir.File("GFILES") + "/";
  std::filesystem::create_directories(t.app.host.gfiles_dir);
  // Item 2 has another type and must be passed over. Extracted items keep their place in the whole
  // packet, so the file says "1 of 4" and "4 of 4" but never "2 of 4".
  LoadItems({test::Mail("One", "1\r\n"), Typed(4, 0),
             test::Mail("Three", "3\r\n"), test::Mail("Four", "4\r\n")});
  Press(kCtrlE);
  Type("gLETTER.TXT\r");
  // Ctrl+E is key 0, "g" key 1, the ten characters of the name keys 2 to 11 and Enter key 12. Key
  // 13 is therefore the "x" queued next, which is read while the count is on display.
  Grab(13);  // the count, in the pause after it
  Press("x");
  RunSummary();
  EXPECT_EQ(ShotLine(1), "3 items extracted");
  const std::string out = t.dir.Read("GFILES/LETTER.TXT");
  EXPECT_NE(out.find("1 of 4"), std::string::npos);
  EXPECT_EQ(out.find("2 of 4"), std::string::npos);
  EXPECT_NE(out.find("4 of 4"), std::string::npos);
}

TEST_F(PacketSummaryTest, TheFooterAndTheMessagesAfterAMassTag) {
  LoadItems({Typed(2, 0), Typed(2, 0), Typed(2, 0), Typed(4, 0)});
  Press(kCtrlT);
  // At the closing ESC the footer must already have the new count, without the cursor having
  // moved, and the usual message must be back.
  Grab(1);
  RunSummary();
  EXPECT_EQ(Shot(kFooterRow, 23, 2), "3 ");
  EXPECT_EQ(Shot(kFooterRow, 60, 2), "0 ");
  EXPECT_EQ(ShotLine(1), "Use cursor pad keys to view list");
}

TEST_F(PacketSummaryTest, AltUOpensTheSubOfSubTypesOnly) {
  // A sub whose name begins the other's comes first: the lookup must use
  // the whole name.
  t.dir.Write("SUBS.A",
              fixture::SubsLine("GENCHA", 13, "G", "Another") + "\r\n" +
                  fixture::SubsLine("GENCHAT", 12, "G", "General chat") +
                  "\r\n");
  LoadItems({Typed(4, 0), Typed(26, 0, 1, 20, "GENCHAT")});
  // Type 4: the error, whose pause "x" ends; type 26: the sub view, which
  // the first ESC leaves.
  PressExt(kAltU);
  Type("x");
  PressExt(kDown);
  PressExt(kAltU);
  std::string error, sub_view;
  // Two screens are needed, so the hook replaces Grab. The keys are Alt+U, "x", Down, Alt+U, ESC,
  // ESC: before key 1 the error is showing, and before key 4 the sub view.
  t.keys.before_key = [&](const std::string&) {
    if (keys_seen == 1) error = Trimmed(t.Text(21, 6, 69));
    if (keys_seen == 4) {
      for (int r = 6; r <= 19; ++r) sub_view += t.Text(r);
    }
    ++keys_seen;
  };
  // Leaves the sub view; the ESC that RunSummary adds then leaves the summary.
  Type(kEsc);
  RunSummary();
  EXPECT_EQ(error, "Error: This item does not belong to a sub!");
  EXPECT_NE(sub_view.find("General chat"), std::string::npos);
  EXPECT_NE(sub_view.find("@12"), std::string::npos);
  // The summary came back after the sub view, the cursor on its row.
  EXPECT_EQ(t.Text(kFirstRow + 1, 5, 10), "     26/0 ");
  EXPECT_EQ(t.At(kFirstRow + 1, 30).attr, CursorAttr());
  EXPECT_EQ(t.Text(kFirstRow - 5, 33, 14), "Packet Summary");
}

TEST_F(PacketSummaryTest, LowMemoryModeShowsThePopUpInstead) {
  LoadItems({Typed(2, 0)});
  t.app.start.lomem = true;
  Type("x");  // ends the pop-up's pause
  Grab(0);
  // RunSummary would not fit here, as its added ESC would find no list to close and stay pending.
  ASSERT_TRUE(RunView([&] { PktSumm(t.app); }));
  std::string screen;
  for (int r = 1; r <= 25; ++r) screen += Shot(r);
  EXPECT_NE(screen.find("low-memory mode"), std::string::npos);
  EXPECT_EQ(screen.find("Packet Summary"), std::string::npos);
}

TEST_F(PacketSummaryTest, AnUnreadableItemShowsNoSummary) {
  LoadItems({Typed(2, 0), Typed(2, 0), Typed(2, 0)});
  // Item 2's index record names no position.
  std::memset(t.app.pkt.index.data() + 19, 0, 4);
  Type("x");
  Grab(0);
  ASSERT_TRUE(RunView([&] { PktSumm(t.app); }));
  EXPECT_EQ(ShotLine(1), "Error: Unable to generate summary data!");
  EXPECT_EQ(ShotLine(2), "Press any key...");
  // Starts with three rows to show that a failed build empties the caller's vector and leaves
  // nothing old or partial in it.
  std::vector<SummaryRow> rows(3);
  EXPECT_FALSE(MakeSummary(t.app, &rows));
  EXPECT_TRUE(rows.empty());
}

TEST_F(PacketSummaryTest, AtMostAsManyRowsAsTheCountHolds) {
  // 32768 types where the most allowed are 32767, then one more item of
  // the first type: the summary stops at the 32768th item.
  std::vector<Item> items;
  const uint16_t kinds[] = {3,  4,  6,  8,  9,  10, 13, 15,
                            21, 22, 23, 24, 25, 28, 29, 30};
  // Sixteen kinds with minor types 0 to 2047 make 16 * 2048 = 32768 different types. The last of
  // them would need a row beyond the limit, so the walk ends there and the extra item of type 3/0
  // is not reached.
  for (int i = 0; i < 32768; ++i) {
    items.push_back(Typed(kinds[i % 16], static_cast<uint16_t>(i / 16)));
  }
  items.push_back(Typed(3, 0));
  LoadItems(items);
  // The clock has to move by itself, since a pause that no key ends waits for time to pass.
  t.clock.step_ms = 1;
  std::string line1, line2;
  // The message is gone by the time the build returns, so it is caught as it is presented. Offset
  // 5 in the row text is screen column 6.
  t.display.on_present = [&](const CellScreen& s) {
    const std::string l1 = Trimmed(s.RowText(21).substr(5, 69));
    if (l1.rfind("Error", 0) == 0) {
      line1 = l1;
      line2 = Trimmed(s.RowText(22).substr(5, 69));
    }
  };
  std::vector<SummaryRow> rows;
  // No key: the pause ends after its 15 seconds.
  ASSERT_TRUE(RunView([&] { EXPECT_TRUE(MakeSummary(t.app, &rows)); }));
  EXPECT_EQ(rows.size(), 32767u);
  EXPECT_EQ(rows[0].main_type, 3);
  EXPECT_EQ(rows[0].count, 1);  // the last item was not counted
  EXPECT_EQ(line1, "Error: Packet has too many item types!");
  EXPECT_EQ(line2, "Stopping here with partial data.  Press any key...");
}

TEST_F(PacketSummaryTest, TheWalksDrawTheirProgressOncePerRefresh) {
  std::vector<Item> items(4000, Typed(2, 0));
  LoadItems(items);
  // A clock that stands still: the progress is due once.
  t.clock.step_ms = 0;
  uint64_t before = t.screen.Version();
  std::vector<SummaryRow> rows = Rows();
  // With 4000 items, one redraw per item would change the screen at least 4000 times and fail this
  // bound.
  EXPECT_LT(t.screen.Version() - before, 1000u);
  before = t.screen.Version();
  SummaryMassChange(t.app, rows[0], SummaryMass::kTag);
  EXPECT_LT(t.screen.Version() - before, 1000u);
  // The mass change updates the row passed to it as well as the items, so the caller need not
  // build the summary again.
  EXPECT_EQ(rows[0].tagged, 4000);
  // The final number appears although the clock stood still, so the walk shows its end whether or
  // not a refresh is due.
  EXPECT_EQ(Trimmed(t.Text(21, 6, 69)), "Reading item #4000...");
  // A moving clock: the terminal gets the screen once per refresh.
  t.clock.step_ms = 1;
  const int presents = t.display.presents;
  const int64_t start = t.clock.Peek();
  Rows();
  SummaryMassChange(t.app, rows[0], SummaryMass::kUntag);
  EXPECT_EQ(rows[0].tagged, 0);
  const int64_t elapsed = t.clock.Peek() - start;
  // Allows one refresh per 30 milliseconds and four more for the starts and ends of the two walks;
  // 3000 milliseconds would allow 104.
  EXPECT_LE(t.display.presents - presents, elapsed / 30 + 4);
  EXPECT_GT(t.display.presents - presents, 0);
}

TEST_F(PacketSummaryTest, TheBreakKeyEndsALongMassChange) {
  std::vector<Item> items(100000, Typed(2, 0, 1, 1));
  LoadItems(items);
  // Kept to show at the end that a mass change broken off midway has not altered the packet file.
  const std::string packet = t.dir.Read("P1.NET");
  std::vector<SummaryRow> rows = Rows();
  // The walk looks at the keyboard every 32 items: about a third of it.
  t.keys.KeyAfter(1000, test::kBreakKey);
  std::string progress;
  // Keeps the message line as it stands when the break key is read, before the exception ends the
  // walk.
  t.keys.before_key = [&](const std::string&) {
    progress = Trimmed(t.Text(21, 6, 69));
  };
  EXPECT_THROW(SummaryMassChange(t.app, rows[0], SummaryMass::kTag),
               ProgramExit);
  // It was under way, showing how far it had come.
  EXPECT_EQ(progress.rfind("Reading item #", 0), 0u) << progress;
  EXPECT_NE(progress, "Reading item #100000...");
  EXPECT_EQ(t.dir.Read("P1.NET"), packet);
}

}  // namespace
}  // namespace vx2
