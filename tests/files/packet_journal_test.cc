#include "files/packet_journal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/error_numbers.h"
#include "support/faulty_files.h"
#include "support/lock_holder.h"
#include "support/test_app.h"

namespace vx2 {
namespace {

constexpr char kName[] = "P1.NET";
constexpr char kJournal[] = "_P1.NET.VX2J";

// Stands for bytes that differ from the packet's.
std::string Fill(size_t n, char c) { return std::string(n, c); }

class PacketJournalTest : public ::testing::Test {
 protected:
  std::string Path() const { return dir.File(kName); }

  std::unique_ptr<PlatformFile> OpenPacket() {
    OpenRequest r;
    r.path = Path();
    r.access = FileAccess::kReadWrite;
    std::unique_ptr<PlatformFile> f;
    EXPECT_EQ(files.Open(r, &f), 0);
    if (f != nullptr) {
      EXPECT_EQ(f->Lock(true), 0);
    }
    return f;
  }

  // Puts `tail` into the packet from `offset`; an error number.
  int Change(int64_t offset, const std::string& tail) {
    auto packet = OpenPacket();
    TailRewrite rewrite(files, *packet, Path());
    if (const int e = rewrite.Begin(offset); e != 0) return e;
    if (const int e = rewrite.Tail().WriteAt(0, tail.data(), tail.size());
        e != 0) {
      return e;
    }
    return rewrite.Commit();
  }

  JournalFound Finish() {
    auto packet = OpenPacket();
    JournalFound found = JournalFound::kNone;
    EXPECT_EQ(FinishJournal(files, *packet, Path(), &found), 0);
    return found;
  }

