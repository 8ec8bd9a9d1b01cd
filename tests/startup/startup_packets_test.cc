// The packets at start-up: found before the first paint, or the program
// ends on the console; then the first packet chosen and loaded.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/packet_journal.h"
#include "fixtures/fixtures.h"
#include "platform/key_source.h"
#include "platform/posix_file_services.h"
#include "startup/browser.h"
#include "startup/init.h"
#include "support/faulty_files.h"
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

// Holds files locked as a running instance does, until it is killed.
class Instance {
 public:
  explicit Instance(const std::vector<std::string>& paths) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      PosixFileServices fs;
      std::vector<std::unique_ptr<PlatformFile>> held;
      for (const std::string& path : paths) {
        OpenRequest r;
        r.path = path;
        r.access = FileAccess::kReadWrite;
        r.create = true;
        std::unique_ptr<PlatformFile> f;
        if (fs.Open(r, &f) == 0 && f->Lock(true) == 0) {
          held.push_back(std::move(f));
        }
      }
      (void)!::write(ready[1], "r", 1);
      for (;;) ::pause();
    }
    char c;
    (void)!::read(ready[0], &c, 1);
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ~Instance() { Kill(); }
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

// What an instance killed with kill -9 left goes at start-up: an
// interrupted rewrite is completed (and said so), the journal of a packet
// that is gone, the settings writer's temporary file, old temporary
// copies and the item index; what a running instance holds stays.
TEST_F(StartupPacketsTest, LeftoversOfAKilledInstanceGoThoseInUseStay) {
  for (const char* name : {"NETA/P1.NET", "NETA/P2.NET"}) {
    fixture::WriteFile(t.dir.File(name), fixture::Packet().Add({}).bytes());
  }
  // A rewrite of P1.NET (its item's text) stopped before the packet
  // changed: its journal is whole.
  const fixture::Bytes old_p1 = fixture::ToBytes(t.dir.Read("NETA/P1.NET"));
  {
    test::FaultyFiles fs;
    fs.StopWritingTo("P1.NET", 0, false);
    OpenRequest r;
    r.path = t.dir.File("NETA/P1.NET");
    r.access = FileAccess::kReadWrite;
    std::unique_ptr<PlatformFile> packet;
    ASSERT_EQ(fs.Open(r, &packet), 0);
    TailRewrite tail(fs, *packet, r.path);
    ASSERT_EQ(tail.Begin(old_p1.size()), 0);
    const fixture::Bytes more = fixture::Item{}.Encode();
    ASSERT_EQ(tail.Tail().WriteAt(0, more.data(), more.size()), 0);
    ASSERT_NE(tail.Commit(), 0);
  }
  ASSERT_TRUE(t.dir.Exists("NETA/_P1.NET.VX2J"));
  t.dir.Write("NETA/_GONE.NET.VX2J", "a journal of a packet that is gone");
  Instance killed({t.dir.File("NETA/_VX2_TMP.001"), t.dir.File("TEMP/P1.VX2"),
                   t.dir.File("_BRIQINI.$$$"),
                   t.dir.File("NETA/_P2.NET.VX2CHK")});
  killed.Kill();
  Instance running(
      {t.dir.File("TEMP/P2.VX2"), t.dir.File("NETA/_VX2_TMP.003")});
  t.dir.Write("NETA/_VX2_TMP.002", "another killed instance's");
  t.dir.Write("TEMP/OTHER.VX2", "not of a packet found");
  ASSERT_TRUE(t.dir.Exists("NETA/_VX2_TMP.001"));
  ASSERT_TRUE(t.dir.Exists("TEMP/P1.VX2"));
  Init(t.app);
  for (const char* gone :
       {"NETA/_VX2_TMP.001", "NETA/_VX2_TMP.002", "TEMP/P1.VX2", "_BRIQINI.$$$",
        "NETA/_P2.NET.VX2CHK", "NETA/_P1.NET.VX2J", "NETA/_GONE.NET.VX2J"}) {
    EXPECT_FALSE(t.dir.Exists(gone)) << gone;
  }
  for (const char* stays : {"TEMP/P2.VX2", "NETA/_VX2_TMP.003",
                            "TEMP/OTHER.VX2", "NETA/P1.NET", "NETA/P2.NET"}) {
    EXPECT_TRUE(t.dir.Exists(stays)) << stays;
  }
  EXPECT_EQ(t.dir.Read("NETA/P1.NET").size(), 2 * old_p1.size());
  EXPECT_TRUE(Has("An interrupted rewrite of P1.NET was completed.\n"))
      << t.console.out;
  ASSERT_GE(t.app.lists.packs.size(), 2u);
  EXPECT_EQ(t.app.lists.packs[1].size, static_cast<int32_t>(2 * old_p1.size()));
}

}  // namespace
}  // namespace vx2
