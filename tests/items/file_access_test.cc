/*
 * Checks the numbered file table: FOpen turns a mode code and a path into a small positive number,
 * FFile gives the open file behind it, and FClose frees the number for reuse. Zero stands for a
 * failed open and can be passed on to FClose or IsOpen. The last test follows bytes through Put
 * and Get to the disk.
 */
#include "items/file_access.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/error_numbers.h"
#include "support/test_app.h"

namespace vx2 {
namespace {

using test::TestApp;

TEST(FOpenTest, ModesOpenAndRecordLengthZeroMeans8192) {
  struct Case {
    std::string mode;
    int record_length;
    int want_length;
  };
  const std::vector<Case> cases = {
      {"A", 0, 8192}, {"B", 0, 8192}, {"I", 0, 8192}, {"O", 0, 8192},
      {"R", 0, 8192}, {"R", 19, 19},  {"b", 24, 24},  {"i", 0, 8192},
  };
  for (const Case& c : cases) {
    // A new app for each case starts with an empty table, so the number is 1 every time.
    TestApp t;
    t.dir.Write("DATA.BIN", "abc");
    const int16_t fn =
        FOpen(t.app, c.mode, t.dir.File("DATA.BIN"), c.record_length, false);
    ASSERT_EQ(fn, 1) << c.mode;
    EXPECT_TRUE(IsOpen(t.app, fn));
    EXPECT_EQ(FFile(t.app, fn)->RecordLength(), c.want_length) << c.mode;
    // The mode is reported in upper case: opening with "b" gives 'B'.
    EXPECT_EQ(FFile(t.app, fn)->Mode(),
              static_cast<char>(std::toupper(c.mode[0])));
    FClose(t.app, fn);
    EXPECT_FALSE(IsOpen(t.app, fn));
  }
}

TEST(FOpenTest, UnknownModeCodesGiveZero) {
  // "r2" and "BB" begin with valid letters, so the whole code has to match, not just its first
  // character.
  for (const std::string mode : {"X", "", "BB", "r2"}) {
    TestApp t;
    t.dir.Write("DATA.BIN", "abc");
    EXPECT_EQ(FOpen(t.app, mode, t.dir.File("DATA.BIN"), 0, false), 0) << mode;
    EXPECT_EQ(t.console.out, "");
  }
}

TEST(FOpenTest, MissingFileWithMustExistOrForInputIsSilent) {
  TestApp t;
  EXPECT_EQ(FOpen(t.app, "B", t.dir.File("NONE.DAT"), 0, true), 0);
  // Input mode needs an existing file even though must-exist is false here; mode B needs the flag
  // to refuse.
  EXPECT_EQ(FOpen(t.app, "I", t.dir.File("NONE.DAT"), 0, false), 0);
  EXPECT_FALSE(t.dir.Exists("NONE.DAT"));
  EXPECT_EQ(t.console.out, "");
  EXPECT_TRUE(t.speaker.tones.empty());
}

TEST(FOpenTest, TakesTheLowestFreeNumber) {
  TestApp t;
  const std::string f = t.dir.File("X.DAT");
  EXPECT_EQ(FOpen(t.app, "B", f), 1);
  EXPECT_EQ(FOpen(t.app, "B", t.dir.File("Y.DAT")), 2);
  EXPECT_EQ(FOpen(t.app, "B", t.dir.File("Z.DAT")), 3);
  FClose(t.app, 2);
  // Numbers 1 and 3 are still open, so the gap at 2 is filled before 4 is used.
  EXPECT_EQ(FOpen(t.app, "B", t.dir.File("W.DAT")), 2);
}

TEST(FCloseTest, ZeroTwiceAndUnknownNumbersDoNothing) {
  TestApp t;
  FClose(t.app, 0);
  FClose(t.app, 7);
  FClose(t.app, -3);
  FClose(t.app, 999);
  const int16_t fn = FOpen(t.app, "O", t.dir.File("OUT.TXT"));
  ASSERT_NE(fn, 0);
  FClose(t.app, fn);
  FClose(t.app, fn);
  EXPECT_FALSE(IsOpen(t.app, fn));
  EXPECT_FALSE(IsOpen(t.app, 0));
}

TEST(OpenFileTest, BufferedWritesAreReadBackAndOnDiskAfterClose) {
  TestApp t;
  const int16_t fn = FOpen(t.app, "B", t.dir.File("P.DAT"), 0, false);
  ASSERT_NE(fn, 0);
  OpenFile& f = *FFile(t.app, fn);
  ASSERT_EQ(f.Put(1, "hello", 5), 0);
  // Positions count from 1: "p!" lands on bytes 4 and 5, turning "hello" into "help!" without
  // making it longer.
  ASSERT_EQ(f.Put(4, "p!", 2), 0);
  char got[8] = {};
  size_t n = 0;
  // Asking for 7 bytes where 5 exist is no error; n tells how many were read, and the rest of the
  // buffer is zero.
  ASSERT_EQ(f.Get(1, got, 7, &n), 0);
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(std::string(got, 7), std::string("help!\0\0", 7));
  int64_t length = 0;
  ASSERT_EQ(f.Length(&length), 0);
  EXPECT_EQ(length, 5);
  FClose(t.app, fn);
  EXPECT_EQ(t.dir.Read("P.DAT"), "help!");
}

}  // namespace
}  // namespace vx2
