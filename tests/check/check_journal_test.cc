// vx2check and what killed runs leave: the journal of an interrupted
// rewrite beside a packet (a check reports it and writes nothing, a repair
// completes it first), temporary files of killed runs, and bytes that a
// program which ignored the lock added while a check or a repair ran.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "check/check_bbs.h"
#include "check/packet_check.h"
#include "check/report_text.h"
#include "check/run_check.h"
#include "files/packet_journal.h"
#include "fixtures/fixtures.h"
#include "support/faulty_files.h"
#include "support/lock_holder.h"
#include "support/test_app.h"

namespace vx2::check {
namespace {

using fixture::Bytes;

class CheckJournalTest : public ::testing::Test {
 protected:
  CheckJournalTest() {
    for (int i = 0; i < 6; ++i) {
      fixture::Item item;
      item.text = "item " + std::to_string(i) + std::string(300, 'x');
      old_.Add(item);
      if (i != 1) new_.Add(item);
    }
    dir.Write("P1.NET", old_.bytes());
  }

  // A rewrite of P1.NET (its item 2 deleted) that stopped after the packet
  // took `bytes` of its new bytes: its journal is whole.
  void InterruptedRewrite(int64_t bytes) {
    test::FaultyFiles fs;
    fs.StopWritingTo("P1.NET", bytes, false);
    OpenRequest r;
    r.path = dir.File("P1.NET");
    r.access = FileAccess::kReadWrite;
    std::unique_ptr<PlatformFile> packet;
    ASSERT_EQ(fs.Open(r, &packet), 0);
    const int64_t from = old_.positions()[1] - 1;
    TailRewrite tail(fs, *packet, r.path);
    ASSERT_EQ(tail.Begin(from), 0);
    const Bytes& b = new_.bytes();
    ASSERT_EQ(tail.Tail().WriteAt(0, b.data() + from, b.size() - from), 0);
    ASSERT_NE(tail.Commit(), 0);
    ASSERT_TRUE(dir.Exists("_P1.NET.VX2J"));
  }

  CheckReport Run(bool repair) {
    RunOptions options;
    options.clock = &clock;
    options.repair = repair;
    return RunCheck({dir.path()}, options);
  }

  const PacketReport& P1(const CheckReport& r) {
    for (const PacketReport& p : r.paths[0].packets) {
      if (p.file == "P1.NET") return p;
    }
    ADD_FAILURE() << "P1.NET not in the report";
    static const PacketReport none;
    return none;
  }

  test::TempDir dir;
  test::TestClock clock;
  fixture::Packet old_, new_;
};

// Half copied into the packet: the check judges the packet as the
// completed rewrite leaves it, reports the journal and writes nothing; the
// repair completes it.
TEST_F(CheckJournalTest, AWholeJournalIsReportedThenCompletedByTheRepair) {
  InterruptedRewrite(500);
  const std::string half = dir.Read("P1.NET");
  const std::string journal = dir.Read("_P1.NET.VX2J");
  const CheckReport checked = Run(false);
  const PacketReport& p = P1(checked);
  EXPECT_EQ(p.journal, JournalFound::kCompleted);
  EXPECT_EQ(p.result, Result::kRepairable);
  EXPECT_TRUE(p.damage.empty());
  EXPECT_EQ(p.items, 5);
  EXPECT_EQ(p.size, static_cast<int64_t>(new_.bytes().size()));
  EXPECT_EQ(ExitStatus(checked), 1);
  EXPECT_NE(TextReport(checked, false).find("an interrupted rewrite"),
            std::string::npos);
  EXPECT_EQ(dir.Read("P1.NET"), half);
  EXPECT_EQ(dir.Read("_P1.NET.VX2J"), journal);
  EXPECT_TRUE(checked.paths[0].leftovers.empty());

  const CheckReport repaired = Run(true);
  const PacketReport& r = P1(repaired);
  ASSERT_TRUE(r.repair.has_value());
  EXPECT_EQ(r.repair->status, RepairOutcome::Status::kRepaired);
  EXPECT_EQ(r.repair->journal, JournalFound::kCompleted);
  EXPECT_EQ(r.repair->new_size, static_cast<int64_t>(new_.bytes().size()));
  EXPECT_EQ(fixture::ToBytes(dir.Read("P1.NET")), new_.bytes());
  EXPECT_FALSE(dir.Exists("_P1.NET.VX2J"));
  EXPECT_NE(TextReport(repaired, false)
                .find("repaired: an interrupted rewrite completed"),
            std::string::npos);
  // And now it is clean.
  EXPECT_EQ(P1(Run(false)).result, Result::kClean);
}

TEST_F(CheckJournalTest, AJournalThatIsNotWholeIsReportedThenDeleted) {
  dir.Write("_P1.NET.VX2J", std::string(5000, 'j'));
  const CheckReport checked = Run(false);
  EXPECT_EQ(P1(checked).journal, JournalFound::kDropped);
  EXPECT_EQ(P1(checked).result, Result::kRepairable);
  EXPECT_TRUE(dir.Exists("_P1.NET.VX2J"));
  const CheckReport repaired = Run(true);
  ASSERT_TRUE(P1(repaired).repair.has_value());
  EXPECT_EQ(P1(repaired).repair->journal, JournalFound::kDropped);
  EXPECT_FALSE(dir.Exists("_P1.NET.VX2J"));
  EXPECT_EQ(fixture::ToBytes(dir.Read("P1.NET")), old_.bytes());
}

// Temporary files of killed runs: reported by a check (which then does
// not end clean) and left; removed by a repair, unless a running program
// holds one.
TEST_F(CheckJournalTest, LeftoversAreReportedAndRemovedByTheRepair) {
  for (const char* name : {"_VX2_TMP.001", "_P1.NET.VX2CHK", "_BRIQINI.$$$",
                           "_GONE.NET.VX2J", "_VX2_TMP.002"}) {
    dir.Write(name, std::string("left"));
  }
  test::LockHolder running(dir.File("_VX2_TMP.002"), true);
  ASSERT_TRUE(running.holding());
  const CheckReport checked = Run(false);
  ASSERT_EQ(checked.paths[0].leftovers.size(), 5u);
  for (const LeftoverReport& l : checked.paths[0].leftovers) {
    EXPECT_EQ(l.action, LeftoverReport::Action::kLeft) << l.path;
  }
  EXPECT_EQ(ExitStatus(checked), 1);
  const std::string text = TextReport(checked, false);
  EXPECT_NE(text.find("leftover " + dir.File("_BRIQINI.$$$") +
                      ": the temporary file of an interrupted settings "
                      "write, --repair removes it"),
            std::string::npos)
      << text;
  EXPECT_TRUE(dir.Exists("_VX2_TMP.001"));

  const CheckReport repaired = Run(true);
  int removed = 0, held = 0;
  for (const LeftoverReport& l : repaired.paths[0].leftovers) {
    if (l.action == LeftoverReport::Action::kRemoved) ++removed;
    if (l.action == LeftoverReport::Action::kHeld) ++held;
  }
  EXPECT_EQ(removed, 4);
  EXPECT_EQ(held, 1);
  for (const char* name :
       {"_VX2_TMP.001", "_P1.NET.VX2CHK", "_BRIQINI.$$$", "_GONE.NET.VX2J"}) {
    EXPECT_FALSE(dir.Exists(name)) << name;
  }
  EXPECT_TRUE(dir.Exists("_VX2_TMP.002"));
  // The status tells what was found.
  EXPECT_EQ(ExitStatus(repaired), 1);
  EXPECT_EQ(ExitStatus(Run(true)), 1);  // the one still held
}

// A clock that, read for the second time while the packet is locked (its
// pre-scan under way, its length measured), appends bytes to it as a
// program that ignores the lock would.
class WriterIgnoringTheLock : public Clock {
 public:
  explicit WriterIgnoringTheLock(Bytes bytes) : bytes_(std::move(bytes)) {}
  int64_t NowMs() override {
    if (!done_ && !path.empty() && test::SomeoneHolds(path) && ++reads_ == 2) {
      done_ = true;
      const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
      if (fd >= 0) {
        wrote_ = ::write(fd, bytes_.data(), bytes_.size()) ==
                 static_cast<ssize_t>(bytes_.size());
        ::close(fd);
      }
    }
    return clock_.NowMs();
  }
  std::string path;
  bool wrote() const { return wrote_; }

