// The packets at start-up: found before the first paint, or the program
// ends on the console; then the first packet chosen and loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixtures/fixtures.h"
#include "platform/key_source.h"
#include "startup/browser.h"
#include "startup/init.h"
#include "support/test_app.h"
#include "ui/exit.h"

namespace vx2 {
namespace {

using test::TestApp;

class StartupPacketsTest : public ::testing::Test {
 protected:
  StartupPacketsTest() {
    for (const char* sub : {"DATA", "TEMP", "NETA"}) {
      std::filesystem::create_directories(t.dir.File(sub));
    }
    fixture::ConfigDat config;
    config.data_dir = t.dir.File("DATA");
    config.temp_dir = t.dir.File("TEMP");
    config.system_number = 9;
    fixture::WriteFile(t.dir.File("CONFIG.DAT"), config.Encode());
    fixture::NetworkRecord net;
    net.name = "NETA";
    net.directory = t.dir.File("NETA");
    net.node = 5;
    fixture::WriteFile(t.dir.File("DATA/NETWORKS.DAT"),
                       fixture::NetworksDat({net}));
  }
  bool Has(const std::string& part) const {
    return t.console.out.find(part) != std::string::npos;
  }

  TestApp t;
};

TEST_F(StartupPacketsTest, NoPacketEndsTheProgramOnTheConsole) {
  int code = -1;
  try {
    Init(t.app);
  } catch (const ProgramExit& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(Has("Reading " + t.dir.File("DATA") + "/NETWORKS.DAT\n"))
      << t.console.out;
  EXPECT_TRUE(Has("Searching for packets\n"));
  EXPECT_TRUE(Has("\n\nError: No packets found - Exiting\n\n"));
  EXPECT_TRUE(t.app.scr.console_mode);  // never left the console
  EXPECT_EQ(t.display.presents, 0);
}

TEST_F(StartupPacketsTest, MainLoadsThePacketChosen) {
  fixture::WriteFile(t.dir.File("NETA/P1.NET"),
                     fixture::Packet().Add({}).Add({}).bytes());
  fixture::NodeRecord one, two;
  two.node = 2;
  fixture::WriteFile(t.dir.File("NETA/BBSDATA.NET"),
                     fixture::NodeList({one, two}));
  // The keys arrive after the pauses of the start-up.
  t.keys.KeyAfter(1000, "\r");
  t.keys.KeyAfter(1000, ExtKey(45));  // Alt+X
  t.keys.Type("y");                   // "Are you sure you want to exit?"
  Main(t.app);
  EXPECT_FALSE(t.app.scr.console_mode);
  EXPECT_EQ(t.app.lists.packs[0].size, 0);
  EXPECT_EQ(t.app.pkt.file, "P1.NET");
  EXPECT_EQ(t.app.pkt.host_node, 5u);
  EXPECT_EQ(t.app.pkt.item_count, 2);
  EXPECT_NE(t.app.pkt.packet_fn, 0);
  EXPECT_EQ(t.Text(7, 37, 6), "P1.NET");
  EXPECT_TRUE(t.dir.Exists("TEMP/P1.VX2"));
}

}  // namespace
}  // namespace vx2
