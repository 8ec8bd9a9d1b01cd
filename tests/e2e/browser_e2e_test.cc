// The browser in a real terminal on the demo BBS: stepping through a
// packet, tagging and deleting items, the rewrite at the exit, the notice
// about junk before the first item, a repair made once for good, and the
// colours of the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "check/check_helpers.h"
#include "e2e/demo_e2e.h"
#include "e2e/demo_files.h"
#include "e2e/terminal_screen.h"
#include "fixtures/bytes.h"
#include "files/packet_journal.h"
#include "fixtures/packet_items.h"
#include "fixtures/write_file.h"
#include "mkdemo/demo_bbs.h"
#include "support/faulty_files.h"
#include "support/test_app.h"
#include "support/tmux_session.h"

namespace vx2::test {
namespace {

class BrowserE2eTest : public DemoE2eTest {
 protected:
  // Moves the cursor bar of the packet list onto the file and loads it.
  void ChoosePacket(const std::string& file) {
    int row = 0;
    for (int r = 9; r <= 17 && row == 0; ++r) {
      if (screen.Text(r, 36, 12) == file + std::string(12 - file.size(), ' ')) {
        row = r;
      }
    }
    ASSERT_NE(row, 0) << file << " is not in the list\n" << tmux.Screen();
    for (int r = 10; r <= row; ++r) {
      tmux.Keys("Down");
      ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
        return screen.Cell(r, 20).back == 7;
      })) << tmux.Screen();
    }
    tmux.Keys("Enter");
  }
  // Declining the rewrite at the exit from P1.NET leaves the packet as it
  // was.
  void ExitFromP1WithoutRewrite() {
    const std::string packet_file = std::string(demo::kNet1Dir) + "/P1.NET";
    const Bytes original = ReadBytes(dir, packet_file);
    DemoE2eTest::ExitFromP1WithoutRewrite();
    EXPECT_TRUE(ReadBytes(dir, packet_file) == original);
  }
  // Alt+X without marks: one question, then the program ends with code 0.
  void ExitWithoutMarks() {
    tmux.Keys("M-x");
    ASSERT_TRUE(tmux.WaitForText("Are you sure you want to exit VEXA-II?"))
        << tmux.Screen();
    tmux.Type("y");
    ASSERT_TRUE(tmux.WaitForExit(std::chrono::seconds(20))) << tmux.Screen();
    EXPECT_EQ(tmux.ExitStatus(), 0);
  }
};