 private:
  Bytes bytes_;
  bool done_ = false;
  bool wrote_ = false;
  int reads_ = 0;
  test::TestClock clock_;
};

// Bytes added while a check or a repair runs were never scanned: the check
// does not call the packet clean; the repair keeps them after the repaired
// part, as they were, and says so.
TEST(CheckUnscannedTest, BytesAddedWhileItRanAreKeptAndNeverCountedClean) {
  const Bytes added(100, 0x5A);  // not even an item
  {
    test::TempDir dir;
    fixture::Packet clean;
    clean.Add(fixture::Item{});
    dir.Write("P1.NET", clean.bytes());
    WriterIgnoringTheLock clock(added);
    clock.path = dir.File("P1.NET");
    RunOptions options;
    options.clock = &clock;
    const CheckReport r = RunCheck({dir.path()}, options);
    ASSERT_TRUE(clock.wrote());
    const PacketReport& p = r.paths[0].packets.at(0);
    EXPECT_EQ(p.unscanned, 100);
    EXPECT_EQ(p.result, Result::kBusy);
    EXPECT_NE(p.message.find("100 bytes were added"), std::string::npos);
  }
  // A repair with the clock given, of S17.HLD: its bytes afterwards.
  const Bytes damaged = test::DamagedPackets().at("S17.HLD");
  const auto repair = [&](Clock& clock, RepairOutcome* outcome,
                          WriterIgnoringTheLock* writer) {
    test::TempDir dir;
    dir.Write("S17.HLD", damaged);
    if (writer != nullptr) writer->path = dir.File("S17.HLD");
    CheckPlatform platform(&clock);
    BbsSetup setup;
    setup.start.start_dir = dir.path();
    setup.host.sharing = true;
    MakeCheckSettings(setup);
    PacketJob job;
    job.setup = &setup;
    job.dir = dir.path() + "/";
    job.file = "S17.HLD";
    job.host_node = test::kBriqHost;
    *outcome = RepairPacket(platform, job);
    return fixture::ToBytes(dir.Read("S17.HLD"));
  };
  test::TestClock plain;
  RepairOutcome alone;
  Bytes want = repair(plain, &alone, nullptr);
  ASSERT_EQ(alone.status, RepairOutcome::Status::kRepaired);
  want.insert(want.end(), added.begin(), added.end());
  WriterIgnoringTheLock writer(added);
  RepairOutcome outcome;
  const Bytes now = repair(writer, &outcome, &writer);
  ASSERT_TRUE(writer.wrote());
  EXPECT_EQ(outcome.status, RepairOutcome::Status::kRepaired);
  EXPECT_EQ(outcome.unscanned, 100);
  EXPECT_TRUE(now == want) << "the added bytes are not kept as they were";
  EXPECT_EQ(outcome.new_size, static_cast<int64_t>(want.size()));
}

}  // namespace
}  // namespace vx2::check