  void Append(const std::string& bytes) {
    const int fd = ::open(Path().c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }

  test::TempDir dir;
  test::FaultyFiles files;
};

TEST(JournalNameTest, IsThePacketsNameBetweenAnUnderscoreAndVx2j) {
  EXPECT_EQ(JournalPath("/bbs/net/P1.NET"), "/bbs/net/_P1.NET.VX2J");
  EXPECT_EQ(JournalPath("S17.HLD"), "_S17.HLD.VX2J");
  std::string packet;
  EXPECT_TRUE(IsJournalName("_P1.NET.vx2j", &packet));
  EXPECT_EQ(packet, "P1.NET");
  for (const char* other :
       {"P1.NET.VX2J", "_.VX2J", "_P1.NET.VX2", "_P1.NET"}) {
    EXPECT_FALSE(IsJournalName(other, &packet)) << other;
  }
}

// The packet keeps its file (inode, mode, links) and its holes before the
// change; it ends after the new bytes, shorter, as long, or longer.
TEST_F(PacketJournalTest, ThePacketKeepsItsFileAndEndsAfterTheNewBytes) {
  struct Case {
    int64_t offset;
    std::string tail;
    std::string want;
  };
  const std::string old = "0123456789";
  for (const Case& c : std::vector<Case>{{4, "ab", "0123ab"},
                                         {4, "abcdef", "0123abcdef"},
                                         {8, "abcdefgh", "01234567abcdefgh"},
                                         {0, "", ""},
                                         {10, "xyz", "0123456789xyz"}}) {
    SCOPED_TRACE(c.want);
    dir.Write(kName, old);
    ASSERT_EQ(::link(Path().c_str(), dir.File("LINK.NET").c_str()), 0);
    ASSERT_EQ(::chmod(Path().c_str(), 0604), 0);
    struct stat before = {};
    ASSERT_EQ(::stat(Path().c_str(), &before), 0);
    ASSERT_EQ(Change(c.offset, c.tail), 0);
    struct stat after = {};
    ASSERT_EQ(::stat(Path().c_str(), &after), 0);
    EXPECT_EQ(dir.Read(kName), c.want);
    EXPECT_EQ(dir.Read("LINK.NET"), c.want);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_FALSE(dir.Exists(kJournal));
    ::unlink(dir.File("LINK.NET").c_str());
  }
}

TEST_F(PacketJournalTest, TheHolesBeforeTheChangeStay) {
  constexpr int64_t kHole = int64_t{64} << 20;
  {
    const int fd = ::open(Path().c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "head", 4, 0), 4);
    ASSERT_EQ(::pwrite(fd, "tail-old", 8, kHole), 8);
    ::close(fd);
  }
  ASSERT_EQ(Change(kHole, "tail-new!"), 0);
  struct stat st = {};
  ASSERT_EQ(::stat(Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_size, kHole + 9);
  EXPECT_LT(st.st_blocks * 512, int64_t{1} << 20) << "the hole was filled";
  const std::string now = dir.Read(kName);
  EXPECT_EQ(now.substr(0, 4), "head");
  EXPECT_EQ(now.substr(static_cast<size_t>(kHole)), "tail-new!");
}

// A failure before the packet is touched (the journal cannot be written
// or flushed) leaves the packet as it was and no journal.
TEST_F(PacketJournalTest, AFailureBeforeThePacketChangesLeavesItAndNoJournal) {
  for (int64_t budget : {int64_t{0}, int64_t{3}, int64_t{4097}}) {
    SCOPED_TRACE(budget);
    dir.Write(kName, std::string("0123456789"));
    files.StopWritingTo(kJournal, budget, false);
    EXPECT_EQ(Change(2, "abcdefgh"), err::kDeviceIo);
    files.Clear();
    EXPECT_EQ(dir.Read(kName), "0123456789");
    EXPECT_FALSE(dir.Exists(kJournal));
  }
}

// A journal left by a run that stopped: completed from what it says and
// what the packet holds, and bytes that another program appended since
// stay at the end. `stop`: bytes the packet took before the run stopped
// (0: not even its new length); `appended`: what came after.
TEST_F(PacketJournalTest, ALeftJournalIsCompletedAndKeepsWhatCameAfter) {
  struct Case {
    const char* what;
    std::string old;
    int64_t offset;
    std::string tail;
    int64_t stop;
    std::string appended;
    std::string want;
    JournalFound found;
  };
  const std::string old = "0123456789";
  const std::vector<Case> cases = {
      {"shorter, stopped before it was cut", old, 2, "ab", 0, "", "01ab",
       JournalFound::kCompleted},
      {"shorter, cut, items came", old, 2, "ab", 1, "NEW", "01abNEW",
       JournalFound::kCompleted},
      {"shorter, not cut, items came", old, 2, "ab", 0, "NEW", old + "NEW",
       JournalFound::kGivenUp},
      {"shorter, cut, more came than it lost", old, 2, "ab", 1, "NEWITEMS",
       "01abNEWITEMS", JournalFound::kCompleted},
      {"as long, halfway, items came", old, 2, "abcdefgh", 3, "NEW",
       "01abcdefghNEW", JournalFound::kCompleted},
      {"longer, stopped before it grew", old, 8, "abcdef", 0, "",
       "01234567abcdef", JournalFound::kCompleted},
      {"longer, not grown, items came", old, 8, "abcdef", 0, "NEWITEM",
       old + "NEWITEM", JournalFound::kGivenUp},
      {"longer, grown, items came", old, 8, "abcdef", 5, "NEW",
       "01234567abcdefNEW", JournalFound::kCompleted},
      {"one new byte, stopped before it", old, 9, "X", 0, "", "012345678X",
       JournalFound::kCompleted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write(kName, c.old);
    files.StopWritingTo(kName, c.stop, false);
    EXPECT_EQ(Change(c.offset, c.tail), err::kDeviceIo);
    files.Clear();
    ASSERT_TRUE(dir.Exists(kJournal));
    if (!c.appended.empty()) Append(c.appended);
    EXPECT_EQ(Finish(), c.found);
    EXPECT_EQ(dir.Read(kName), c.want);
    EXPECT_FALSE(dir.Exists(kJournal));
    // Once finished there is nothing left to do.
    EXPECT_EQ(Finish(), JournalFound::kNone);
  }
}

// A journal that is not whole was never used: it is deleted and the
// packet stays as it is.
TEST_F(PacketJournalTest, AJournalThatIsNotWholeIsDeleted) {
  dir.Write(kName, std::string("0123456789"));
  files.StopWritingTo(kName, 0, false);
  ASSERT_EQ(Change(2, "abcdefgh"), err::kDeviceIo);
  files.Clear();
  const std::string whole = dir.Read(kJournal);
  struct Damage {
    const char* what;
    std::string bytes;
  };
  std::string bad_header = whole;
  bad_header[9] ^= 1;
  std::string bad_bytes = whole;
  bad_bytes[4097] ^= 1;
  for (const Damage& d :
       std::vector<Damage>{{"cut short", whole.substr(0, whole.size() - 1)},
                           {"a header that does not add up", bad_header},
                           {"bytes that do not add up", bad_bytes},
                           {"longer than it says", whole + "x"},
                           {"the header never written",
                            std::string(4096, '\0') + whole.substr(4096)},
                           {"empty", ""}}) {
    SCOPED_TRACE(d.what);
    dir.Write(kJournal, d.bytes);
    EXPECT_EQ(InspectJournal(files, Path()), JournalFound::kDropped);
    EXPECT_EQ(Finish(), JournalFound::kDropped);
    EXPECT_EQ(dir.Read(kName), "0123456789");
    EXPECT_FALSE(dir.Exists(kJournal));
  }
  dir.Write(kJournal, whole);
  EXPECT_EQ(InspectJournal(files, Path()), JournalFound::kCompleted);
  EXPECT_EQ(Finish(), JournalFound::kCompleted);
  EXPECT_EQ(dir.Read(kName), "01abcdefgh");
}

// Another file put under the journal's name while it was written is never
// taken for it: the packet stays as it was, and that file stays.
TEST_F(PacketJournalTest, AFileThatTookTheJournalsNameIsLeftAlone) {
  dir.Write(kName, std::string("0123456789"));
  auto packet = OpenPacket();
  TailRewrite rewrite(files, *packet, Path());
  ASSERT_EQ(rewrite.Begin(2), 0);
  ASSERT_EQ(rewrite.Tail().WriteAt(0, "ab", 2), 0);
  dir.Write("OTHER", std::string("another program's"));
  ASSERT_EQ(::rename(dir.File("OTHER").c_str(), dir.File(kJournal).c_str()), 0);
  EXPECT_EQ(rewrite.Commit(), err::kPermissionDenied);
  EXPECT_EQ(dir.Read(kName), "0123456789");
  EXPECT_EQ(dir.Read(kJournal), "another program's");
}

// A check that reads a journal (a shared lock) does not keep the next
// opening from completing it; a program that still writes one (it holds
// it exclusively) does.
TEST_F(PacketJournalTest,
       OnlyAProgramWritingTheJournalKeepsItFromBeingCompleted) {
  for (bool writing : {false, true}) {
    SCOPED_TRACE(writing ? "held by its writer" : "read by a check");
    dir.Write(kName, std::string("0123456789"));
    files.StopWritingTo(kName, 0, false);
    ASSERT_EQ(Change(2, "abcdefgh"), err::kDeviceIo);
    files.Clear();
    test::LockHolder other(dir.File(kJournal), writing);
    ASSERT_TRUE(other.holding());
    auto packet = OpenPacket();
    JournalFound found = JournalFound::kNone;
    EXPECT_EQ(FinishJournal(files, *packet, Path(), &found),
              writing ? err::kPermissionDenied : err::kNone);
    EXPECT_EQ(dir.Read(kName), writing ? "0123456789" : "01abcdefgh");
    EXPECT_EQ(dir.Exists(kJournal), writing);
  }
}

// A program killed right after its journal was flushed, or in the middle
// of copying it into the packet: the next opening makes the new packet.
TEST_F(PacketJournalTest, KilledAfterTheFlushOrMidCopyTheNextOpeningCompletes) {
  const std::string old = Fill(300000, 'o');
  const std::string tail = Fill(200000, 'n');
  const std::string want = old.substr(0, 1000) + tail;
  struct Kill {
    const char* what;
    std::function<void()> arm;
  };
  for (const Kill& k : std::vector<Kill>{
           {"after the flush", [&] { files.DieAfterSyncOf(kJournal); }},
           {"mid copy", [&] { files.StopWritingTo(kName, 70000, true); }}}) {
    SCOPED_TRACE(k.what);
    dir.Write(kName, old);
    const pid_t pid = ::fork();
    if (pid == 0) {
      k.arm();
      Change(1000, tail);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 9)
        << "the stand-in for the kill was not met";
    EXPECT_TRUE(dir.Exists(kJournal));
    EXPECT_EQ(Finish(), JournalFound::kCompleted);
    EXPECT_TRUE(dir.Read(kName) == want);
  }
}

TEST(JournalTextTest, SaysWhatWasDone) {
  EXPECT_EQ(JournalText(JournalFound::kNone, "P1.NET"), "");
  EXPECT_EQ(JournalText(JournalFound::kCompleted, "P1.NET"),
            "An interrupted rewrite of P1.NET was completed.");
  EXPECT_NE(JournalText(JournalFound::kDropped, "P1.NET").find("P1.NET"),
            std::string::npos);
  EXPECT_NE(JournalText(JournalFound::kGivenUp, "P1.NET").find("given up"),
            std::string::npos);
}

}  // namespace
}  // namespace vx2