TEST_F(BrowserE2eTest, StepTagDeleteAndRewriteAtTheExit) {
  const std::string packet_file = std::string(demo::kNet1Dir) + "/P1.NET";
  const Bytes original = ReadBytes(dir, packet_file);
  const std::vector<ItemSpan> items = WalkItems(original);
  ASSERT_EQ(items.size(), 52u);
  // Every item is addressed through its to node, so that the rewrite's
  // normalised destination fields are the ones stored.
  for (const ItemSpan& item : items) ASSERT_EQ(item.dest_count, 0);

  StartOnTheDemo();
  ChoosePacket("P1.NET");
  WaitForBrowser();
  ASSERT_TRUE(screen.WaitForItem(1, 52)) << tmux.Screen();

  // Up is the next item, Right ten on, PgUp a hundred on (at most the
  // last); Up wraps to the first, Down back to the last; PgDn goes back a
  // hundred (at least to the first); End and Home.
  const struct {
    const char* key;
    int item;
  } steps[] = {{"Up", 2},   {"Right", 12}, {"PgUp", 52},
               {"Up", 1},   {"Down", 52},  {"Left", 42},
               {"PgDn", 1}, {"End", 52},   {"Home", 1}};
  for (const auto& step : steps) {
    tmux.Keys(step.key);
    ASSERT_TRUE(screen.WaitForItem(step.item, 52)) << step.key << "\n"
                                                   << tmux.Screen();
  }

  // Space tags item 1: the tag mark in light cyan on blue.
  tmux.Keys("Space");
  ASSERT_TRUE(screen.WaitForCell(11, 38, "■")) << tmux.Screen();
  EXPECT_EQ(screen.Cell(11, 38).fore, 11);
  EXPECT_EQ(screen.Cell(11, 38).back, 1);
  EXPECT_EQ(screen.Cell(11, 50).ch, " ");

  // Del on items 2 and 3: the deleted mark, the type in light cyan.
  for (int n : {2, 3}) {
    tmux.Keys("Up");
    ASSERT_TRUE(screen.WaitForItem(n, 52)) << tmux.Screen();
    EXPECT_EQ(screen.Cell(11, 50).ch, " ");
    tmux.Keys("DC");
    ASSERT_TRUE(screen.WaitForCell(11, 50, "■")) << tmux.Screen();
    EXPECT_EQ(screen.Cell(11, 18).fore, 11);
    EXPECT_EQ(screen.Cell(11, 38).ch, " ");  // not tagged
  }

  // The blanked item of the packet is dropped with the two: three in all.
  tmux.Keys("M-x");
  ASSERT_TRUE(tmux.WaitForText("3 items will be PERMANENTLY deleted!"))
      << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForText("Are you sure you want to exit VEXA-II? [Y/n]"))
      << tmux.Screen();
  tmux.Type("y");
  ASSERT_TRUE(tmux.WaitForText("Do you want to rewrite the packet? [Y/n]"))
      << tmux.Screen();
  tmux.Type("y");
  ASSERT_TRUE(tmux.WaitForExit(std::chrono::seconds(20))) << tmux.Screen();
  EXPECT_EQ(tmux.ExitStatus(), 0);

  Bytes expected;
  int blanked = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const ItemSpan& item = items[i];
    if (i == 1 || i == 2) continue;  // deleted with Del
    if (item.main_type == fixture::kBlankedMainType) {
      ++blanked;
      continue;
    }
    expected.insert(expected.end(), original.begin() + item.offset,
                    original.begin() + item.offset + item.size);
  }
  ASSERT_EQ(blanked, 1);
  const Bytes rewritten = ReadBytes(dir, packet_file);
  EXPECT_EQ(rewritten.size(), expected.size());
  EXPECT_TRUE(rewritten == expected) << "the rewritten packet differs";
  // Nothing of the run is left behind in the packet's directory.
  EXPECT_FALSE(dir.Exists(std::string(demo::kNet1Dir) + "/_P1.NET.VX2J"));
  EXPECT_FALSE(dir.Exists(std::string(demo::kNet1Dir) + "/_VX2_TMP.001"));
}

// A rewrite of P1.NET killed after its journal was flushed: the next start
// completes it before the packet list is shown, and the packet loads with
// the item gone.
TEST_F(BrowserE2eTest, AnInterruptedRewriteIsCompletedAtTheNextStart) {
  const std::string packet_file = std::string(demo::kNet1Dir) + "/P1.NET";
  const Bytes original = ReadBytes(dir, packet_file);
  const std::vector<ItemSpan> items = WalkItems(original);
  ASSERT_GE(items.size(), 3u);
  Bytes expected(original.begin(), original.begin() + items[1].offset);
  expected.insert(expected.end(), original.begin() + items[2].offset,
                  original.end());
  {
    FaultyFiles fs;
    fs.StopWritingTo("P1.NET", 0, false);  // stopped before the packet
    OpenRequest r;
    r.path = dir.File(packet_file);
    r.access = FileAccess::kReadWrite;
    std::unique_ptr<PlatformFile> packet;
    ASSERT_EQ(fs.Open(r, &packet), 0);
    TailRewrite tail(fs, *packet, r.path);
    ASSERT_EQ(tail.Begin(items[1].offset), 0);
    const size_t from = static_cast<size_t>(items[1].offset);
    ASSERT_EQ(tail.Tail().WriteAt(0, expected.data() + from,
                                  expected.size() - from),
              0);
    ASSERT_NE(tail.Commit(), 0);
  }
  ASSERT_TRUE(dir.Exists(std::string(demo::kNet1Dir) + "/_P1.NET.VX2J"));
  StartOnTheDemo();
  ChoosePacket("P1.NET");
  WaitForBrowser();
  const int count = static_cast<int>(items.size()) - 1;
  ASSERT_TRUE(screen.WaitForItem(1, count)) << tmux.Screen();
  EXPECT_TRUE(ReadBytes(dir, packet_file) == expected);
  EXPECT_FALSE(dir.Exists(std::string(demo::kNet1Dir) + "/_P1.NET.VX2J"));
  ExitFromP1WithoutRewrite();
}

