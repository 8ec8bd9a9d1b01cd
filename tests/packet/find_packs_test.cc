/*
 * Builds networks and packet files in a test directory, runs the packet search on them and checks
 * the lists, the text and the result it leaves. A typical test makes a TestApp, lays a PacketDirs
 * over it, adds its networks and files, calls FindPacks and then reads the app's lists. The second
 * argument of FindPacks picks where messages go: the console when false, the message lines of the
 * screen when true. Slot 0 of both the packet and the network list is kept for a sentinel, so real
 * entries count from 1 and a list without entries has size 1.
 */
#include "packet/find_packs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "packet/network_record.h"
#include "packet/packet_dirs.h"
#include "support/test_app.h"
#include "ui/exit.h"

namespace vx2 {
namespace {

using test::PacketDirs;
using test::TestApp;
using Files = std::vector<std::string>;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(FindPacksTest, MasksAndTheRuleForPStarNames) {
  TestApp t;
  PacketDirs bbs(t);
  bbs.AddNetwork("NETA", "NETA");
  for (const char* name :
       {"P1.NET", "P1.TXT", "P2.123", "S17.NET", "DEAD.NET"}) {
    bbs.Packet("NETA", name);
  }
  // ASSERT rather than EXPECT: the checks below read list entries that exist only if the search
  // succeeded.
  ASSERT_TRUE(FindPacks(t.app, false));
  // P1.TXT fails the "P*.*" rule; within a network shorter names sort
  // first (the file name is right-justified in the sort key).
  EXPECT_EQ(bbs.Files(), (Files{"P1.NET", "P2.123", "S17.NET", "DEAD.NET"}));
  for (size_t i = 1; i < t.app.lists.packs.size(); ++i) {
    EXPECT_EQ(t.app.lists.packs[i].net, 1);
    // Packet gives a file 24 bytes when the test names no size, which is just enough to be listed.
    EXPECT_EQ(t.app.lists.packs[i].size, 24);
  }
}

TEST(FindPacksTest, EveryMaskIsSearched) {
  TestApp t;
  PacketDirs bbs(t);
  bbs.AddNetwork("NETA", "NETA");
  const Files found = {"CHECK.NET", "DEAD.NET",  "LOCAL.NET",   "NETEDIT.DAT",
                       "X.OUT",     "P7",        "PKT.NET",     "S1.HLD",
                       "S2.NET",    "TEMP1.NET", "UNWANTED.NET"};
  for (const std::string& name : found) bbs.Packet("NETA", name);
  // Near misses: NETEDIT, PKT and S1 are found with another extension above, and README fits no
  // mask.
  for (const char* name : {"NETEDIT.TXT", "PKT.OUT2", "S1.TXT", "README"}) {
    bbs.Packet("NETA", name);
  }
  ASSERT_TRUE(FindPacks(t.app, false));
  // The order has its own test. Both sides are sorted here so that only the set of names counts.
  Files got = bbs.Files();
  std::sort(got.begin(), got.end());
  Files want = found;
  want.erase(
      std::find(want.begin(), want.end(), "P7"));  // no ".NET", no digits
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
}

// The cases agree with one rule: the name ends in ".NET", in either case, or its last three
// characters are digits. P12345 passes by 345 without a dot and P.NET needs no digit, while PNET
// lacks the dot and P1.12A ends in a letter.
TEST(FindPacksTest, PStarNameRule) {
  const struct {
    const char* name;
    bool packet;
  } cases[] = {
      {"P1.NET", true},  {"p1.net", true},  {"P2.123", true},
      {"P1.TXT", false}, {"P1.12A", false}, {"P1", false},
      {"P12345", true},  {"PNET", false},   {"P.NET", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsPacketName(c.name), c.packet) << c.name;
}

TEST(FindPacksTest, SortedByNetworkNameThenRightJustifiedFileName) {
  TestApp t;
  PacketDirs bbs(t);
  bbs.AddNetwork("BETA", "B");
  bbs.AddNetwork("ALPHA", "A");
  bbs.Packet("B", "P1.NET");
  bbs.Packet("A", "DEAD.NET");
  bbs.Packet("A", "S17.NET");
  bbs.Packet("A", "P100.NET");
  ASSERT_TRUE(FindPacks(t.app, false));
  // ALPHA comes first although it was added second. Among its files S17.NET has 7 characters and
  // leads; DEAD.NET and P100.NET both have 8, so the letters decide. P1.NET is the shortest of all
  // but belongs to BETA, and the network name weighs more.
  EXPECT_EQ(bbs.Files(), (Files{"S17.NET", "DEAD.NET", "P100.NET", "P1.NET"}));
  EXPECT_EQ(t.app.lists.packs[1].net, 2);  // ALPHA is the second record
  EXPECT_EQ(t.app.lists.packs[4].net, 1);
}

TEST(FindPacksTest, FilesTooSmallForAnItemAreLeftOut) {
  TestApp t;
  PacketDirs bbs(t);
  bbs.AddNetwork("NETA", "NETA");
  // One byte decides: 23 is refused and 24 is accepted.
  bbs.Packet("NETA", "P1.NET", 23);
  bbs.Packet("NETA", "DEAD.NET", 24);
  ASSERT_TRUE(FindPacks(t.app, false));
  EXPECT_EQ(bbs.Files(), Files{"DEAD.NET"});
  // Each file announced on a line that the next one overwrites, blanked
  // out at the end.
  const std::string& out = t.console.out;
  EXPECT_TRUE(Has(out, "Attempting to open NETA DEAD.NET\r")) << out;
  // The text with DEAD.NET is 32 characters long and this one 30, so two blanks bring it to the
  // same width and nothing of a longer line stays visible. The final blanking is 32 wide for the
  // same reason.
  EXPECT_TRUE(Has(out, "Attempting to open NETA P1.NET  \r")) << out;
  EXPECT_TRUE(Has(out, "\r" + std::string(32, ' ') + "\r")) << out;
}

TEST(FindPacksTest, NoReadablePacketEmptiesTheList) {
  TestApp t;
  PacketDirs bbs(t);
  bbs.AddNetwork("NETA", "NETA");
  bbs.Packet("NETA", "P1.NET", 23);
  EXPECT_FALSE(FindPacks(t.app, false));
  // Only the sentinel is left; the refused file has no entry.
  EXPECT_EQ(t.app.lists.packs.size(), 1u);
  EXPECT_TRUE(
      Has(t.console.out, "\nError: No readable packets found - Exiting\n\n"))
      << t.console.out;
  EXPECT_FALSE(t.speaker.tones.empty());  // the error tone
}

TEST(FindPacksTest, NoPacketAtAll) {
  TestApp t;
  PacketDirs bbs(t);
  bbs.AddNetwork("NETA", "NETA");
  EXPECT_FALSE(FindPacks(t.app, false));
  // No file matched by name here. A file that matches but is too small gives "No readable packets
  // found" instead, as in the test above.
  EXPECT_TRUE(Has(t.console.out, "Error: No packets found - Exiting"));
}

// The length is divided by the record size of 100 and rounded, and the result counts only if that
// many whole records fit. 250 gives 2.5, rounded to 2, which fit; 150 gives 1.5, also rounded to
// 2, but those need 200 bytes, so the file is corrupt. 251 rounds up to 3 and fails likewise.
TEST(FindPacksTest, NetworkRecordCountRoundsHalvesToEven) {
  const struct {
    int64_t length;
    int32_t records;  // 0: corrupt
  } cases[] = {{0, 0},   {50, 0},  {99, 0},  {100, 1}, {120, 1}, {150, 0},
               {200, 2}, {250, 2}, {251, 0}, {350, 0}, {450, 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(NetworkRecordCount(c.length), c.records) << c.length;
  }
}

TEST(FindPacksTest, NetworksDatOfOddLengths) {
  const struct {
    size_t length;
    size_t networks;  // 0: corrupt
  } cases[] = {{50, 0}, {150, 0}, {250, 2}, {350, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    TestApp t;
    PacketDirs bbs(t);
    bbs.AddNetwork("NETA", "NETA", 11);
    bbs.AddNetwork("NETB", "NETB", 12);
    bbs.AddNetwork("NETC", "NETC", 13);
    bbs.AddNetwork("NETD", "NETD", 14);
    for (const char* net : {"NETA", "NETB", "NETC", "NETD"}) {
      bbs.Packet(net, "P1.NET");
    }
    const std::string dat = t.app.host.data_dir + "NETWORKS.DAT";
    std::string bytes = t.dir.Read("DATA/NETWORKS.DAT");
    // Four networks are written first, so each length here cuts the file short. At 250 bytes NETA
    // and NETB are whole and half of NETC is left over.
    bytes.resize(c.length);
    t.dir.Write("DATA/NETWORKS.DAT", bytes);
    const bool found = FindPacks(t.app, false);
    EXPECT_TRUE(Has(t.console.out, "Reading " + dat));
    if (c.networks == 0) {
      EXPECT_FALSE(found);
      EXPECT_TRUE(
          Has(t.console.out, "Error: " + dat + " appears to be corrupt!"))
          << t.console.out;
      EXPECT_EQ(t.app.lists.packs.size(), 1u);
      continue;
    }
    ASSERT_TRUE(found);
    // One more than the networks, for slot 0. The packets of NETC and NETD exist on disk but must
    // not be listed, since their records were not counted.
    ASSERT_EQ(t.app.lists.nets.size(), c.networks + 1);
    EXPECT_EQ(t.app.lists.nets[2].name, "NETB");
    EXPECT_EQ(t.app.lists.nets[2].node, 12);
    EXPECT_EQ(t.app.lists.nets[2].dir, t.dir.File("NETB") + "/");
    EXPECT_EQ(t.app.lists.packs.size(), c.networks + 1);
  }
}

TEST(FindPacksTest, NetworkDirectoriesInDosFormAreTranslated) {
  TestApp t;
  PacketDirs bbs(t);
  // Drive C: stands for the test directory, so "C:\NETA" must come out as that path followed by
  // "/NETA/", with the separators turned and the closing one added.
  t.env.vars["BRIQ_DRIVE_C"] = t.dir.path();
  fixture::NetworkRecord rec;
  rec.name = "NETA";
  rec.directory = "C:\\NETA";  // no trailing separator in the record
  fixture::WriteFile(t.app.host.data_dir + "NETWORKS.DAT",
                     fixture::NetworksDat({rec}));
  bbs.Packet("NETA", "DEAD.NET");
  ASSERT_TRUE(FindPacks(t.app, false));
  EXPECT_EQ(t.app.lists.nets[1].dir, t.dir.path() + "/NETA/");
  EXPECT_EQ(bbs.Files(), Files{"DEAD.NET"});
}

TEST(FindPacksTest, WithoutNetworksDatTheDataDirectoryIsTheOnlyNetwork) {
  TestApp t;
  PacketDirs bbs(t);
  // This file has the .NET extension and is large enough for an item, yet the list below must hold
  // S1.NET alone.
  bbs.Packet("DATA", "BBSDATA.NET", 68);
  bbs.Packet("DATA", "S1.NET");
  ASSERT_TRUE(FindPacks(t.app, false));
  ASSERT_EQ(t.app.lists.nets.size(), 2u);
  EXPECT_EQ(t.app.lists.nets[1].name, "");
  EXPECT_EQ(t.app.lists.nets[1].dir, t.app.host.data_dir);
  EXPECT_EQ(t.app.lists.nets[1].node, 77);
  EXPECT_EQ(bbs.Files(), Files{"S1.NET"});
  // No network name before the file.
  EXPECT_TRUE(Has(t.console.out, "Attempting to open S1.NET\r"));
}

TEST(FindPacksTest, NoNetworkAtAllEndsTheProgram) {
  TestApp t;
  PacketDirs bbs(t);
  // The flag catches a search that returns normally: the check of the exit code sits in the
  // handler and would then be skipped without a failure.
  bool ended = false;
  try {
    FindPacks(t.app, false);
  } catch (const ProgramExit& e) {
    ended = true;
    EXPECT_EQ(e.code, 0);
  }
  EXPECT_TRUE(ended);
  EXPECT_TRUE(Has(t.console.out, "\nError: No BRIQ-type networks found!\n"));
}

TEST(FindPacksTest, ANetworksDatThatCannotBeOpenedEndsTheProgram) {
  for (const bool display : {false, true}) {
    SCOPED_TRACE(display);
    TestApp t;
    if (display) t.FullScreen();
    PacketDirs bbs(t);
    // A directory of that name: found, but not a file that opens.
    std::filesystem::create_directories(t.dir.File("DATA/NETWORKS.DAT"));
    t.keys.Key("x");  // the pauses in full screen
    t.keys.Key("x");
    bool ended = false;
    try {
      FindPacks(t.app, display);
    } catch (const ProgramExit& e) {
      ended = true;
      EXPECT_EQ(e.code, 0);
    }
    EXPECT_TRUE(ended);
    const std::string text =
        "Error: Unable to open " + t.app.host.data_dir + "NETWORKS.DAT!";
    // The wording of the error is compared only in console mode; in full screen the test looks at
    // what is drawn on the way out.
    if (display) {
      // Ended with the screen restored: the closing box is drawn.
      EXPECT_NE(t.Text(2).find("VEXA-II"), std::string::npos);
    } else {
      EXPECT_TRUE(Has(t.console.out, "\n" + text + "\n\n")) << t.console.out;
    }
  }
}

TEST(FindPacksTest, AlternatePathOfANetworkInAnotherCaseIsThatNetwork) {
  TestApp t;
  PacketDirs bbs(t);
  bbs.AddNetwork("NETA", "NETA");
  const std::string dir_b = bbs.AddNetwork("NETB", "netb");
  bbs.Packet("NETA", "P1.NET");
  bbs.Packet("netb", "S1.NET");
  std::string upper = dir_b;
  // Where file names are case-sensitive, the upper-case path names no directory. S1.NET is then
  // found only if the search recognises the network and uses the directory as its record spells
  // it, which PacketDir confirms below.
  for (char& c : upper) c = static_cast<char>(std::toupper(c));
  t.app.start.alt_path = upper;
  ASSERT_TRUE(FindPacks(t.app, false));
  EXPECT_EQ(bbs.Files(), Files{"S1.NET"});  // only that network's directory
  EXPECT_EQ(t.app.lists.packs[1].net, 2);
  EXPECT_EQ(t.app.lists.cur_net, 2);
  EXPECT_EQ(PacketNetName(t.app, 1), "NETB");
  EXPECT_EQ(PacketDir(t.app, 1), dir_b);
}

TEST(FindPacksTest, AnyOtherAlternatePathBelongsToNoNetwork) {
  TestApp t;
  PacketDirs bbs(t);
  bbs.AddNetwork("NETA", "NETA");
  bbs.Packet("NETA", "P1.NET");
  bbs.Packet("ALT", "P9.NET");
  t.app.start.alt_path = t.dir.File("ALT");  // completed with "/"
  ASSERT_TRUE(FindPacks(t.app, false));
  EXPECT_EQ(bbs.Files(), Files{"P9.NET"});
  // Network 0 marks a packet outside the networks: its name reads as empty and its directory comes
  // from the alternate path. NETA's own packet is not searched for, as the alternate path had one.
  EXPECT_EQ(t.app.lists.packs[1].net, 0);
  EXPECT_EQ(PacketNetName(t.app, 1), "");
  EXPECT_EQ(PacketDir(t.app, 1), t.dir.File("ALT") + "/");
  EXPECT_EQ(t.app.start.alt_path, t.dir.File("ALT") + "/");
}

TEST(FindPacksTest, AlternatePathWithoutPacketsFallsBackToTheNetworks) {
  TestApp t;
  PacketDirs bbs(t);
  bbs.AddNetwork("NETA", "NETA");
  bbs.Packet("NETA", "P1.NET");
  std::filesystem::create_directories(t.dir.File("EMPTY"));
  const std::string alt = t.dir.File("EMPTY") + "/";
  t.app.start.alt_path = alt;
  ASSERT_TRUE(FindPacks(t.app, false));
  EXPECT_TRUE(Has(t.console.out, "No packets found in alt. path " + alt +
                                     "\n  Checking paths in NETWORKS.DAT\n"))
      << t.console.out;
  // The path is cleared on falling back, and the packet found carries its network's number, 1,
  // instead of 0.
  EXPECT_EQ(t.app.start.alt_path, "");
  EXPECT_EQ(bbs.Files(), Files{"P1.NET"});
  EXPECT_EQ(t.app.lists.packs[1].net, 1);
}

TEST(FindPacksTest, InFullScreenTheFallBackNoticeWaitsForAKey) {
  TestApp t;
  t.FullScreen();
  PacketDirs bbs(t);
  bbs.AddNetwork("NETA", "NETA");
  bbs.Packet("NETA", "P1.NET");
  std::filesystem::create_directories(t.dir.File("EMPTY"));
  const std::string alt = t.dir.File("EMPTY") + "/";
  t.app.start.alt_path = alt;
  // The key is queued before the call because the pause happens inside it.
  t.keys.Key("x");
  ASSERT_TRUE(FindPacks(t.app, true));
  EXPECT_EQ(t.keys.Pending(), 0u);  // the pause after the notice took it
  // The notice is still on this row when the search ends, where a search without an alternate path
  // leaves "Searching for packets".
  EXPECT_EQ(t.Text(21, 6, 69),
            test::Padded("No packets found in alt. path " + alt, 69));
  EXPECT_EQ(bbs.Files(), Files{"P1.NET"});
}

TEST(FindPacksTest, TheSentinelIsKept) {
  TestApp t;
  PacketDirs bbs(t);
  bbs.AddNetwork("NETA", "NETA");
  bbs.Packet("NETA", "P1.NET");
  // A size no file can have, so finding it again after two searches shows that slot 0 was left
  // alone and not rebuilt.
  t.app.lists.packs[0].size = -1;
  ASSERT_TRUE(FindPacks(t.app, false));
  ASSERT_TRUE(FindPacks(t.app, false));  // a second search starts afresh
  EXPECT_EQ(t.app.lists.packs[0].size, -1);
  EXPECT_EQ(bbs.Files(), Files{"P1.NET"});
  // Slot 0 and NETA: the second search must not add the network again.
  EXPECT_EQ(t.app.lists.nets.size(), 2u);
}

TEST(FindPacksTest, DisplayModeUsesTheMessageLines) {
  TestApp t;
  t.FullScreen();
  PacketDirs bbs(t);
  bbs.AddNetwork("NETA", "NETA");
  bbs.Packet("NETA", "P1.NET");
  ASSERT_TRUE(FindPacks(t.app, true));
  EXPECT_EQ(t.console.out, "");
  // The expected text is padded to the full 69 columns, so remains of an earlier, longer message
  // would fail the comparison.
  EXPECT_EQ(t.Text(21, 6, 69), test::Padded("Searching for packets", 69));
  EXPECT_EQ(t.Text(22, 6, 69),
            test::Padded("Attempting to open NETA P1.NET", 69));
}

TEST(FindPacksTest, DisplayModeErrorsWaitForAKey) {
  TestApp t;
  t.FullScreen();
  PacketDirs bbs(t);
  bbs.AddNetwork("NETA", "NETA");
  // With 10 bytes the file is below the 24 needed, so it is found by name but refused.
  bbs.Packet("NETA", "P1.NET", 10);
  t.keys.Key("x");
  EXPECT_FALSE(FindPacks(t.app, true));
  EXPECT_EQ(t.keys.Pending(), 0u);  // the pause took the key
  EXPECT_EQ(t.Text(21, 6, 69),
            test::Padded("Error: No readable packets found - Exiting", 69));
  EXPECT_EQ(t.Text(22, 6, 69), test::Padded("Press any key...", 69));
}

}  // namespace
}  // namespace vx2
