// --repair: the same packet bytes as the viewer's pre-scan with
// AUTO_REPAIR=YES, a packet that cannot be locked left alone, the new
// packet given the old one's mode and owner, a program waiting for the
// lock finding the new packet, and a process killed during a repair
// leaving the old or the new packet whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <set>
#include <thread>

#include "check/check_bbs.h"
#include "check/check_helpers.h"
#include "check/check_report.h"
#include "check/packet_check.h"
#include "check/run_check.h"
#include "files/file_access.h"
#include "files/packet_journal.h"
#include "fixtures/damage_shapes.h"
#include "fixtures/fixtures.h"
#include "packet/item_header.h"
#include "packet/scan.h"
#include "platform/posix_file_services.h"
#include "support/lock_holder.h"
#include "support/test_app.h"

extern char** environ;

namespace vx2::check {
namespace {

using fixture::Bytes;

// The packet after the viewer's own pre-scan with AUTO_REPAIR=YES, the
// question about a first item that is not valid answered yes.
Bytes ViewerRepair(const std::string& name, const Bytes& bytes) {
  test::TestApp t;
  t.app.host.temp_dir = t.dir.path() + "/";
  t.app.host.sharing = true;
  t.app.pkt.host_node = test::kBriqHost;
  t.app.set.auto_repair = AutoRepair::kYes;
  t.app.set.clock = false;
  t.app.set.sound = false;
  t.keys.Type("Y");
  fixture::WriteFile(t.dir.File(name), bytes);
  EXPECT_TRUE(Scan(t.app, t.dir.path() + "/", name)) << name;
  FClose(t.app, t.app.pkt.packet_fn);
  FClose(t.app, t.app.pkt.index_fn);
  return fixture::ToBytes(t.dir.Read(name));
}

struct Repaired {
  RepairOutcome outcome;
  Bytes bytes;
  std::map<std::string, std::string> tree;  // the directory afterwards
  struct stat st = {};                      // the packet's afterwards
};

struct RepairSetup {
  bool sharing = true;
  Clock* clock = nullptr;  // nullptr: a test clock
  // Called with the packet's path before the repair.
  std::function<void(const std::string&)> before;
  // Called after the repair, before the packet is read back.
  std::function<void()> after;
};

Repaired CheckRepair(const std::string& name, const Bytes& bytes,
                     const RepairSetup& how = {}) {
  test::TempDir dir;
  fixture::WriteFile(dir.File(name), bytes);
  if (how.before) how.before(dir.File(name));
  test::TestClock test_clock;
  CheckPlatform platform(how.clock != nullptr ? how.clock : &test_clock);
  BbsSetup setup;
  setup.start.start_dir = dir.path();
  setup.host.sharing = how.sharing;
  MakeCheckSettings(setup);
  PacketJob job;
  job.setup = &setup;
  job.dir = dir.path() + "/";
  job.file = name;
  job.network = "BRIQnet";
  job.host_node = test::kBriqHost;
  Repaired r;
  r.outcome = RepairPacket(platform, job);
  if (how.after) how.after();
  r.bytes = fixture::ToBytes(dir.Read(name));
  r.tree = test::TreeSums(dir.path());
  ::stat(dir.File(name).c_str(), &r.st);
  return r;
}

TEST(CheckRepairTest, GivesTheBytesOfTheViewersPreScan) {
  using S = RepairOutcome::Status;
  const std::map<std::string, S> expected = {
      {"CHECK.NET", S::kNothing},  {"P2.NET", S::kRepaired},
      {"S17.HLD", S::kRepaired},   {"TEMP1.NET", S::kRepaired},
      {"TEMP2.NET", S::kRepaired}, {"S2.NET", S::kRepaired}};
  const auto damaged = test::DamagedPackets();
  ASSERT_EQ(damaged.size(), expected.size());
  for (const auto& [name, bytes] : damaged) {
    SCOPED_TRACE(name);
    const Bytes viewer = ViewerRepair(name, bytes);
    const Repaired check = CheckRepair(name, bytes);
    EXPECT_EQ(check.outcome.status, expected.at(name)) << check.outcome.message;
    EXPECT_EQ(check.bytes, viewer);
    EXPECT_EQ(check.outcome.new_size, check.outcome.status == S::kRepaired
                                          ? static_cast<int64_t>(viewer.size())
                                          : 0);
    EXPECT_FALSE(check.outcome.changes.empty());
    // Nothing else is left in the directory: no index, no temporary file.
    EXPECT_EQ(check.tree.size(), 1u);
  }
}

// The damage shapes among good items, and a single stray byte after the
// last item.
std::vector<std::pair<std::string, fixture::DamageShape>> Shapes() {
  std::vector<std::pair<std::string, fixture::DamageShape>> out;
  for (const fixture::DamageShape& s : fixture::DamageShapes()) {
    out.emplace_back(s.name, s);
  }
  fixture::DamageShape stray;
  stray.name = "one stray byte after the last item";
  for (int n : {1, 2}) {
    const fixture::Item item = fixture::GoodItem(n);
    stray.packet.Add(item);
    stray.good.emplace_back(stray.packet.positions().back(),
                            static_cast<int64_t>(item.Encode().size()));
  }
  stray.packet.Junk(1);
  stray.kept = 2;
  out.emplace_back(stray.name, stray);
  return out;
}

// --repair makes the viewer's repair of each shape, and names every good
// item it gives up (and none that it keeps).
TEST(CheckRepairTest, EveryShapeOfDamageIsRepairedAsTheViewerDoes) {
  using S = RepairOutcome::Status;
  for (const auto& [name, shape] : Shapes()) {
    SCOPED_TRACE(name);
    const Bytes& bytes = shape.packet.bytes();
    const Bytes viewer = ViewerRepair("P1.NET", bytes);
    const Repaired check = CheckRepair("P1.NET", bytes);
    EXPECT_EQ(check.outcome.status, S::kRepaired) << check.outcome.message;
    EXPECT_EQ(check.bytes, viewer);
    std::set<int64_t> lost;
    for (const Stretch& s : check.outcome.changes) {
      if (s.lost && !s.lost->was_blanked) lost.insert(s.lost->offset);
    }
    size_t kept = 0;
    for (const auto& [at, size] : shape.good) {
      const size_t from = static_cast<size_t>(at - 1);
      const bool whole =
          from + static_cast<size_t>(size) <= viewer.size() &&
          std::equal(bytes.begin() + static_cast<ptrdiff_t>(from),
                     bytes.begin() + static_cast<ptrdiff_t>(from + size),
                     viewer.begin() + static_cast<ptrdiff_t>(from)) &&
          lost.count(at - 1) == 0;
      if (whole) ++kept;
      EXPECT_NE(whole, lost.count(at - 1) > 0) << "the good item at " << at;
    }
    EXPECT_EQ(kept, shape.kept);
  }
}

// A repaired packet is clean: a second --repair writes nothing (the bytes
// before the first item that the viewer skips stay where they are).
TEST(CheckRepairTest, ASecondRepairFindsNothingToRepair) {
  using S = RepairOutcome::Status;
  std::vector<std::pair<std::string, Bytes>> packets;
  for (const auto& [name, bytes] : test::DamagedPackets()) {
    packets.emplace_back(name, bytes);
  }
  for (const auto& [name, shape] : Shapes()) {
    packets.emplace_back(name, shape.packet.bytes());
  }
  for (const auto& [name, bytes] : packets) {
    SCOPED_TRACE(name);
    const std::string file =
        name.find('.') == std::string::npos ? std::string("P1.NET") : name;
    const Repaired once = CheckRepair(file, bytes);
    const Repaired twice = CheckRepair(file, once.bytes);
    EXPECT_EQ(twice.bytes, once.bytes);
    for (const Stretch& s : twice.outcome.changes) {
      EXPECT_EQ(s.action, Action::kSkip) << "at offset " << s.offset;
    }
    EXPECT_TRUE(twice.outcome.status == S::kClean ||
                twice.outcome.status == S::kNothing)
        << RepairStatusName(twice.outcome.status);
  }
}

TEST(CheckRepairTest, ACleanPacketOrOneOfNoValidItemIsNotWritten) {
  using S = RepairOutcome::Status;
  fixture::Packet clean;
  clean.Add(fixture::Item{});
  const Repaired c = CheckRepair("P1.NET", clean.bytes());
  EXPECT_EQ(c.outcome.status, S::kClean);
  EXPECT_EQ(c.bytes, clean.bytes());

  // A file of the packet masks that holds no item at all may be no
  // packet: the recovery would make it one blanked item.
  const Bytes text = fixture::ToBytes(std::string(300, 'x'));
  const Repaired t = CheckRepair("NOTES.OUT", text);
  EXPECT_EQ(t.outcome.status, S::kRefused);
  EXPECT_EQ(t.bytes, text);

  // Without locks a repair would not be safe.
  const auto damaged = test::DamagedPackets();
  RepairSetup unlocked;
  unlocked.sharing = false;
  const Repaired u = CheckRepair("S17.HLD", damaged.at("S17.HLD"), unlocked);
  EXPECT_EQ(u.outcome.status, S::kRefused);
  EXPECT_EQ(u.bytes, damaged.at("S17.HLD"));
}

TEST(CheckRepairTest, APacketThatCannotBeLockedIsLeftAloneAndReported) {
  // Another program reads the packet, with either kind of lock: the check
  // may, the repair may not.
  for (const test::LockKind kind :
       {test::LockKind::kRecord, test::LockKind::kFlock}) {
    SCOPED_TRACE(kind == test::LockKind::kFlock ? "flock" : "record lock");
    test::TempDir dir;
    const test::CheckBbs bbs(dir.path());
    test::LockHolder reader(bbs.Path("NET1/S17.HLD"), false, kind);
    ASSERT_TRUE(reader.holding());
    test::TestClock clock;
    RunOptions options;
    options.repair = true;
    options.clock = &clock;
    const CheckReport r = RunCheck({dir.path() + "/NET1"}, options);
    bool seen = false;
    for (const PacketReport& p : r.paths[0].packets) {
      if (p.file != "S17.HLD") continue;
      seen = true;
      EXPECT_EQ(p.result, Result::kRepairable);
      ASSERT_TRUE(p.repair.has_value());
      EXPECT_EQ(p.repair->status, RepairOutcome::Status::kBusy);
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(fixture::ToBytes(dir.Read("NET1/S17.HLD")),
              bbs.packets.at("NET1/S17.HLD"));
    EXPECT_EQ(ExitStatus(r), 2);
  }
}

// The network software must keep its access to a repaired packet: it has
// the old one's permission bits, and its owner and group where the process
// may set them (as root: a packet of another user).
TEST(CheckRepairTest, ARepairedPacketKeepsModeOwnerAndGroup) {
  using S = RepairOutcome::Status;
  const Bytes damaged = test::DamagedPackets().at("S17.HLD");
  RepairSetup how;
  how.before = [](const std::string& path) { ::chmod(path.c_str(), 0660); };
  const Repaired mode = CheckRepair("S17.HLD", damaged, how);
  ASSERT_EQ(mode.outcome.status, S::kRepaired) << mode.outcome.message;
  EXPECT_EQ(mode.st.st_mode & 07777, 0660u);

  if (::geteuid() != 0) {
    GTEST_SKIP() << "giving a packet to another user needs root";
  }
  bool given = false;
  how.before = [&](const std::string& path) {
    ::chmod(path.c_str(), 0660);
    given = ::chown(path.c_str(), 4321, 4322) == 0;
  };
  const Repaired owner = CheckRepair("S17.HLD", damaged, how);
  if (!given) GTEST_SKIP() << "owners cannot be changed on this file system";
  ASSERT_EQ(owner.outcome.status, S::kRepaired) << owner.outcome.message;
  EXPECT_EQ(owner.bytes, mode.bytes);
  EXPECT_EQ(owner.st.st_mode & 07777, 0660u);
  EXPECT_EQ(owner.st.st_uid, 4321u);
  EXPECT_EQ(owner.st.st_gid, 4322u);
}

// A clock that, read for the first time while the packet is locked (its
// pre-scan under way), starts another program that waits for the packet's
// lock to append an item, and goes on once that program waits.
class AppenderAtTheLock : public Clock {
 public:
  explicit AppenderAtTheLock(Bytes item) : item_(std::move(item)) {}
  int64_t NowMs() override {
    if (child_ <= 0 && !path.empty() && test::SomeoneHolds(path)) Start();
    return clock_.NowMs();
  }
  // The program's exit status (0: it appended); -1 when it never started.
  int Finish() {
    int status = 0;
    if (child_ <= 0 || ::waitpid(child_, &status, 0) != child_) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string path;     // the packet
  bool waited = false;  // the program waited while the check held the lock

 private:
  void Start() {
    int ready[2];
    if (::pipe(ready) != 0) return;
    child_ = test::StartAppender(path, item_, ready[1]);
    char c = 0;
    const bool started = ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
    ::close(ready[1]);
    for (int i = 0; started && i < 5000 && !waited; ++i) {
      waited = test::SomeoneWaitsFor(path);
      if (!waited) ::usleep(1000);
    }
  }

  Bytes item_;
  pid_t child_ = 0;
  test::TestClock clock_;
};

// A program that waits for the packet's lock during a repair gets it only
// once the repaired packet is in place: what it appends then is in the new
// packet, not lost with the old one.
TEST(CheckRepairTest, AProgramWaitingForTheLockAppendsToTheRepairedPacket) {
  const Bytes damaged = test::DamagedPackets().at("S17.HLD");
  const Repaired alone = CheckRepair("S17.HLD", damaged);
  ASSERT_EQ(alone.outcome.status, RepairOutcome::Status::kRepaired);
  fixture::Item item;
  item.text = "appended by the network software";
  const Bytes appended = item.Encode();
  AppenderAtTheLock clock(appended);
  RepairSetup how;
  how.clock = &clock;
  how.before = [&](const std::string& path) { clock.path = path; };
  // The other program appends once it has the lock: the packet is read
  // back after it is done.
  int appender_status = -1;
  how.after = [&] { appender_status = clock.Finish(); };
  const Repaired r = CheckRepair("S17.HLD", damaged, how);
  EXPECT_EQ(appender_status, 0);
  EXPECT_TRUE(clock.waited);
  EXPECT_EQ(r.outcome.status, RepairOutcome::Status::kRepaired);
  Bytes want = alone.bytes;
  want.insert(want.end(), appended.begin(), appended.end());
  EXPECT_TRUE(r.bytes == want) << "the appended item is lost";
}

// The 0-based offsets of the blanked items of a packet, whose time stamps
// tell when the repair wrote them.
std::vector<int64_t> BlankedAt(const Bytes& b) {
  std::vector<int64_t> at;
  for (size_t k = 0; k + kHeaderSize <= b.size();) {
    const ItemHeader h = ItemHeader::Decode(b.data() + k);
    if (h.main_type == kBlankedType) at.push_back(static_cast<int64_t>(k));
    if (h.Size() <= 0) break;
    k += static_cast<size_t>(h.Size());
  }
  return at;
}

bool SameButStamps(Bytes a, Bytes b, const std::vector<int64_t>& headers);

// The network software opens the packet, waits for its lock (an OFD lock,
// a POSIX record lock or a flock) and appends to the file it opened, at
// any moment of a repair: its item follows the repaired packet. The
// damage lies between items, so that the item appended before the repair
// is repaired with the packet as it is after it.
TEST(CheckRepairTest, ANetworkProgramAtAnyMomentOfARepairLosesNoItem) {
  const Bytes damaged = test::DamagedPackets().at("S17.HLD");
  const Repaired alone = CheckRepair("S17.HLD", damaged);
  ASSERT_EQ(alone.outcome.status, RepairOutcome::Status::kRepaired);
  fixture::Item item;
  item.text = "appended by the network software";
  const Bytes appended = item.Encode();
  Bytes want = alone.bytes;
  want.insert(want.end(), appended.begin(), appended.end());
  const auto start = std::chrono::steady_clock::now();
  CheckRepair("S17.HLD", damaged);
  const int64_t took = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - start)
                           .count();
  std::mt19937 random(23);
  std::uniform_int_distribution<int64_t> moment(0, took * 5 / 4);
  for (test::LockKind kind : {test::LockKind::kRecord, test::LockKind::kPosix,
                              test::LockKind::kFlock}) {
    for (int trial = 0; trial < 30; ++trial) {
      SCOPED_TRACE(testing::Message() << "lock kind " << static_cast<int>(kind)
                                      << ", trial " << trial);
      pid_t child = -1;
      RepairSetup how;
      how.before = [&](const std::string& path) {
        child = test::StartNetworkProgram(path, appended, kind, moment(random));
      };
      int status = -1;
      how.after = [&] { ::waitpid(child, &status, 0); };
      const Repaired r = CheckRepair("S17.HLD", damaged, how);
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0);
      // A repair that waited for the lock wrote later time stamps.
      EXPECT_TRUE(SameButStamps(r.bytes, want, BlankedAt(want)))
          << "the appended item is lost";
      EXPECT_EQ(r.tree.size(), 1u);
    }
  }
}

// A packet named by a symbolic link or by one of two hard links is
// repaired in the file the link names: the link stays a link, and every
// name shows the repaired packet.
TEST(CheckRepairTest, ALinkedPacketIsRepairedWhereItLives) {
  const Bytes damaged = test::DamagedPackets().at("S17.HLD");
  const Repaired alone = CheckRepair("S17.HLD", damaged);
  for (bool symbolic : {true, false}) {
    SCOPED_TRACE(symbolic ? "symbolic link" : "hard link");
    test::TempDir elsewhere;
    const std::string real = elsewhere.File("REAL.PKT");
    RepairSetup how;
    how.before = [&](const std::string& path) {
      ASSERT_EQ(::rename(path.c_str(), real.c_str()), 0);
      ASSERT_EQ(symbolic ? ::symlink(real.c_str(), path.c_str())
                         : ::link(real.c_str(), path.c_str()),
                0);
    };
    struct stat real_st = {};
    struct stat link_st = {};
    std::string link_path;
    how.after = [&] {
      ::stat(real.c_str(), &real_st);
      ::lstat(link_path.c_str(), &link_st);
    };
    const auto before = how.before;
    how.before = [&](const std::string& path) {
      link_path = path;
      before(path);
    };
    const Repaired r = CheckRepair("S17.HLD", damaged, how);
    EXPECT_EQ(r.outcome.status, RepairOutcome::Status::kRepaired);
    EXPECT_TRUE(fixture::ToBytes(elsewhere.Read("REAL.PKT")) == alone.bytes);
    EXPECT_TRUE(r.bytes == alone.bytes);
    EXPECT_EQ(real_st.st_nlink, symbolic ? 1u : 2u);
    EXPECT_EQ(S_ISLNK(link_st.st_mode), symbolic);
    if (!symbolic) {
      EXPECT_EQ(link_st.st_ino, real_st.st_ino);
    }
  }
}

// A sparse packet (a hole inside a long item) stays sparse before the
// first byte that a repair changes.
TEST(CheckRepairTest, ASparsePacketStaysSparseBeforeTheRepair) {
  constexpr int32_t kText = 32000;
  constexpr int kItems = 400;  // 12.8 MB of items that are mostly holes
  fixture::Item big;
  big.text.assign(kText, '\0');
  const Bytes head = big.Encode();
  RepairSetup how;
  int64_t holes_end = 0;
  how.before = [&](const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    int64_t at = 0;
    for (int i = 0; i < kItems; ++i) {
      // The header only: the text is a hole.
      ASSERT_EQ(::pwrite(fd, head.data(), kHeaderSize, at), kHeaderSize);
      at += static_cast<int64_t>(head.size());
    }
    holes_end = at;
    fixture::Item last;
    last.text = "the last item";
    Bytes tail(40, 0x5A);  // junk, then an item
    const Bytes b = last.Encode();
    tail.insert(tail.end(), b.begin(), b.end());
    ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), at),
              static_cast<ssize_t>(tail.size()));
    ::close(fd);
  };
  const Repaired r = CheckRepair("P1.NET", {}, how);
  EXPECT_EQ(r.outcome.status, RepairOutcome::Status::kRepaired)
      << r.outcome.message;
  EXPECT_GT(r.st.st_size, holes_end);
  EXPECT_LT(r.st.st_blocks * 512, holes_end / 4) << "the holes were filled";
}