TEST_F(BrowserE2eTest, JunkBeforeTheFirstItemIsNoticedOnce) {
  const std::string packet_file = std::string(demo::kNet1Dir) + "/CHECK.NET";
  const Bytes original = ReadBytes(dir, packet_file);
  ASSERT_EQ(WalkItems(Bytes(original.begin() + 10, original.end())).size(), 3u);

  StartOnTheDemo();
  ChoosePacket("CHECK.NET");
  // The demo's settings: SAFETY on and AUTO_REPAIR ASK, so both questions
  // are asked, each with its default no.
  ASSERT_TRUE(
      tmux.WaitForText("WARNING: CHECK.NET might not be a valid "
                       "packet!"))
      << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForText("Do you want to load it anyway? [y/N]"));
  tmux.Type("y");
  ASSERT_TRUE(
      tmux.WaitForText("Errors detected in this packet!  Correct "
                       "them? [y/N]"))
      << tmux.Screen();
  ASSERT_TRUE(
      tmux.WaitForText("[Answering NO will abort loading this "
                       "packet]"));
  tmux.Type("y");

  ASSERT_TRUE(
      tmux.WaitForText("Notice: First 10 bytes of packet are "
                       "invalid!"))
      << tmux.Screen();
  ASSERT_TRUE(
      tmux.WaitForText("Use ALT+C to rewrite packet.  Press any "
                       "key..."));
  EXPECT_TRUE(screen.WaitForItem(1, 3)) << tmux.Screen();
  tmux.Type("x");  // ends the pause
  WaitForBrowser();
  EXPECT_EQ(tmux.Screen().find("Notice:"), std::string::npos);

  // Stepping round the packet does not bring the notice back.
  for (int n : {2, 3, 1}) {
    tmux.Keys("Up");
    ASSERT_TRUE(screen.WaitForItem(n, 3)) << tmux.Screen();
    EXPECT_EQ(tmux.Screen().find("Notice:"), std::string::npos);
  }

  // Nothing was marked: the exit leaves the packet as it was.
  ExitWithoutMarks();
  EXPECT_TRUE(ReadBytes(dir, packet_file) == original);
}

// The demo's packet with noise between its items gets a stray byte after
// its last item too. The viewer repairs it once; vx2check then finds it
// clean.
TEST_F(BrowserE2eTest, ARepairInTheViewerIsMadeOnceForGood) {
  const std::string packet_file = std::string(demo::kNet1Dir) + "/S17.HLD";
  Bytes damaged = ReadBytes(dir, packet_file);
  damaged.push_back('x');
  fixture::WriteFile(dir.File(packet_file), damaged);

  StartOnTheDemo();
  ChoosePacket("S17.HLD");
  ASSERT_TRUE(
      tmux.WaitForText("Errors detected in this packet!  Correct "
                       "them? [y/N]"))
      << tmux.Screen();
  tmux.Type("y");
  WaitForBrowser();
  // Item 1 took in the short noise after it, the long noise and the stray
  // byte became blanked items of their own: three items count as deleted.
  ExitWithoutRewrite("3 items");

  // The stray byte's blanked item has its header whole.
  const Bytes repaired = ReadBytes(dir, packet_file);
  EXPECT_EQ(repaired.size(), damaged.size() + 23);
  TempDir scratch;
  const ProgramRun check =
      RunCheckProgram({dir.File(packet_file)}, scratch.path());
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_TRUE(ReadBytes(dir, packet_file) == repaired);
}

