// The check's file services: whatever the program writes, creates,
// deletes or renames stays in the check; the disk sees only the calls on
// the paths a repair's replacement names.
#include "check/check_files.h"

#include <gtest/gtest.h>

#include "platform/error_numbers.h"
#include "platform/posix_file_services.h"
#include "support/lock_holder.h"
#include "support/test_app.h"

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

TEST_F(CheckFilesTest, OnlyTheNamedPathsReachTheDisk) {
  files.AllowDiskWrites({dir.File("_P1.NET.VX2CHK"), dir.File("P1.NET")});
  auto temp = Open("_P1.NET.VX2CHK", FileAccess::kReadWrite, true, true);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp->WriteAt(0, "new", 3), 0);
  temp.reset();
  auto other = Open("OTHER.TMP", FileAccess::kReadWrite, true, true);
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(dir.Exists("OTHER.TMP"));
  dir.Write("P2.NET", std::string("x"));
  EXPECT_EQ(files.Delete(dir.File("P2.NET")), 0);
  EXPECT_TRUE(dir.Exists("P2.NET"));
  EXPECT_EQ(files.Rename(dir.File("_P1.NET.VX2CHK"), dir.File("P1.NET")), 0);
  EXPECT_EQ(dir.Read("P1.NET"), "new");
  files.StopDiskWrites();
  dir.Write("_P1.NET.VX2CHK", std::string("x"));
  EXPECT_NE(files.Rename(dir.File("_P1.NET.VX2CHK"), dir.File("P1.NET")), 0);
  EXPECT_EQ(dir.Read("P1.NET"), "new");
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

}  // namespace
}  // namespace vx2::check
