#include "packetview/select_packet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "packet/find_packs.h"
#include "packet/packet_dirs.h"
#include "platform/key_source.h"
#include "support/test_app.h"
#include "ui/exit.h"
#include "ui/resource_file.h"

namespace vx2 {
namespace {

using test::PacketDirs;
using test::Padded;
using test::TestApp;

const std::string kEsc = "\x1b";
const std::string kDown = ExtKey(80);
const std::string kEnd = ExtKey(79);
const std::string kAltA = ExtKey(30);
const std::string kAltX = ExtKey(45);
const char kMarker = 26;

// The list as the search would leave it, without touching the disk.
void SetList(TestApp& t, const std::vector<PacketEntry>& entries) {
  t.app.lists.nets = {Network{}, Network{0, "NETA", "/a/", 1},
                      Network{0, "LONGNETWORKNAME1", "/b/", 2}};
  t.app.lists.packs.assign(1, PacketEntry{0, "", -1});
  for (const PacketEntry& e : entries) t.app.lists.packs.push_back(e);
}

struct LineCase {
  const char* what;
  PacketEntry entry;
  std::string text;  // columns 17..63
};

TEST(SelectPacketLineTest, LinesCellByCell) {
  const LineCase cases[] = {
      {"a network's packet",
       {1, "P1.NET", 24},
       " NETA              P1.NET                   24 "},
      {"a sixteen-character name",
       {2, "S17.NET", 1234567},
       " LONGNETWORKNAME1  S17.NET           1,234,567 "},
      {"the largest size",
       {1, "DEAD.NET", 2147483647},
       " NETA              DEAD.NET      2,147,483,647 "},
      {"no network (alternate path)",
       {0, "P2.123", 1000},
       "                   P2.123                1,000 "},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestApp t;
    t.FullScreen();
    SetList(t, {c.entry});
    SelectPacketLine(t.app, 9, 1, 1, 10);  // the cursor is elsewhere
    ASSERT_EQ(c.text.size(), 47u);
    EXPECT_EQ(t.Text(9, 17, 47), c.text);
    for (int col = 17; col <= 63; ++col) {
      EXPECT_EQ(t.At(9, col).attr, MakeAttr(15, 1)) << col;
    }
    EXPECT_EQ(t.At(9, 16).ch, ' ');  // nothing outside the line
    EXPECT_EQ(t.At(9, 64).ch, ' ');
  }
}

TEST(SelectPacketLineTest, CursorLineInTheCursorBarColours) {
  TestApp t;
  t.FullScreen();
  t.app.set.cbar_fore = 14;
  t.app.set.cbar_back = 4;
  SetList(t, {{1, "P1.NET", 24}, {1, "P2.NET", 24}});
  SelectPacketLine(t.app, 9, 1, 2, 10);
  SelectPacketLine(t.app, 10, 2, 2, 10);
  for (int col = 17; col <= 63; ++col) {
    EXPECT_EQ(t.At(9, col).attr, MakeAttr(15, 1)) << col;
    EXPECT_EQ(t.At(10, col).attr, MakeAttr(14, 4)) << col;
  }
}

TEST(SelectPacketLineTest, ThePacketLoadedBeforeIsMarked) {
  const struct {
    const char* net_name;
    const char* file;
    bool marked;
  } cases[] = {
      {"NETA", "P1.NET", true},
      {"NETA", "P2.NET", false},
      {"", "P1.NET", false},  // same file name in another network
      {"", "", false},        // nothing loaded yet
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TestApp t;
    t.FullScreen();
    SetList(t, {{1, "P1.NET", 24}});
    t.app.pkt.net_name = c.net_name;
    t.app.pkt.file = c.file;
    SelectPacketLine(t.app, 9, 1, 1, 9);
    EXPECT_EQ(t.At(9, 35).ch, c.marked ? kMarker : ' ');
    EXPECT_EQ(t.Text(9, 36, 6), "P1.NET");
  }
}

TEST(SelectPacketLineTest, RowsPastTheLastEntryAreBlank) {
  TestApp t;
  t.FullScreen();
  SetList(t, {{1, "P1.NET", 24}});
  t.screen.Locate(12, 1);
  t.screen.Print(std::string(80, 'X'));
  SelectPacketLine(t.app, 12, 2, 1, 12);
  EXPECT_EQ(t.Text(12, 17, 47), std::string(47, ' '));
  EXPECT_EQ(t.At(12, 17).attr, MakeAttr(15, 1));  // no cursor bar on it
  EXPECT_EQ(t.Text(12, 64, 1), "X");
}

// The selection screen on disk: the real screen blocks, a network with
// packets, scripted keys.
class SelectPacketTest : public ::testing::Test {
 protected:
  SelectPacketTest() : bbs(t) {
    LoadATable(t.app);
    t.FullScreen();
    t.app.set.use_pull_down = false;
    dir_a = bbs.AddNetwork("NETA", "NETA");
    bbs.Packet("NETA", "P1.NET", 24);
    bbs.Packet("NETA", "P2.NET", 48);
    bbs.Packet("NETA", "S17.NET", 1024);
    EXPECT_TRUE(FindPacks(t.app, true));
    t.app.lists.packs[0].size = -1;  // the list of the start-up
  }
  // Runs the screen; -1 when the program ended.
  int Run() {
    try {
      return SelectPacket(t.app);
    } catch (const ProgramExit&) {
      return -1;
    }
  }
  // Message line 1 or 2 (rows 21 and 22 of 25).
  std::string Line(int n) const { return t.Text(20 + n, 6, 69); }
  size_t Tones() const { return t.speaker.tones.size(); }