TEST_F(BrowserE2eTest, ColoursOfTheBrowserScreen) {
  StartOnTheDemo();
  ChoosePacket("P1.NET");
  WaitForBrowser();
  ASSERT_TRUE(screen.WaitForItem(1, 52)) << tmux.Screen();

  const struct {
    const char* what;
    int row, col;
    int fore, back;
  } cells[] = {
      {"the frame", 10, 1, 14, 1},        {"a caption", 9, 10, 11, 1},
      {"message line 1", 21, 6, 11, 1},   {"message line 2", 22, 6, 11, 1},
      {"the network name", 7, 18, 14, 1}, {"the file name", 7, 37, 14, 1},
      {"the packet size", 7, 60, 14, 1},  {"the item number", 9, 18, 11, 1},
      {"\" of \"", 9, 20, 14, 1},         {"the item count", 9, 23, 11, 1},
      {"the type", 11, 18, 15, 1},        {"the type label", 12, 18, 15, 1},
      {"the age", 13, 18, 15, 1},         {"the sender", 16, 18, 15, 1},
      {"the destination", 17, 18, 15, 1}, {"the PAUSE mark", 25, 13, 11, 1},
  };
  const auto all = tmux.Cells();
  for (const auto& c : cells) {
    const TermCell& cell = all[c.row - 1][c.col - 1];
    EXPECT_NE(cell.ch, " ") << c.what;
    EXPECT_EQ(cell.fore, c.fore) << c.what;
    EXPECT_EQ(cell.back, c.back) << c.what;
  }
  EXPECT_EQ(screen.Field(7, 18, 16), "BRIQnet");
  EXPECT_EQ(screen.Field(7, 37, 12), "P1.NET");
  EXPECT_EQ(screen.Field(7, 52, 19), "        8,352 Bytes");
  // The packet list has left the rule above the message lines in place.
  EXPECT_EQ(screen.Text(20, 1, 3), "╟──");

  // On the last item the position bar is full: light red blocks, the
  // percentage in yellow.
  tmux.Keys("End");
  ASSERT_TRUE(screen.WaitForItem(52, 52)) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return screen.Text(9, 41, 30) == [] {
      std::string bar;
      for (int i = 0; i < 25; ++i) bar += "█";
      return bar + " 100%";
    }();
  })) << tmux.Screen();
  EXPECT_EQ(screen.Cell(9, 41).fore, 12);
  EXPECT_EQ(screen.Cell(9, 65).fore, 12);
  EXPECT_EQ(screen.Cell(9, 67).fore, 14);
  EXPECT_EQ(screen.Cell(9, 67).back, 1);

  ExitFromP1WithoutRewrite();
}

// With NO_COLOR the screens hold no colour at all: bright text is bold,
// and the bars (the packet list's cursor, the top row) are reversed on
// plain paper, so that they still stand out.
TEST_F(BrowserE2eTest, NoColorDrawsInBoldAndReverseOnly) {
  ASSERT_TRUE(tmux.Start(kProgram, dir.path(), 80, 25, {{"NO_COLOR", "1"}}));
  ASSERT_TRUE(tmux.WaitForText(kPacketListHint, kStartTimeout))
      << tmux.Screen();
  const auto no_colour = [](const std::vector<std::vector<TermCell>>& cells) {
    for (const auto& row : cells) {
      for (const TermCell& cell : row) {
        if (cell.coloured) return false;
      }
    }
    return true;
  };
  auto list = tmux.Cells();
  EXPECT_TRUE(no_colour(list));
  ASSERT_EQ(screen.Text(9, 36, 6), "P1.NET") << tmux.Screen();
  EXPECT_TRUE(list[8][35].reverse);   // the cursor bar
  EXPECT_FALSE(list[9][35].reverse);  // the next packet
  EXPECT_TRUE(list[0][30].reverse);   // the top row
  ASSERT_EQ(screen.Text(6, 33, 6), "Select") << tmux.Screen();
  EXPECT_TRUE(list[5][32].bold);  // the list's title, yellow

  tmux.Keys("Enter");
  WaitForBrowser();
  ASSERT_TRUE(screen.WaitForItem(1, 52)) << tmux.Screen();
  const auto browser = tmux.Cells();
  EXPECT_TRUE(no_colour(browser));
  EXPECT_TRUE(browser[0][30].reverse);
  EXPECT_FALSE(browser[10][17].reverse);  // the type, bright white
  EXPECT_TRUE(browser[10][17].bold);
  ExitFromP1WithoutRewrite();
}

