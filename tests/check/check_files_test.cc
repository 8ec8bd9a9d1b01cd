// The check's file services: whatever the program writes, creates,
// deletes or renames stays in the check; the disk sees only the calls on
// the paths a repair's replacement names.
#include "check/check_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "check/check_platform.h"
#include "files/file_access.h"
#include "platform/error_numbers.h"
#include "platform/posix_file_services.h"
#include "support/lock_holder.h"
#include "support/test_app.h"
#include "ui/app.h"

namespace vx2::check {
namespace {

class CheckFilesTest : public ::testing::Test {
 protected:
  CheckFilesTest() { dir.Write("P1.NET", std::string("0123456789")); }
  std::unique_ptr<PlatformFile> Open(const std::string& name, FileAccess access,
                                     bool create = false,
                                     bool exclusive = false) {
    OpenRequest r;
    r.path = dir.File(name);
    r.access = access;
    r.create = create;
    r.exclusive = exclusive;
    std::unique_ptr<PlatformFile> f;
    last_error = files.Open(r, &f);
    return f;
  }
  std::string ReadAll(PlatformFile& f) {
    int64_t n = 0;
    EXPECT_EQ(f.Length(&n), 0);
    std::string out(static_cast<size_t>(n), '\0');
    size_t got = 0;
    EXPECT_EQ(f.ReadAt(0, out.data(), out.size(), &got), 0);
    out.resize(got);
    return out;
  }

  test::TempDir dir;
  PosixFileServices disk;
  CheckFiles files{disk};
  int last_error = 0;
};

TEST_F(CheckFilesTest, WritesLandInTheCopyNotOnTheDisk) {
  auto f = Open("P1.NET", FileAccess::kReadWrite);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->WriteAt(2, "ab", 2), 0);
  EXPECT_EQ(f->WriteAt(3, "XYZ", 3), 0);   // overlaps the first write
  EXPECT_EQ(f->WriteAt(12, "end", 3), 0);  // past the end: zeros between
  EXPECT_EQ(f->WriteAt(0, "!", 1), 0);
  EXPECT_EQ(ReadAll(*f), std::string("!1aXYZ6789\0\0end", 15));
  char part[4] = {};
  size_t got = 0;
  EXPECT_EQ(f->ReadAt(3, part, 3, &got), 0);
  EXPECT_EQ(std::string(part, got), "XYZ");
  auto* copy = dynamic_cast<CopiedFile*>(f.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->Changed());
  EXPECT_TRUE(copy->Written(2));
  EXPECT_TRUE(copy->Written(0));
  EXPECT_FALSE(copy->Written(1));
  EXPECT_FALSE(copy->Written(6));
  int64_t original = 0;
  EXPECT_EQ(copy->OriginalLength(&original), 0);
  EXPECT_EQ(original, 10);
  EXPECT_EQ(dir.Read("P1.NET"), "0123456789");
}

TEST_F(CheckFilesTest, CreatedFilesAndDeletionsStayInTheCheck) {
  auto index = Open("P1.VX2", FileAccess::kReadWrite, true, true);
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->WriteAt(0, "rec", 3), 0);
  EXPECT_FALSE(dir.Exists("P1.VX2"));
  EXPECT_EQ(files.Resolve(dir.File("p1.vx2")), dir.File("p1.vx2"));
  // A second exclusive creation of the name fails as on the disk.
  EXPECT_EQ(Open("P1.VX2", FileAccess::kReadWrite, true, true), nullptr);
  EXPECT_EQ(last_error, err::kFileExists);

  // Deleting a file of the disk hides it from the check only.
  EXPECT_EQ(files.Delete(dir.File("P1.NET")), 0);
  EXPECT_EQ(files.Resolve(dir.File("P1.NET")), "");
  EXPECT_TRUE(files.List(dir.path(), "P*.*") ==
              std::vector<std::string>{"P1.VX2"});
  EXPECT_EQ(Open("P1.NET", FileAccess::kRead), nullptr);
  EXPECT_EQ(last_error, err::kFileNotFound);
  EXPECT_EQ(dir.Read("P1.NET"), "0123456789");
  // ... and a creation under its name is made in memory.
  auto again = Open("P1.NET", FileAccess::kReadWrite, true, true);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(ReadAll(*again), "");
  EXPECT_EQ(dir.Read("P1.NET"), "0123456789");

