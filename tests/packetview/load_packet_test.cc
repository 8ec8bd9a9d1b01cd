#include "packetview/load_packet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/file_access.h"
#include "packet/find_packs.h"
#include "packet/packet_dirs.h"
#include "support/test_app.h"
#include "ui/exit.h"
#include "ui/resource_file.h"

namespace vx2 {
namespace {

using test::PacketDirs;
using test::Padded;
using test::TestApp;

class LoadPacketTest : public ::testing::Test {
 protected:
  LoadPacketTest() : bbs(t) {
    LoadATable(t.app);
    t.FullScreen();
    t.app.host.temp_dir = t.dir.File("TEMP") + "/";
    std::filesystem::create_directories(t.dir.File("TEMP"));
    t.app.set.auto_repair = AutoRepair::kNo;
    dir_a = bbs.AddNetwork("NETA", "NETA", 42);
  }
  // Finds the packets as the start-up does and chooses the first one.
  int Load() {
    EXPECT_TRUE(FindPacks(t.app, true));
    t.app.lists.packs[0].size = -1;
    t.keys.Type("\r");
    return LoadPacket(t.app);
  }
  std::string Line(int n) const { return t.Text(20 + n, 6, 69); }

  TestApp t;
  PacketDirs bbs;
  std::string dir_a;
};

TEST_F(LoadPacketTest, ThePacketIsOpenAndPreScanned) {
  bbs.Packet("NETA", "P1.NET", 48);  // two items
  ASSERT_EQ(Load(), 1);
  EXPECT_EQ(t.app.lists.selected, 1);
  EXPECT_EQ(t.app.lists.cur_net, 1);
  EXPECT_EQ(t.app.pkt.net_name, "NETA");
  EXPECT_EQ(t.app.pkt.dir, dir_a);
  EXPECT_EQ(t.app.pkt.file, "P1.NET");
  EXPECT_EQ(t.app.pkt.host_node, 42u);
  EXPECT_EQ(t.app.pkt.item_count, 2);
  EXPECT_EQ(t.app.pkt.current, 1);
  EXPECT_NE(t.app.pkt.packet_fn, 0);
  EXPECT_NE(t.app.pkt.index_fn, 0);
  EXPECT_TRUE(t.dir.Exists("TEMP/P1.VX2"));
  // The packet's line of the header panel, yellow on blue.
  EXPECT_EQ(t.Text(7, 18, 16), Padded("NETA", 16));
  EXPECT_EQ(t.Text(7, 37, 12), Padded("P1.NET", 12));
  EXPECT_EQ(t.Text(7, 52, 19), "           48 Bytes");
  for (int col : {18, 37, 52, 70}) {
    EXPECT_EQ(t.At(7, col).attr, MakeAttr(14, 1)) << col;
  }
  EXPECT_NE(t.Text(7).find("Packet:"), std::string::npos);
}

TEST_F(LoadPacketTest, TheHeaderPanelLineMovesDownOnTallerScreens) {
  bbs.Packet("NETA", "P1.NET", 24000);
  t.app.scr.lines = 43;
  t.app.scr.suffix = "_43";
  t.screen.Reset(43);
  ASSERT_EQ(Load(), 1);
  EXPECT_EQ(t.Text(16, 18, 4), "NETA");
  EXPECT_EQ(t.Text(16, 52, 19), "       24,000 Bytes");
}

TEST_F(LoadPacketTest, APacketOfTheAlternatePathBelongsToNoNetwork) {
  bbs.Packet("ALT", "P9.NET", 24);
  t.app.start.alt_path = t.dir.File("ALT") + "/";
  ASSERT_EQ(Load(), 1);
  EXPECT_EQ(t.app.pkt.net_name, "");
  EXPECT_EQ(t.app.pkt.dir, t.dir.File("ALT") + "/");
  EXPECT_EQ(t.app.pkt.host_node, 77u);  // the BBS's system number
  EXPECT_EQ(t.app.pkt.item_count, 1);
  EXPECT_EQ(t.Text(7, 18, 16), std::string(16, ' '));
}

TEST_F(LoadPacketTest, APacketThatNoLongerExists) {
  bbs.Packet("NETA", "P1.NET", 48);
  ASSERT_TRUE(FindPacks(t.app, true));
  t.app.lists.packs[0].size = -1;
  std::filesystem::remove(dir_a + "P1.NET");
  t.keys.Type("\r");
  t.keys.Key("x");  // ends the pause
  EXPECT_EQ(LoadPacket(t.app), 0);
  EXPECT_EQ(Line(1), Padded("Error: P1.NET no longer exists!", 69));
  EXPECT_EQ(Line(2), Padded("Press any key...", 69));
  EXPECT_EQ(t.keys.Pending(), 0u);
  EXPECT_EQ(t.app.pkt.packet_fn, 0);
  EXPECT_EQ(t.app.pkt.file, "");  // nothing of it was taken over
}

TEST_F(LoadPacketTest, APacketThatCannotBeValidated) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"compressed", std::string("\xFE\xFF\xFE\xFF") + std::string(20, '\0')},
      // AUTO_REPAIR is NO: the first damage gives up
      {"damaged", std::string(30, '\x5A')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    t.app.set.safety = false;  // no question before the repair
    t.dir.Write("NETA/P1.NET", c.bytes);
    t.keys.Key("x");  // the pauses after the pre-scan's own error and ours
    t.keys.Key("x");
    EXPECT_EQ(Load(), 0);
    EXPECT_EQ(Line(1), Padded("Error: Unable to validate NETA P1.NET!", 69));
    EXPECT_EQ(Line(2), Padded("Press any key...", 69));
    EXPECT_EQ(t.app.pkt.packet_fn, 0);
    EXPECT_EQ(t.app.pkt.index_fn, 0);
    while (t.keys.Pending() > 0) t.keys.Poll(0);
  }
}