  TestApp t;
  PacketDirs bbs;
  std::string dir_a;
};

TEST_F(SelectPacketTest, EnterChoosesTheEntryUnderTheCursor) {
  t.app.counts.tagged = 3;
  t.app.counts.deleted = 2;
  t.app.counts.recovery_deleted = 1;
  t.app.counts.hits = 4;
  t.app.lists.cur_net = 0;
  t.keys.Key(kDown);
  t.keys.Key(kDown);
  t.keys.Type("\r");
  EXPECT_EQ(Run(), 3);
  EXPECT_EQ(t.app.lists.packs[3].file, "S17.NET");
  EXPECT_EQ(t.app.lists.cur_net, 1);
  EXPECT_EQ(t.app.counts.tagged, 0);
  EXPECT_EQ(t.app.counts.deleted, 0);
  EXPECT_EQ(t.app.counts.recovery_deleted, 0);
  EXPECT_EQ(t.app.counts.hits, 0);
  EXPECT_EQ(t.app.lists.packs[0].size, 0);  // no longer the start-up list
  // The cursor bar moved to the third line, the others are white on blue.
  EXPECT_EQ(t.At(11, 20).attr, MakeAttr(1, 7));
  EXPECT_EQ(t.At(9, 20).attr, MakeAttr(15, 1));
  EXPECT_EQ(t.At(10, 20).attr, MakeAttr(15, 1));
}

TEST_F(SelectPacketTest, TheScreenItsPromptAndItsBar) {
  t.keys.Type("\r");
  ASSERT_EQ(Run(), 1);
  EXPECT_NE(t.Text(6).find("Select a Packet"), std::string::npos);
  EXPECT_EQ(t.Text(9, 17, 47),
            " NETA              P1.NET                   24 ");
  EXPECT_EQ(t.Text(11, 17, 47),
            " NETA              S17.NET               1,024 ");
  EXPECT_EQ(t.Text(12, 17, 47), std::string(47, ' '));
  EXPECT_EQ(Line(1), Padded("Use cursor pad keys to select packet", 69));
  EXPECT_EQ(Line(2),
            Padded("Press ENTER when packet is selected, or ESC to exit", 69));
  // The position bar beside the list: arrows at the ends, the thumb at the
  // top for the first entry.
  EXPECT_EQ(t.At(9, 64).ch, 24);
  EXPECT_EQ(t.At(17, 64).ch, 25);
  EXPECT_EQ(t.At(10, 64).ch, 219);
}

TEST_F(SelectPacketTest, PromptNamesTheMenusWhenTheyAreOn) {
  t.app.set.use_pull_down = true;
  t.keys.Type("\r");
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Line(2), Padded("Press ENTER when packet is selected, or ESC for "
                            "menus",
                            69));
}

TEST_F(SelectPacketTest, TheBarFollowsTheCursor) {
  t.keys.Key(kEnd);
  t.keys.Type("\r");
  ASSERT_EQ(Run(), 3);
  EXPECT_EQ(t.At(16, 64).ch, 219);  // the thumb at the bottom
  EXPECT_EQ(t.At(10, 64).ch, 176);
  EXPECT_EQ(t.At(17, 64).attr, MakeAttr(8, 1));  // no entry below
}

TEST_F(SelectPacketTest, ALongListScrollsByPages) {
  for (int n = 10; n <= 18; ++n) {
    bbs.Packet("NETA", "P" + std::to_string(n) + ".NET", 24);
  }
  ASSERT_TRUE(FindPacks(t.app, true));  // 12 packets, 9 rows
  t.app.lists.packs[0].size = -1;
  t.keys.Key(kEnd);
  t.keys.Key(ExtKey(72));  // Up: within the page
  t.keys.Type("\r");
  ASSERT_EQ(Run(), 11);
  // The last page: entries 4..12, the cursor on the one before the last.
  EXPECT_EQ(t.Text(9, 36, 12), Padded(t.app.lists.packs[4].file, 12));
  EXPECT_EQ(t.Text(17, 36, 12), Padded(t.app.lists.packs[12].file, 12));
  EXPECT_EQ(t.At(16, 20).attr, MakeAttr(1, 7));
  EXPECT_EQ(t.At(17, 20).attr, MakeAttr(15, 1));
  EXPECT_EQ(t.At(9, 64).attr, MakeAttr(15, 1));  // entries above the page
}

TEST_F(SelectPacketTest, TallerScreensShowLongerLists) {
  t.app.scr.lines = 50;
  t.app.scr.suffix = "_50";
  t.screen.Reset(50);
  t.keys.Type("\r");
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(t.At(9, 64).ch, 24);
  EXPECT_EQ(t.At(9 + 34 - 1, 64).ch, 25);  // 34 rows on 50 lines
  EXPECT_EQ(t.Text(46, 6, 36), "Use cursor pad keys to select packet");
  EXPECT_EQ(t.Text(47, 6, 5), "Press");
}

TEST_F(SelectPacketTest, ImpossibleMovesAndOtherKeysSoundTheLowTone) {
  t.keys.Key(ExtKey(72));  // Up on the first entry
  t.keys.Type("q");
  t.keys.Type("\r");
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Tones(), 2u);
}