  // A file of the disk is never renamed, nor its directory synced.
  dir.Write("P2.NET", std::string("x"));
  EXPECT_NE(files.Rename(dir.File("P2.NET"), dir.File("P3.NET")), 0);
  EXPECT_TRUE(dir.Exists("P2.NET"));
  EXPECT_FALSE(dir.Exists("P3.NET"));
  files.Forget();
  EXPECT_EQ(files.Resolve(dir.File("P1.NET")), dir.File("P1.NET"));
}

// The item index is emptied and written again: a file made in memory that
// is cut and grows holds zeros where it held bytes before the cut.
TEST_F(CheckFilesTest, AFileMadeInMemoryReadsZerosBeyondACut) {
  auto index = Open("P1.VX2", FileAccess::kReadWrite, true, true);
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->Truncate(0), 0);  // as empty as it was
  EXPECT_EQ(index->WriteAt(0, "abcdef", 6), 0);
  EXPECT_EQ(index->Truncate(2), 0);
  EXPECT_EQ(ReadAll(*index), "ab");
  EXPECT_EQ(index->WriteAt(5, "x", 1), 0);
  EXPECT_EQ(ReadAll(*index), std::string("ab\0\0\0x", 6));
}

TEST_F(CheckFilesTest, NothingOfACheckReachesTheDisk) {
  auto other = Open("OTHER.TMP", FileAccess::kReadWrite, true, true);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->WriteAt(0, "new", 3), 0);
  EXPECT_FALSE(dir.Exists("OTHER.TMP"));
  dir.Write("P2.NET", std::string("x"));
  EXPECT_EQ(files.Delete(dir.File("P2.NET")), 0);
  EXPECT_TRUE(dir.Exists("P2.NET"));
  EXPECT_EQ(files.Rename(dir.File("OTHER.TMP"), dir.File("P2.NET")), 0);
  EXPECT_EQ(dir.Read("P2.NET"), "x");
  dir.Write("P3.NET", std::string("y"));
  EXPECT_NE(files.Rename(dir.File("P3.NET"), dir.File("P2.NET")), 0);
}

// The changes a check keeps as the disk's own (a rewrite completed in the
// check) are what every later opening reads as the disk's bytes; the
// changes made after them are the copy's own, and the disk stays.
TEST_F(CheckFilesTest, KeptChangesReadAsTheDisksOwn) {
  dir.Write("P2.NET", std::string("abcdefgh"));
  {
    auto first = Open("P2.NET", FileAccess::kReadWrite);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->WriteAt(2, "XY", 2), 0);
    ASSERT_EQ(first->Truncate(6), 0);
    files.KeepAsDisk(dir.File("p2.net"), dynamic_cast<CopiedFile&>(*first));
  }
  auto again = Open("P2.NET", FileAccess::kReadWrite);
  auto& copy = dynamic_cast<CopiedFile&>(*again);
  EXPECT_EQ(ReadAll(copy), "abXYef");
  EXPECT_FALSE(copy.Changed());
  int64_t length = 0;
  ASSERT_EQ(copy.OriginalLength(&length), 0);
  EXPECT_EQ(length, 6);
  ASSERT_EQ(copy.WriteAt(4, "Z", 1), 0);
  EXPECT_EQ(copy.FirstChange(), 4);
  EXPECT_FALSE(copy.Written(5));
  EXPECT_TRUE(copy.Written(4));
  EXPECT_EQ(ReadAll(copy), "abXYZf");
  char original[6] = {};
  size_t got = 0;
  ASSERT_EQ(copy.ReadOriginal(0, original, 6, &got), 0);
  EXPECT_EQ(std::string(original, got), "abXYef");
  EXPECT_EQ(dir.Read("P2.NET"), "abcdefgh");
  files.Forget();
  auto forgotten = Open("P2.NET", FileAccess::kRead);
  EXPECT_EQ(ReadAll(*forgotten), "abcdefgh");
}