TEST_F(BrowserE2eTest, ScreenSizesOnATallTerminal) {
  // Full screens of the working row count, starting at 50 rows.
  std::string ini = dir.Read("BRIQ.INI");
  ini = SetOption(ini, "SCR_MAX_REZ", "ON");
  ini = SetOption(ini, "MAX_REZ_GUI", "ON");
  ini = SetOption(ini, "VID_DEFAULT", "50 ");
  dir.Write("BRIQ.INI", ini);

  StartOnTheDemo(50);
  tmux.Keys("Enter");  // P1.NET, the first entry

  // The panel moves down 12 rows on 50 lines and 9 on 43; the rule, the
  // message lines and the status line move to the bottom. Ctrl+V goes on
  // to the next size (after 50 it wraps to 25), Alt+V turns high
  // resolution off.
  const struct {
    const char* key;
    int lines;
    int item_row;
    int message_row;
    const char* hires_mark;
  } sizes[] = {{"", 50, 21, 46, "■"},
               {"C-v", 25, 9, 21, "■"},
               {"C-v", 43, 18, 39, "■"},
               {"M-v", 25, 9, 21, " "}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::string(size.key) + " " + std::to_string(size.lines));
    if (size.key[0] != '\0') tmux.Keys(size.key);
    ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
      // The row count of the status line.
      return screen.Field(size.lines, 47, 5) ==
             "[ " + std::to_string(size.lines) + "]";
    })) << tmux.Screen();
    ASSERT_TRUE(screen.WaitForItem(1, 52, size.item_row)) << tmux.Screen();
    EXPECT_EQ(screen.Field(size.item_row - 2, 18, 16), "BRIQnet");
    EXPECT_EQ(screen.Field(size.item_row + 2, 18, 19), "2/0");
    EXPECT_EQ(screen.Field(size.message_row, 6, 69),
              "Use cursor pad keys to step through packet");
    EXPECT_EQ(screen.Text(size.message_row - 1, 1, 3), "╟──");
    EXPECT_EQ(screen.Text(size.lines - 1, 1, 1), "╚");
    EXPECT_EQ(screen.Cell(size.lines, 37).ch, size.hires_mark);
  }
  ExitFromP1WithoutRewrite();
}