// A big damaged packet: valid items with junk between some of them.
Bytes BigDamagedPacket(std::vector<int64_t>* junk_at) {
  fixture::Packet p;
  for (int i = 0; i < 10000; ++i) {
    fixture::Item item;
    item.text.assign(200 + i % 97, static_cast<char>('a' + i % 26));
    p.Add(item);
    if (i % 1000 == 999) {
      junk_at->push_back(static_cast<int64_t>(p.bytes().size()));
      p.Junk(40, 0x5A);
    }
  }
  return p.bytes();
}

pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) !=
      0) {
    pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The two packets are the same but for the time stamps of the blanked
// headers the recovery writes, at the given 0-based offsets.
bool SameButStamps(Bytes a, Bytes b, const std::vector<int64_t>& headers) {
  if (a.size() != b.size()) return false;
  for (int64_t h : headers) {
    for (int k = 14; k < 18; ++k) {
      a[static_cast<size_t>(h + k)] = 0;
      b[static_cast<size_t>(h + k)] = 0;
    }
  }
  return a == b;
}

// A repair killed at any moment, a hundred times over: once the packet is
// opened again (the opening completes an interrupted change first, as
// every program of ours does) it is the old or the new one, whole, and no
// journal is left.
TEST(CheckRepairTest, AProcessKilledDuringARepairLeavesTheOldOrTheNewPacket) {
  std::vector<int64_t> junk_at;
  const Bytes old_bytes = BigDamagedPacket(&junk_at);
  test::TempDir dir;
  const std::string path = dir.File("P1.NET");
  const std::vector<std::string> args = {test::kCheckProgram, "--repair", path};
  // What the next opening does first.
  const auto open_again = [&] {
    PosixFileServices fs;
    OpenRequest request;
    request.path = path;
    request.access = FileAccess::kReadWrite;
    std::unique_ptr<PlatformFile> packet;
    EXPECT_EQ(fs.Open(request, &packet), 0);
    EXPECT_EQ(packet->Lock(true), 0);
    JournalFound found = JournalFound::kNone;
    EXPECT_EQ(FinishJournal(fs, *packet, path, &found), 0);
    return found;
  };

  // One whole run: how long it takes, and the new packet.
  fixture::WriteFile(path, old_bytes);
  const auto start = std::chrono::steady_clock::now();
  const pid_t whole = Spawn(args);
  ASSERT_GT(whole, 0);
  int status = 0;
  ASSERT_EQ(waitpid(whole, &status, 0), whole);
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);  // damage found, and repaired
  const Bytes new_bytes = fixture::ToBytes(dir.Read("P1.NET"));
  ASSERT_NE(new_bytes, old_bytes);
  ASSERT_TRUE(SameButStamps(new_bytes, new_bytes, junk_at));
  EXPECT_FALSE(dir.Exists("_P1.NET.VX2J"));

  // Kills spread over the whole run, the last ones well after its end
  // (a busy machine makes a run slower than the first).
  int olds = 0, news = 0, completed = 0;
  constexpr int kTrials = 100;
  for (int trial = 1; trial <= kTrials; ++trial) {
    SCOPED_TRACE(trial);
    fixture::WriteFile(path, old_bytes);
    const pid_t pid = Spawn(args);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(trial < kTrials - 1 ? took * trial / kTrials
                                                    : took * 4);
    kill(pid, SIGKILL);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (open_again() == JournalFound::kCompleted) ++completed;
    EXPECT_FALSE(dir.Exists("_P1.NET.VX2J"));
    const Bytes now = fixture::ToBytes(dir.Read("P1.NET"));
    if (now == old_bytes) {
      ++olds;
    } else {
      EXPECT_TRUE(SameButStamps(now, new_bytes, junk_at))
          << "neither the old nor the new packet, " << now.size() << " bytes";
      ++news;
    }
  }
  EXPECT_GT(olds, 0);
  EXPECT_GT(news, 0);
  RecordProperty("completed", completed);
}

}  // namespace
}  // namespace vx2::check