// Where a copy first differs from the file below: its first write, a cut
// or a growth.
TEST(PatchesTest, FirstChangeIsTheFirstByteThatDiffers) {
  Patches p;
  EXPECT_EQ(p.First(10), 10);
  p.Write(7, reinterpret_cast<const uint8_t*>("ab"), 2);
  EXPECT_EQ(p.First(10), 7);
  p.Truncate(5);
  EXPECT_EQ(p.First(10), 5);
  Patches grown;
  grown.Truncate(12);
  EXPECT_EQ(grown.First(10), 10);
  Patches same;
  same.Truncate(10);
  EXPECT_EQ(same.First(10), 10);
  Patches emptied;
  emptied.Truncate(0);
  emptied.Write(5, reinterpret_cast<const uint8_t*>("x"), 1);
  emptied.Truncate(6);
  EXPECT_EQ(emptied.First(10), 0);
}

TEST_F(CheckFilesTest, ALockForWritingIsSharedUnlessExclusiveLocksAreAsked) {
  auto shared = Open("P1.NET", FileAccess::kReadWrite);
  ASSERT_NE(shared, nullptr);
  ASSERT_EQ(shared->Lock(true), 0);
  EXPECT_TRUE(test::OtherProcessCanLock(dir.File("P1.NET"), false));
  EXPECT_FALSE(dynamic_cast<CopiedFile&>(*shared).HoldsExclusiveLock());
  shared.reset();

  files.SetExclusiveLocks(true);
  auto exclusive = Open("P1.NET", FileAccess::kReadWrite);
  ASSERT_NE(exclusive, nullptr);
  ASSERT_EQ(exclusive->Lock(true), 0);
  EXPECT_FALSE(test::OtherProcessCanLock(dir.File("P1.NET"), false));
  EXPECT_TRUE(dynamic_cast<CopiedFile&>(*exclusive).HoldsExclusiveLock());
  EXPECT_EQ(exclusive->WriteAt(0, "zz", 2), 0);
  exclusive.reset();
  EXPECT_EQ(dir.Read("P1.NET"), "0123456789");
}

TEST_F(CheckFilesTest, ALockThatAnotherProgramHoldsIsRecorded) {
  test::LockHolder holder(dir.File("P1.NET"), true);
  ASSERT_TRUE(holder.holding());
  auto f = Open("P1.NET", FileAccess::kRead);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Lock(false), err::kPermissionDenied);
  EXPECT_TRUE(files.LockRefused(dir.File("P1.NET")));
  EXPECT_FALSE(files.LockRefused(dir.File("P2.NET")));
}