TEST_F(BrowserE2eTest, NonexistentNodesDroppedAtTheExit) {
  // DEAD.NET: items 1, 2 and 4 go to one nonexistent node each (9500, 52
  // days old; 31999; 60001), item 3 to a list that ends with the three.
  // Menus off, so that ESC leaves the list editor with its question.
  std::string ini = dir.Read("BRIQ.INI");
  ini = SetOption(ini, "DROP_BAD_NODE", "ON");
  ini = SetOption(ini, "USE_PULL_DOWN", "OFF");
  dir.Write("BRIQ.INI", ini);
  const std::string packet_file = std::string(demo::kNet1Dir) + "/DEAD.NET";
  const Bytes original = ReadBytes(dir, packet_file);
  const std::vector<ItemSpan> items = WalkItems(original);
  ASSERT_EQ(items.size(), 4u);
  const ItemSpan& list_item = items[2];
  ASSERT_EQ(list_item.dest_count, 15);
  const size_t list_at = list_item.offset + fixture::kItemHeaderSize;
  ASSERT_EQ(fixture::Get16(original, list_at + 2 * 12), 9500);
  ASSERT_EQ(fixture::Get16(original, list_at + 2 * 13), 31999);
  ASSERT_EQ(fixture::Get16(original, list_at + 2 * 14), 60001);

  StartOnTheDemo();
  ChoosePacket("DEAD.NET");
  WaitForBrowser();
  tmux.Keys("M-x");
  ASSERT_TRUE(tmux.WaitForText("Are you sure you want to exit VEXA-II?"))
      << tmux.Screen();
  tmux.Type("y");
  ASSERT_TRUE(tmux.WaitForText("This packet references 3 nonexistent nodes!"))
      << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForText("Exiting will delete them!  Proceed anyway?"));
  tmux.Type("y");
  ASSERT_TRUE(
      tmux.WaitForText("Do you want to edit the nonexistent node list? [y/N]"))
      << tmux.Screen();
  tmux.Type("y");

  // The editor lists the three nodes by number, the cursor on @9500; a
  // cut-off of 30 days keeps 9500 on the young item 3 only.
  ASSERT_TRUE(tmux.WaitForText("Use cursor pad keys to select node"))
      << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForText("@9500")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitForText("Enter cutoff age [range 0-999 days]:"))
      << tmux.Screen();
  tmux.Keys("BSpace");
  tmux.Type("30");
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitForText("30 Days")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForText("Use cursor pad keys to select node"));
  tmux.Escape();
  ASSERT_TRUE(tmux.WaitForText("Proceed using these settings? [Y/n]"))
      << tmux.Screen();
  tmux.Type("y");
  ASSERT_TRUE(tmux.WaitForExit(std::chrono::seconds(20))) << tmux.Screen();
  EXPECT_EQ(tmux.ExitStatus(), 0);

  // Item 3 alone is left, its list without 31999 and 60001.
  Bytes expected(original.begin() + list_item.offset,
                 original.begin() + list_at + 2 * 13);
  fixture::Set16At(expected, 12, 13);
  expected.insert(expected.end(), original.begin() + list_at + 2 * 15,
                  original.begin() + list_item.offset + list_item.size);
  const Bytes rewritten = ReadBytes(dir, packet_file);
  EXPECT_EQ(rewritten.size(), expected.size());
  EXPECT_TRUE(rewritten == expected) << "the rewritten packet differs";
}

TEST_F(BrowserE2eTest, AMillionItemsShowTheirNumbersWholeAndWalkAtOnce) {
  // A million one-byte e-mails in place of P1.NET.
  constexpr int kItems = 1000000;
  fixture::Item item;
  item.text = "x";
  const Bytes one = item.Encode();
  Bytes big;
  big.reserve(one.size() * kItems);
  for (int i = 0; i < kItems; ++i)
    big.insert(big.end(), one.begin(), one.end());
  dir.Write(std::string(demo::kNet1Dir) + "/P1.NET", big);

  StartOnTheDemo();
  ChoosePacket("P1.NET");
  ASSERT_TRUE(tmux.WaitForText("Use cursor pad keys to step through packet",
                               std::chrono::seconds(60)))
      << tmux.Screen();
  ASSERT_TRUE(screen.WaitForItem(1, kItems)) << tmux.Screen();
  // The last item: its number whole, a blank, then the bar at column 41.
  tmux.Keys("End");
  ASSERT_TRUE(screen.WaitForItem(kItems, kItems)) << tmux.Screen();
  EXPECT_EQ(screen.Text(9, 18, 23), "1000000 of 1000000     ");
  std::string bar;
  for (int i = 0; i < 25; ++i) bar += "█";
  EXPECT_EQ(screen.Text(9, 41, 30), bar + " 100%");
  // Tagged there, it is found from the first item by Alt+]: a walk over
  // every item of the packet.
  tmux.Keys("Space");
  ASSERT_TRUE(screen.WaitForCell(11, 38, "■")) << tmux.Screen();
  tmux.Keys("Home");
  ASSERT_TRUE(screen.WaitForItem(1, kItems)) << tmux.Screen();
  tmux.Keys("M-]");
  ASSERT_TRUE(screen.WaitForItem(kItems, kItems)) << tmux.Screen();
  EXPECT_EQ(screen.Cell(11, 38).ch, "■");
  ExitWithoutMarks();
}

}  // namespace
}  // namespace vx2::test
