/*
 * Runs the file replacement and guarded deletion code on real files in a temporary directory. A
 * replacement goes through a temporary file: create it, write to it through its handle, then
 * commit it over the target name. ReplaceFile does this in one call with a writer callback, while
 * FileReplacement exposes the steps so that a test can interfere between them. LockHolder plays
 * the other program, and the checks then read the directory for contents, mode and leftovers.
 */
#include "files/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/error_numbers.h"
#include "platform/posix_file_services.h"
#include "support/lock_holder.h"
#include "support/test_app.h"

namespace vx2 {
namespace {

using test::TempDir;

// The caller owns the handle returned; ReplaceFile merely borrows it through old.get().
std::unique_ptr<PlatformFile> OpenLocked(FileServices& fs,
                                         const std::string& path) {
  OpenRequest r;
  r.path = path;
  r.access = FileAccess::kReadWrite;
  std::unique_ptr<PlatformFile> f;
  EXPECT_EQ(fs.Open(r, &f), 0);
  EXPECT_EQ(f->Lock(true), 0);
  return f;
}

int Write(PlatformFile& f, const std::string& bytes) {
  return f.WriteAt(0, bytes.data(), bytes.size());
}

mode_t ModeOf(const std::string& path) {
  // Zeroed first, so a path that stat cannot read gives mode 0, which never equals the mode
  // expected.
  struct stat st = {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(FileReplacementTest, TheNewFileTakesTheOldOnesPlaceAndAttributes) {
  TempDir dir;
  PosixFileServices fs;
  dir.Write("PACK.NET", "old");
  // 0604 is neither 0644 nor 0600, which a file created with 0666 gets under the common umasks 022
  // and 077, so finding it afterwards shows that the mode was carried over.
  ASSERT_EQ(::chmod(dir.File("PACK.NET").c_str(), 0604), 0);
  auto old = OpenLocked(fs, dir.File("PACK.NET"));
  const int e =
      ReplaceFile(fs, dir.File("PACK.NET"), dir.File("PACK.TMP"), old.get(),
                  [](PlatformFile& f) { return Write(f, "new content"); });
  EXPECT_EQ(e, 0);
  EXPECT_EQ(dir.Read("PACK.NET"), "new content");
  EXPECT_EQ(ModeOf(dir.File("PACK.NET")), 0604u);
  EXPECT_FALSE(dir.Exists("PACK.TMP"));
  // What the caller holds is the old file, no longer under the name.
  EXPECT_FALSE(old->Key() == fs.KeyOf(dir.File("PACK.NET")));
}

TEST(FileReplacementTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  TempDir dir;
  PosixFileServices fs;
  dir.Write("BRIQ.INI", "old");
  const int e = ReplaceFile(fs, dir.File("BRIQ.INI"), dir.File("T.$$$"),
                            nullptr, [](PlatformFile& f) {
                              // Some bytes reach the temporary file before the error, so the
                              // cleanup has to remove a file that is not empty.
                              Write(f, "half");
                              return err::kDiskFull;
                            });
  // The callback's own error number comes back unchanged.
  EXPECT_EQ(e, err::kDiskFull);
  EXPECT_EQ(dir.Read("BRIQ.INI"), "old");
  EXPECT_FALSE(dir.Exists("T.$$$"));
}

// Another program deleted the temporary file and made one of its own under
// the name: that file neither becomes the target nor is deleted.
TEST(FileReplacementTest, AFileThatTookTheTemporaryNameIsLeftAlone) {
  TempDir dir;
  PosixFileServices fs;
  dir.Write("PACK.NET", "old");
  FileReplacement r(fs, dir.File("PACK.NET"), dir.File("PACK.TMP"));
  ASSERT_EQ(r.Create(), 0);
  ASSERT_EQ(Write(r.File(), "ours"), 0);
  dir.Write("THEIRS", "theirs");
  // The rename puts a different file under the temporary name, while r still holds the one it
  // created and wrote.
  ASSERT_EQ(fs.Rename(dir.File("THEIRS"), dir.File("PACK.TMP")), 0);
  EXPECT_NE(r.Commit(nullptr), 0);
  EXPECT_EQ(dir.Read("PACK.NET"), "old");
  EXPECT_EQ(dir.Read("PACK.TMP"), "theirs");
}

TEST(FileReplacementTest, ATemporaryFileInUseByAnotherProgramStops) {
  TempDir dir;
  PosixFileServices fs;
  dir.Write("PACK.TMP", "another instance is writing this");
  test::LockHolder other(dir.File("PACK.TMP"), true);
  ASSERT_TRUE(other.holding());
  FileReplacement r(fs, dir.File("PACK.NET"), dir.File("PACK.TMP"));
  EXPECT_EQ(r.Create(), err::kPermissionDenied);
  // The contents are intact, so the refusal came before anything was cut or overwritten.
  EXPECT_EQ(dir.Read("PACK.TMP"), "another instance is writing this");
}

TEST(DeleteUnlessHeldTest, DeletesLeftoversAndKeepsWhatIsHeld) {
  TempDir dir;
  PosixFileServices fs;
  dir.Write("left.vx2", "a leftover in another case");
  // The name is found without regard to case: LEFT.VX2 deletes left.vx2.
  EXPECT_EQ(DeleteUnlessHeld(fs, dir.File("LEFT.VX2")), 0);
  EXPECT_FALSE(dir.Exists("left.vx2"));
  // A file that does not exist counts as success.
  EXPECT_EQ(DeleteUnlessHeld(fs, dir.File("NONE.VX2")), 0);

  // A shared lock protects the file just as an exclusive one does. The holder lives for one round,
  // so the second round starts with its lock gone.
  for (bool exclusive : {true, false}) {
    dir.Write("HELD.VX2", "in use");
    test::LockHolder other(dir.File("HELD.VX2"), exclusive);
    ASSERT_TRUE(other.holding());
    EXPECT_EQ(DeleteUnlessHeld(fs, dir.File("HELD.VX2")),
              err::kPermissionDenied);
    EXPECT_TRUE(dir.Exists("HELD.VX2"));
  }

  // A planted link goes itself; what it points to stays.
  dir.Write("VICTIM", "precious");
  ASSERT_EQ(::symlink(dir.File("VICTIM").c_str(), dir.File("LINK.VX2").c_str()),
            0);
  EXPECT_EQ(DeleteUnlessHeld(fs, dir.File("LINK.VX2")), 0);
  EXPECT_FALSE(dir.Exists("LINK.VX2"));
  EXPECT_EQ(dir.Read("VICTIM"), "precious");
}

}  // namespace
}  // namespace vx2