TEST_F(LoadPacketTest, APacketHeldByAnotherProgramIsNotLoaded) {
  bbs.Packet("NETA", "P1.NET", 48);
  ASSERT_TRUE(FindPacks(t.app, true));
  t.app.lists.packs[0].size = -1;
  t.app.host.sharing = true;
  t.app.set.max_retry = 2;
  // Another program holds the file for writing: its lock refuses ours.
  TestApp other;
  other.app.host.sharing = true;
  const int16_t held = FOpen(other.app, "B", dir_a + "P1.NET");
  ASSERT_NE(held, 0);
  t.keys.Type("\r");
  t.keys.Key("x");  // ends the pause after the time-out
  EXPECT_EQ(LoadPacket(t.app), 0);
  EXPECT_EQ(Line(1), Padded("Error: TIMEOUT - Unable to open P1.NET!", 69));
  EXPECT_EQ(t.app.pkt.packet_fn, 0);
  EXPECT_FALSE(t.dir.Exists("TEMP/P1.VX2"));  // no pre-scan
  FClose(other.app, held);
}

TEST_F(LoadPacketTest, LeavingTheSelectionEndsTheProgram) {
  bbs.Packet("NETA", "P1.NET", 48);
  ASSERT_TRUE(FindPacks(t.app, true));
  t.app.lists.packs[0].size = -1;
  t.app.set.use_pull_down = false;
  t.keys.Key("\x1b");
  t.keys.Type("y");
  bool ended = false;
  try {
    LoadPacket(t.app);
  } catch (const ProgramExit& e) {
    ended = true;
    EXPECT_EQ(e.code, 0);
  }
  EXPECT_TRUE(ended);
  // Ended with the screen restored: the closing box is drawn.
  EXPECT_NE(t.Text(2).find("VEXA-II"), std::string::npos);
}

}  // namespace
}  // namespace vx2