TEST_F(SelectPacketTest, HelpShowsItsTextAndTheScreenComesBack) {
  for (const std::string& key : {ExtKey(59), std::string("?")}) {
    t.keys.Key(key);
    t.keys.patience = 1;
    EXPECT_THROW(Run(), test::KeysExhausted);
    EXPECT_EQ(t.Text(2, 18, 16), "Packet selection");
    t.keys.patience = 200000;
    // The help takes its ESC: no exit question comes.
    t.keys.Key(key);
    t.keys.Key(kEsc);
    t.keys.Type("\r");
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Tones(), 0u);
    EXPECT_EQ(Line(1), Padded("Use cursor pad keys to select packet", 69));
  }
}

TEST_F(SelectPacketTest, MenusGiveTheirKeyToTheScreen) {
  t.app.set.use_pull_down = true;
  // Cancelled menus leave the list as it was.
  t.keys.Key(kEsc);
  t.keys.Key(kEsc);
  t.keys.Type("\r");
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Line(1), Padded("Use cursor pad keys to select packet", 69));
  // "Exit to DOS", the last entry, stands for Alt+X.
  t.keys.Key(kEsc);
  t.keys.Key(ExtKey(72));
  t.keys.Type("\ry");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Tones(), 0u);
}

TEST_F(SelectPacketTest, EscAsksBeforeLeavingTheProgram) {
  const struct {
    std::string key;
    std::string answer;
    int result;
  } cases[] = {
      {kEsc, "y", 0},  {kEsc, "\r", 0}, {kEsc, "n", 1},
      {kAltX, "Y", 0}, {kAltX, "N", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    t.keys.Key(c.key);
    t.keys.Key(c.answer);
    if (c.result != 0) t.keys.KeyAfter(100, "\r");  // after the answer's pause
    t.app.lists.packs[0].size = -1;
    EXPECT_EQ(Run(), c.result);
    EXPECT_EQ(t.keys.Pending(), 0u);
    if (c.result == 0) {
      EXPECT_EQ(t.Text(21, 6, 37), "Are you sure you want to exit to DOS?");
      EXPECT_EQ(Line(2), Padded("", 69));
    } else {  // the prompt is back
      EXPECT_EQ(Line(1), Padded("Use cursor pad keys to select packet", 69));
    }
  }
}

TEST_F(SelectPacketTest, WithoutSafetyEscLeavesAtOnce) {
  t.app.set.safety = false;
  t.keys.Key(kEsc);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(t.Text(21).find("Are you sure"), std::string::npos);
}

TEST_F(SelectPacketTest, ALaterSelectionSearchesTheDirectoriesAgain) {
  t.app.lists.packs[0].size = 0;
  bbs.Packet("NETA", "DEAD.NET", 30);
  t.keys.Key(kEnd);
  t.keys.Type("\r");
  ASSERT_EQ(Run(), 4);
  EXPECT_EQ(t.app.lists.packs[4].file, "DEAD.NET");
}

TEST_F(SelectPacketTest, AnEmptyListEndsTheProgram) {
  t.app.lists.packs[0].size = 0;
  for (const char* f : {"P1.NET", "P2.NET", "S17.NET"}) {
    std::filesystem::remove(dir_a + f);
  }
  t.keys.Key("x");  // ends the pause after the error
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(t.app.lists.packs.size(), 1u);
}

TEST_F(SelectPacketTest, AltATakesANewSearchPath) {
  bbs.Packet("ALT", "P9.NET", 99);
  t.keys.Key(kAltA);
  t.keys.Type(t.dir.File("ALT") + "\r");
  t.keys.Type("\r");
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(t.app.lists.packs.size(), 2u);
  EXPECT_EQ(t.app.lists.packs[1].file, "P9.NET");
  EXPECT_EQ(t.app.lists.packs[1].net, 0);
  EXPECT_EQ(t.app.lists.cur_net, 0);
  EXPECT_FALSE(t.app.start.alt_path.empty());
  EXPECT_EQ(t.app.start.alt_path.back(), '/');
  // The screen was drawn anew with the new list.
  EXPECT_EQ(t.Text(9, 17, 47),
            "                   P9.NET                   99 ");
  EXPECT_EQ(t.Text(10, 17, 47), std::string(47, ' '));
}

TEST_F(SelectPacketTest, NewPathPromptStartsFromTheCurrentPath) {
  t.app.start.alt_path = "/SOME/WHERE/";
  // The script ends inside the field: what it shows then is the prompt.
  EXPECT_THROW(NewSearchPath(t.app), test::KeysExhausted);
  EXPECT_EQ(Line(1), Padded("Enter new path to search for packets:", 69));
  EXPECT_EQ(Line(2), Padded("/SOME/WHERE/", 69));
  EXPECT_EQ(t.At(22, 6).attr, MakeAttr(1, 7));  // the input colours
}

TEST_F(SelectPacketTest, NewPathThatDoesNotExist) {
  t.keys.Type(t.dir.File("MISSING") + "\r");
  t.keys.Key("x");  // ends the error pause
  NewSearchPath(t.app);
  EXPECT_EQ(Line(1), Padded("Error: Invalid path!", 69));
  EXPECT_EQ(Line(2), Padded("Press any key...", 69));
  EXPECT_EQ(Tones(), 1u);  // the error tone
  EXPECT_EQ(t.keys.Pending(), 0u);
  EXPECT_EQ(t.app.start.alt_path, "");
  EXPECT_EQ(t.app.lists.packs.size(), 4u);  // the list is unchanged
}

TEST_F(SelectPacketTest, NewPathTypedInDosForm) {
  bbs.Packet("ALT", "P9.NET", 99);
  t.env.vars["BRIQ_DRIVE_Q"] = t.dir.path();
  t.keys.Type("q:\\alt\r");
  NewSearchPath(t.app);
  EXPECT_EQ(t.app.start.alt_path, t.dir.path() + "/ALT/");
  ASSERT_EQ(t.app.lists.packs.size(), 2u);
  EXPECT_EQ(t.app.lists.packs[1].file, "P9.NET");
}

TEST_F(SelectPacketTest, AltAOnAPathWithoutPacketsKeepsThePreviousOne) {
  std::filesystem::create_directories(t.dir.File("EMPTY"));
  bbs.Packet("ALT", "P9.NET", 99);
  t.app.start.alt_path = t.dir.File("ALT") + "/";
  ASSERT_TRUE(FindPacks(t.app, true));
  t.app.lists.packs[0].size = -1;
  t.keys.Key(kAltA);
  t.keys.Key(kEsc);  // clears the field that holds the current path
  t.keys.Type(t.dir.File("EMPTY") + "\r");
  t.keys.Key("x");  // the pause after "No packets found in alt. path"
  t.keys.Key("x");  // the pause after the error
  t.keys.Type("\r");
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(t.app.start.alt_path, t.dir.File("ALT") + "/");
  ASSERT_EQ(t.app.lists.packs.size(), 2u);
  EXPECT_EQ(t.app.lists.packs[1].file, "P9.NET");
  EXPECT_EQ(t.keys.Pending(), 0u);
}

TEST_F(SelectPacketTest, AltAWithAnEmptyEntrySearchesAllNetworks) {
  bbs.Packet("ALT", "P9.NET", 99);
  t.app.start.alt_path = t.dir.File("ALT") + "/";
  ASSERT_TRUE(FindPacks(t.app, true));
  t.app.lists.packs[0].size = -1;
  t.keys.Key(kAltA);
  t.keys.Key(kEsc);  // clears the field
  t.keys.Type("\r");
  t.keys.Type("y");
  t.keys.KeyAfter(100, ExtKey(79));
  t.keys.Type("\r");
  ASSERT_EQ(Run(), 3);
  EXPECT_EQ(t.app.start.alt_path, "");
  EXPECT_EQ(t.app.lists.packs.size(), 4u);
  EXPECT_EQ(t.app.lists.packs[3].file, "S17.NET");
}

TEST_F(SelectPacketTest, NewPathEmptyEntryAsksAboutAllNetworks) {
  t.keys.Type("\r");
  EXPECT_THROW(NewSearchPath(t.app), test::KeysExhausted);  // at the question
  EXPECT_EQ(Line(1), Padded("Search all paths in NETWORKS.DAT for packets? "
                            "[Y/n] ",
                            69));
  EXPECT_EQ(Line(2), Padded("", 69));
}

TEST_F(SelectPacketTest, AltAWithAnEmptyEntryAnsweredNoKeepsThePath) {
  bbs.Packet("ALT", "P9.NET", 99);
  t.app.start.alt_path = t.dir.File("ALT") + "/";
  ASSERT_TRUE(FindPacks(t.app, true));
  t.app.lists.packs[0].size = -1;
  t.keys.Key(kAltA);
  t.keys.Key(kEsc);
  t.keys.Type("\r");
  t.keys.Type("n");
  t.keys.KeyAfter(100, "\r");
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(t.app.start.alt_path, t.dir.File("ALT") + "/");
  EXPECT_EQ(t.app.lists.packs[1].file, "P9.NET");
}

}  // namespace
}  // namespace vx2
