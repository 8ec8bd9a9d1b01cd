/*
 * Runs PosixFileServices against real files in a temporary directory made afresh for each case.
 * Names are the common thread: a path given in another case must lead to the entry already on
 * disk, whether it is listed, opened, renamed, deleted or asked for its key. Other cases pin the
 * error numbers of failed opens, the refusal of symbolic links, locks between two descriptors, and
 * reads, writes and copies at given offsets. Calls report 0 for success or an error number, and an
 * opened file comes back through a unique_ptr that owns it.
 */
#include "platform/posix_file_services.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/error_numbers.h"
#include "support/test_app.h"

namespace vx2 {
namespace {

using test::TempDir;

TEST(DosMaskTest, MatchesWithoutRegardToCase) {
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  };
  // The masks follow DOS habits: "*.*" also takes a name without a dot, such as README, and "P*.*"
  // takes P1. A '?' stands for exactly one character, so "A?C" takes ABC but not AC.
  const std::vector<Case> cases = {
      {"P1", "P*.*", true},
      {"p2.123", "P*.*", true},
      {"Q1", "P*.*", false},
      {"P1.VX2", "*.VX2", true},
      {"p1.vx2", "*.VX2", true},
      {"P1.VX", "*.VX2", false},
      {"BBSDATA.NET", "bbsdata.net", true},
      {"ABC", "A?C", true},
      {"AC", "A?C", false},
      {"README", "*.*", true},
      {"_VX2_TMP.001", "_vx2_tmp.*", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesDosMask(c.name, c.mask), c.match)
        << c.name << " against " << c.mask;
  }
}

TEST(PosixFileServicesTest, ListFindsFilesByMaskSortedAndSkipsDirectories) {
  TempDir dir;
  // Writing P3DIR/x creates a directory whose own name fits P*.*, so the list would show it if
  // directories were not skipped.
  for (const char* name : {"p2.123", "P1", "Q1", "P3DIR/x"}) {
    dir.Write(name, "x");
  }
  PosixFileServices fs;
  EXPECT_EQ(fs.List(dir.path(), "P*.*"),
            (std::vector<std::string>{"P1", "p2.123"}));
  EXPECT_EQ(fs.List(dir.path() + "/", "p*.*"),
            (std::vector<std::string>{"P1", "p2.123"}));
  // A directory that does not exist gives an empty list, the same answer as one without matches.
  EXPECT_TRUE(fs.List(dir.File("NODIR"), "*.*").empty());
}

TEST(PosixFileServicesTest, ResolveFindsANameWithoutRegardToCase) {
  TempDir dir;
  dir.Write("BBSData.Net", "x");
  PosixFileServices fs;
  // Resolve answers with the spelling on disk, not the one asked for, and with an empty string
  // when the file or its directory is not there.
  EXPECT_EQ(fs.Resolve(dir.File("BBSData.Net")), dir.File("BBSData.Net"));
  EXPECT_EQ(fs.Resolve(dir.File("BBSDATA.NET")), dir.File("BBSData.Net"));
  EXPECT_EQ(fs.Resolve(dir.File("NODES.NET")), "");
  EXPECT_EQ(fs.Resolve(dir.File("NODIR/BBSDATA.NET")), "");
}

TEST(PosixFileServicesTest, DirectoriesNamedInAnyCaseAreFound) {
  TempDir dir;
  dir.Write("Data/Nets/p1.net", "packet");
  PosixFileServices fs;
  const std::string dos = dir.path() + "/DATA/NETS/";
  EXPECT_EQ(fs.Resolve(dos + "P1.NET"), dir.File("Data/Nets/p1.net"));
  EXPECT_EQ(fs.Resolve(dos + "P2.NET"), "");
  EXPECT_EQ(fs.List(dos, "P*.*"), (std::vector<std::string>{"p1.net"}));
  EXPECT_TRUE(fs.DirExists(dos));
  EXPECT_FALSE(fs.DirExists(dir.path() + "/DATA/MAIL/"));
  OpenRequest r;
  r.path = dos + "NEW.VX2";
  r.access = FileAccess::kReadWrite;
  r.create = true;
  std::unique_ptr<PlatformFile> f;
  ASSERT_EQ(fs.Open(r, &f), 0);
  // The directories keep their spelling on disk while the new file takes its name as given; no
  // second DATA/NETS tree appears beside the first.
  EXPECT_TRUE(dir.Exists("Data/Nets/NEW.VX2"));
  // A rename over a name in another case replaces that file.
  EXPECT_EQ(fs.Rename(dos + "NEW.VX2", dos + "P1.NET"), 0);
  // The replaced file's spelling survives: the entry is still p1.net, not P1.NET. It is empty
  // because nothing was ever written to NEW.VX2.
  EXPECT_EQ(fs.List(dos, "*.*"), (std::vector<std::string>{"p1.net"}));
  EXPECT_EQ(dir.Read("Data/Nets/p1.net"), "");
}

TEST(PosixFileServicesTest, OpenFailuresMapToTheProgramsErrorNumbers) {
  TempDir dir;
  dir.Write("FILE.TXT", "x");
  dir.Write("SUB/x", "x");
  PosixFileServices fs;
  struct Case {
    std::string path;
    FileAccess access;
    bool create;
    int error;
  };
  // Create does not make missing directories, so NODIR/X.TXT is still a path error. A plain file
  // used as a directory gives that same error, while opening a directory itself is an access
  // error. The 300-character name is longer than the 255 bytes common file systems allow.
  const std::vector<Case> cases = {
      {dir.File("NONE.TXT"), FileAccess::kRead, false, err::kFileNotFound},
      {dir.File("NODIR/X.TXT"), FileAccess::kReadWrite, true,
       err::kPathNotFound},
      {dir.File("FILE.TXT/X"), FileAccess::kRead, false, err::kPathNotFound},
      {dir.File("SUB"), FileAccess::kRead, false, err::kPathFileAccess},
      {dir.File("SUB"), FileAccess::kReadWrite, false, err::kPathFileAccess},
      {"", FileAccess::kRead, false, err::kBadFileName},
      {dir.File(std::string(300, 'N')), FileAccess::kRead, false,
       err::kBadFileName},
  };
  for (const Case& c : cases) {
    OpenRequest r;
    r.path = c.path;
    r.access = c.access;
    r.create = c.create;
    std::unique_ptr<PlatformFile> f;
    EXPECT_EQ(fs.Open(r, &f), c.error) << c.path;
    // A failed open must leave the pointer null, so that a caller cannot go on with a half-opened
    // file.
    EXPECT_EQ(f, nullptr);
  }
}

TEST(PosixFileServicesTest, ExclusiveCreateRefusesAnExistingNameOrLink) {
  TempDir dir;
  dir.Write("TARGET", "keep");
  ASSERT_EQ(::symlink(dir.File("TARGET").c_str(), dir.File("LINK").c_str()), 0);
  ASSERT_EQ(
      ::symlink(dir.File("NOWHERE").c_str(), dir.File("DANGLING").c_str()), 0);
  PosixFileServices fs;
  // DANGLING has no target, so an open that followed it could succeed and create NOWHERE. The last
  // two names differ in case from what is on disk, and must be refused as well although no entry
  // has that exact spelling.
  for (const char* name : {"TARGET", "LINK", "DANGLING", "target", "Link"}) {
    OpenRequest r;
    r.path = dir.File(name);
    r.access = FileAccess::kReadWrite;
    r.exclusive = true;
    std::unique_ptr<PlatformFile> f;
    EXPECT_NE(fs.Open(r, &f), 0) << name;
  }
  EXPECT_EQ(dir.Read("TARGET"), "keep");
  EXPECT_FALSE(dir.Exists("NOWHERE"));
}

// A name that is a symbolic link is never opened through it, whatever the
// access; the file itself opens as always.
TEST(PosixFileServicesTest, NoFollowRefusesALinkAtTheName) {
  TempDir dir;
  dir.Write("TARGET", "keep");
  ASSERT_EQ(::symlink(dir.File("TARGET").c_str(), dir.File("LINK").c_str()), 0);
  ASSERT_EQ(
      ::symlink(dir.File("NOWHERE").c_str(), dir.File("DANGLING").c_str()), 0);
  PosixFileServices fs;
  for (const FileAccess access : {FileAccess::kRead, FileAccess::kReadWrite}) {
    for (const char* name : {"LINK", "link", "DANGLING"}) {
      OpenRequest r;
      r.path = dir.File(name);
      r.access = access;
      // Create is asked for with write access, so following DANGLING would leave a new NOWHERE
      // behind, which the check after the loops would find.
      r.create = access != FileAccess::kRead;
      r.no_follow = true;
      std::unique_ptr<PlatformFile> f;
      EXPECT_NE(fs.Open(r, &f), 0) << name;
      EXPECT_EQ(f, nullptr);
    }
  }
  EXPECT_FALSE(dir.Exists("NOWHERE"));
  OpenRequest r;
  r.path = dir.File("target");
  r.access = FileAccess::kReadWrite;
  r.no_follow = true;
  std::unique_ptr<PlatformFile> f;
  ASSERT_EQ(fs.Open(r, &f), 0);
  // TARGET holds four bytes, so a write at offset 4 appends. Reading "keep!" later proves that
  // "target" opened the existing file.
  EXPECT_EQ(f->WriteAt(4, "!", 1), 0);
  f.reset();
  EXPECT_EQ(dir.Read("TARGET"), "keep!");
}
TEST(PosixFileServicesTest, ReadsPastTheEndGiveWhatTheFileHolds) {
  TempDir dir;
  dir.Write("F", "abcdef");
  PosixFileServices fs;
  OpenRequest r;
  r.path = dir.File("F");
  r.access = FileAccess::kReadWrite;
  std::unique_ptr<PlatformFile> f;
  ASSERT_EQ(fs.Open(r, &f), 0);
  char buf[10];
  // The odd starting value shows that ReadAt sets the count itself, also when it reads nothing.
  size_t got = 99;
  // Six bytes from offset 4 leave two. A short read is a success with a smaller count, and a read
  // wholly past the end is a success with a count of 0.
  ASSERT_EQ(f->ReadAt(4, buf, sizeof buf, &got), 0);
  EXPECT_EQ(got, 2u);
  EXPECT_EQ(std::string(buf, 2), "ef");
  ASSERT_EQ(f->ReadAt(100, buf, sizeof buf, &got), 0);
  EXPECT_EQ(got, 0u);
  // Writing two bytes at offset 8 of a six-byte file leaves a gap at 6 and 7, and the length
  // becomes 10.
  ASSERT_EQ(f->WriteAt(8, "XY", 2), 0);
  int64_t length = 0;
  ASSERT_EQ(f->Length(&length), 0);
  EXPECT_EQ(length, 10);
  ASSERT_EQ(f->Truncate(3), 0);
  ASSERT_EQ(f->Length(&length), 0);
  EXPECT_EQ(length, 3);
}

// Open-file-description locks of two descriptors conflict even inside one
// process: a second open of a held file must not lock it again.
TEST(PosixFileServicesTest, WholeFileLocksOfTwoDescriptorsConflict) {
  TempDir dir;
  dir.Write("F", "abc");
  PosixFileServices fs;
  ASSERT_TRUE(fs.SharingAvailable());
  OpenRequest r;
  r.path = dir.File("F");
  r.access = FileAccess::kReadWrite;
  std::unique_ptr<PlatformFile> a, b;
  ASSERT_EQ(fs.Open(r, &a), 0);
  ASSERT_EQ(fs.Open(r, &b), 0);
  // Both descriptors have the same key because it stands for the file and not for the open; the
  // file G below gets a different one.
  EXPECT_TRUE(a->Key().Known());
  EXPECT_EQ(a->Key(), b->Key());
  ASSERT_EQ(a->Lock(true), 0);
  // While a holds its lock, b is refused with either argument. Only after a unlocks can b take the
  // lock.
  EXPECT_EQ(b->Lock(false), err::kPermissionDenied);
  EXPECT_EQ(b->Unlock(), 0);  // b holds nothing: a's lock stays
  EXPECT_EQ(b->Lock(true), err::kPermissionDenied);
  ASSERT_EQ(a->Unlock(), 0);
  EXPECT_EQ(b->Lock(true), 0);

  dir.Write("G", "x");
  std::unique_ptr<PlatformFile> g;
  r.path = dir.File("G");
  ASSERT_EQ(fs.Open(r, &g), 0);
  EXPECT_FALSE(g->Key() == a->Key());
}

TEST(PosixFileServicesTest, DeleteRenameAndDirectories) {
  TempDir dir;
  dir.Write("old.vx2", "1");
  dir.Write("NEW.TMP", "2");
  PosixFileServices fs;
  EXPECT_EQ(fs.Delete(dir.File("OLD.VX2")), 0);
  EXPECT_FALSE(dir.Exists("old.vx2"));
  // The first delete found old.vx2 under its other spelling; now no spelling is left, so the name
  // is not found.
  EXPECT_EQ(fs.Delete(dir.File("OLD.VX2")), err::kFileNotFound);
  dir.Write("PACK.NET", "old");
  // The target exists already, and the rename replaces its content instead of failing.
  EXPECT_EQ(fs.Rename(dir.File("NEW.TMP"), dir.File("PACK.NET")), 0);
  EXPECT_EQ(dir.Read("PACK.NET"), "2");
  EXPECT_TRUE(fs.DirExists(dir.path()));
  EXPECT_TRUE(fs.DirExists(dir.path() + "/"));
  EXPECT_FALSE(fs.DirExists(dir.File("PACK.NET")));
  EXPECT_FALSE(fs.DirExists(dir.File("NODIR")));
  EXPECT_GT(fs.FreeBytes(dir.path()), 0);
  // FreeBytes reports a missing directory as -1, which keeps it apart from a full disk with 0
  // bytes free.
  EXPECT_EQ(fs.FreeBytes(dir.File("NODIR")), -1);
  EXPECT_EQ(fs.SyncDir(dir.path()), 0);
}

// Opens a file for reading and writing and hands it to the caller, who closes it by letting the
// pointer go. It uses EXPECT because a gtest ASSERT cannot be used in a function that returns a
// value; after a failure the test goes on with whatever Open left in the pointer.
std::unique_ptr<PlatformFile> OpenRw(PosixFileServices& fs,
                                     const std::string& path,
                                     bool create = false) {
  OpenRequest r;
  r.path = path;
  r.access = FileAccess::kReadWrite;
  r.create = create;
  std::unique_ptr<PlatformFile> f;
  EXPECT_EQ(fs.Open(r, &f), 0) << path;
  return f;
}

// The pieces of a copy: inside the kernel (the source ending early copies
// what there is), gathered writes of more pieces than one call takes, the
// file's attributes, and the file a name stands for.
TEST(PosixFileServicesTest, CopiesGatheredWritesAttributesAndKeys) {
  TempDir dir;
  PosixFileServices fs;
  std::string src(100000, '\0');
  // The pattern repeats after 256 bytes and not sooner, so a copy that is off by a few bytes does
  // not compare equal.
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<char>(i * 7);
  dir.Write("SRC", src);
  auto from = OpenRw(fs, dir.File("SRC"));
  auto to = OpenRw(fs, dir.File("DST"), true);
  ASSERT_EQ(to->WriteAt(0, "head", 4), 0);
  int64_t copied = 0;
  // The arguments are the source offset, the target offset and the length: 50000 bytes from offset
  // 10 land behind the four bytes of "head" and end at 50004, where the next copy starts.
  ASSERT_EQ(to->CopyFrom(*from, 10, 4, 50000, &copied), 0);
  EXPECT_EQ(copied, 50000);
  // 100 bytes are asked for, but from 99990 the source has 10 left. That is a success, and the
  // count tells how much was copied.
  ASSERT_EQ(to->CopyFrom(*from, 99990, 50004, 100, &copied), 0);
  EXPECT_EQ(copied, 10);  // the source ends
  EXPECT_EQ(dir.Read("DST"),
            "head" + src.substr(10, 50000) + src.substr(99990));

  std::vector<std::string> parts;
  std::vector<ByteSpan> spans;
  std::string joined;
  // The lengths run from 0 to 6, so every seventh piece is empty and must not stop or shift the
  // write.
  for (int i = 0; i < 2500; ++i)
    parts.push_back(std::string(i % 7, 'a' + i % 26));
  // The spans point into the strings, so they are taken once parts is complete; a vector that
  // grows moves its strings and would leave earlier spans dangling.
  for (const std::string& p : parts) {
    spans.push_back(ByteSpan{p.data(), p.size()});
    joined += p;
  }
  auto g = OpenRw(fs, dir.File("GATHER"), true);
  // The write starts at offset 3 of an empty file, so three zero bytes come before the joined
  // pieces.
  ASSERT_EQ(g->WriteGathered(3, spans.data(), spans.size()), 0);
  EXPECT_EQ(dir.Read("GATHER"), std::string(3, '\0') + joined);
  OpenRequest full;
  // On Linux this device fails writes with "no space left", which tests the disk-full error
  // without filling a disk.
  full.path = "/dev/full";
  full.access = FileAccess::kWrite;
  std::unique_ptr<PlatformFile> f;
  ASSERT_EQ(fs.Open(full, &f), 0);
  EXPECT_EQ(f->WriteGathered(0, spans.data(), spans.size()), err::kDiskFull);

  FileAttributes a;
  ASSERT_TRUE(from->Attributes(&a));
  // 0604 gives the group less than others, a mode that a newly created file would hardly have by
  // itself, so reading it back shows that SetAttributes worked.
  a.mode = 0604;
  ASSERT_EQ(to->SetAttributes(a), 0);
  FileAttributes b;
  ASSERT_TRUE(to->Attributes(&b));
  EXPECT_EQ(b.mode, 0604u);
  EXPECT_EQ(b.owner, a.owner);

  EXPECT_TRUE(fs.KeyOf(dir.File("src")) == from->Key());
  EXPECT_FALSE(fs.KeyOf(dir.File("NONE")).Known());
}

// A name given in another case opens the file that is there, for every
// kind of access, and never creates a second file of the exact name.
TEST(PosixFileServicesTest, OpensThatMayCreateFindTheFileInAnotherCase) {
  const struct {
    FileAccess access;
    bool truncate;
    const char* left;  // what the file holds afterwards
  } cases[] = {{FileAccess::kRead, false, "abc"},
               {FileAccess::kReadWrite, false, "abc"},
               {FileAccess::kWrite, false, "abc"},
               {FileAccess::kReadWrite, true, ""}};
  for (const auto& c : cases) {
    // Access times two plus the truncate flag gives each case its own number in a failure message.
    SCOPED_TRACE(static_cast<int>(c.access) * 2 + c.truncate);
    TempDir dir;
    PosixFileServices fs;
    dir.Write("data.dat", "abc");
    OpenRequest r;
    r.path = dir.File("DATA.DAT");
    r.access = c.access;
    r.create = true;
    r.truncate = c.truncate;
    std::unique_ptr<PlatformFile> f;
    ASSERT_EQ(fs.Open(r, &f), 0);
    // The exact spelling must not exist afterwards: create has to settle for data.dat, and
    // truncate has to empty that file.
    EXPECT_FALSE(std::filesystem::exists(dir.File("DATA.DAT")));
    EXPECT_EQ(dir.Read("data.dat"), c.left);
    EXPECT_TRUE(f->Key() == fs.KeyOf(dir.File("data.dat")));
  }
}

// An open file keeps its own key when its name goes to another file (the
// check after a lock compares the two), and a link to nothing has none.
TEST(PosixFileServicesTest, AnOpenFileKeepsItsKeyWhenItsNameIsReplaced) {
  TempDir dir;
  PosixFileServices fs;
  dir.Write("PACK.NET", "old");
  dir.Write("NEW.TMP", "new");
  auto f = OpenRw(fs, dir.File("PACK.NET"));
  const FileKey before = fs.KeyOf(dir.File("pack.net"));
  ASSERT_TRUE(before.Known());
  EXPECT_TRUE(f->Key() == before);
  ASSERT_EQ(fs.Rename(dir.File("NEW.TMP"), dir.File("PACK.NET")), 0);
  // The open file still refers to the old content, so its key stays, while the name now leads to
  // the file that was NEW.TMP. A holder can tell from the difference that its file was replaced.
  EXPECT_TRUE(f->Key() == before);
  EXPECT_FALSE(fs.KeyOf(dir.File("PACK.NET")) == before);
  EXPECT_TRUE(fs.KeyOf(dir.File("PACK.NET")).Known());
  ASSERT_EQ(::symlink(dir.File("GONE").c_str(), dir.File("LINK").c_str()), 0);
  EXPECT_FALSE(fs.KeyOf(dir.File("LINK")).Known());
  EXPECT_FALSE(fs.KeyOf(dir.File("link")).Known());
}

TEST(PosixFileServicesTest, NoFollowRefusesALink) {
  TempDir dir;
  PosixFileServices fs;
  dir.Write("VICTIM", "precious");
  ASSERT_EQ(::symlink(dir.File("VICTIM").c_str(), dir.File("LINK").c_str()), 0);
  OpenRequest r;
  r.path = dir.File("LINK");
  r.access = FileAccess::kWrite;
  r.no_follow = true;
  std::unique_ptr<PlatformFile> f;
  // Here the link has a real target and create is not set, and the exact error is pinned: a
  // refused link reports a path error, not a missing file.
  EXPECT_EQ(fs.Open(r, &f), err::kPathNotFound);
}

}  // namespace
}  // namespace vx2