// The viewer checks after each lock that the name still names the file it
// locked: every name of a check gives the key of the file Open gives.
TEST_F(CheckFilesTest, ANameGivesTheKeyOfTheFileItOpens) {
  auto disk_file = Open("p1.net", FileAccess::kRead);
  ASSERT_NE(disk_file, nullptr);
  EXPECT_TRUE(disk_file->Key().Known());
  EXPECT_EQ(files.KeyOf(dir.File("p1.net")), disk_file->Key());
  EXPECT_EQ(files.KeyOf(dir.File("P1.NET")), disk.KeyOf(dir.File("P1.NET")));
  EXPECT_FALSE(files.KeyOf(dir.File("NONE.NET")).Known());

  // Files made in memory have keys of their own, which a rename takes
  // along.
  auto index = Open("P1.VX2", FileAccess::kReadWrite, true, true);
  auto other = Open("P3.VX2", FileAccess::kReadWrite, true, true);
  ASSERT_NE(index, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(index->Key().Known());
  EXPECT_EQ(files.KeyOf(dir.File("p1.vx2")), index->Key());
  EXPECT_NE(index->Key(), other->Key());
  EXPECT_NE(index->Key(), disk_file->Key());
  ASSERT_EQ(files.Rename(dir.File("P1.VX2"), dir.File("P9.VX2")), 0);
  EXPECT_EQ(files.KeyOf(dir.File("P9.VX2")), index->Key());
  EXPECT_FALSE(files.KeyOf(dir.File("P1.VX2")).Known());

  // A deleted file of the disk is no file for the check; made anew, it is
  // a file in memory.
  dir.Write("P2.NET", std::string("x"));
  const FileKey on_disk = disk.KeyOf(dir.File("P2.NET"));
  ASSERT_EQ(files.Delete(dir.File("P2.NET")), 0);
  EXPECT_FALSE(files.KeyOf(dir.File("P2.NET")).Known());
  auto again = Open("P2.NET", FileAccess::kReadWrite, true, true);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(files.KeyOf(dir.File("P2.NET")), again->Key());
  EXPECT_NE(again->Key(), on_disk);
}

// The viewer's FOpen, with locks, on every kind of file a check has: none
// seems moved to another file, so none is tried again and given up.
TEST(CheckFilesFOpenTest, OpensEveryKindOfFileAtTheFirstTry) {
  test::TempDir dir;
  dir.Write("CONFIG.DAT", std::string("config"));
  dir.Write("P1.VX2", std::string("an old index"));
  test::TestClock clock;
  CheckPlatform p(&clock);
  BbsSetup setup;
  setup.host.sharing = true;
  setup.set.max_retry = 1;
  std::unique_ptr<App> app = NewApp(p, setup);
  const std::string config = dir.File("CONFIG.DAT");
  const std::string index = dir.File("P1.VX2");
  const int16_t read = FOpen(*app, "B", config, 0, true);
  EXPECT_NE(read, 0);
  // The old index is deleted (hidden) and made anew in memory.
  const int16_t made = FCreate(*app, "B", index);
  ASSERT_NE(made, 0);
  ASSERT_EQ(FFile(*app, made)->Put(1, "abc", 3), 0);
  // Opened again under a second number, it sees what the first one still
  // buffers.
  const int16_t second = FOpen(*app, "B", index, 0, true);
  ASSERT_NE(second, 0);
  char got[3] = {};
  ASSERT_EQ(FFile(*app, second)->Get(1, got, 3), 0);
  EXPECT_EQ(std::string(got, 3), "abc");
  EXPECT_EQ(p.console.LastError(), "");
  for (int16_t fn : {read, made, second}) FClose(*app, fn);
  EXPECT_EQ(dir.Read("P1.VX2"), "an old index");
}

// What a copy is asked to change beyond its bytes (permission bits, a
// copy inside the kernel, gathered writes) stays in the check too.
TEST_F(CheckFilesTest, ACopyKeepsItsAttributesAndCopiesToItself) {
  const std::string path = dir.File("P1.NET");
  ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
  files.SetExclusiveLocks(true);
  auto f = Open("P1.NET", FileAccess::kReadWrite);
  ASSERT_NE(f, nullptr);
  FileAttributes a;
  ASSERT_TRUE(f->Attributes(&a));
  EXPECT_EQ(a.mode, 0660u);
  a.mode = 0600;
  EXPECT_EQ(f->SetAttributes(a), 0);
  FileAttributes now;
  ASSERT_TRUE(f->Attributes(&now));
  EXPECT_EQ(now.mode, 0600u);

  const ByteSpan pieces[] = {{"ab", 2}, {"cd", 2}};
  EXPECT_EQ(f->WriteGathered(1, pieces, 2), 0);
  dir.Write("SOURCE", std::string("XYZ"));
  OpenRequest r;
  r.path = dir.File("SOURCE");
  std::unique_ptr<PlatformFile> source;
  ASSERT_EQ(disk.Open(r, &source), 0);
  int64_t copied = -1;
  EXPECT_EQ(f->CopyFrom(*source, 0, 6, 3, &copied), 0);
  EXPECT_EQ(copied, 0);  // the caller reads and writes it instead
  EXPECT_EQ(ReadAll(*f), "0abcd56789");

  // Closing the copy lets its lock go.
  ASSERT_EQ(f->Lock(true), 0);
  EXPECT_FALSE(test::OtherProcessCanLock(path, false));
  f.reset();
  EXPECT_TRUE(test::OtherProcessCanLock(path, true));
  struct stat st = {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0660u);
  EXPECT_EQ(dir.Read("P1.NET"), "0123456789");
}

// A file the viewer writes without following a link planted at its name
// (the error log) is refused as the disk refuses it.
TEST_F(CheckFilesTest, ALinkAtTheNameIsRefusedWhereTheDiskRefusesIt) {
  std::filesystem::create_symlink(dir.File("P1.NET"), dir.File("ERRLOG.VX2"));
  OpenRequest r;
  r.path = dir.File("ERRLOG.VX2");
  r.access = FileAccess::kWrite;
  r.create = true;
  r.no_follow = true;
  std::unique_ptr<PlatformFile> f;
  const int refused = disk.Open(r, &f);
  EXPECT_NE(refused, 0);
  EXPECT_EQ(files.Open(r, &f), refused);
  r.no_follow = false;
  ASSERT_EQ(files.Open(r, &f), 0);
  EXPECT_EQ(ReadAll(*f), "0123456789");
}

}  // namespace
}  // namespace vx2::check
