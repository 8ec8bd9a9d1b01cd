#include "files/file_access.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/error_numbers.h"
#include "support/lock_holder.h"
#include "support/test_app.h"
#include "ui/exit.h"

namespace vx2 {
namespace {

using test::LockHolder;
using test::OtherProcessCanLock;
using test::TestApp;

constexpr const char* kBadPath =
    "Error: Unable to open file!  [Bad path/filename?]";

// Seconds the test clock moved while `run` ran.
template <typename F>
double TestSeconds(TestApp& t, F run) {
  const int64_t before = t.clock.Peek();
  run();
  return static_cast<double>(t.clock.Peek() - before) / 1000.0;
}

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
    TestApp t;
    t.dir.Write("DATA.BIN", "abc");
    const int16_t fn =
        FOpen(t.app, c.mode, t.dir.File("DATA.BIN"), c.record_length, false);
    ASSERT_EQ(fn, 1) << c.mode;
    EXPECT_TRUE(IsOpen(t.app, fn));
    EXPECT_EQ(FFile(t.app, fn)->RecordLength(), c.want_length) << c.mode;
    EXPECT_EQ(FFile(t.app, fn)->Mode(),
              static_cast<char>(std::toupper(c.mode[0])));
    FClose(t.app, fn);
    EXPECT_FALSE(IsOpen(t.app, fn));
  }
}

TEST(FOpenTest, UnknownModeCodesGiveZero) {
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
  ASSERT_EQ(f.Put(4, "p!", 2), 0);
  char got[8] = {};
  size_t n = 0;
  ASSERT_EQ(f.Get(1, got, 7, &n), 0);
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(std::string(got, 7), std::string("help!\0\0", 7));
  int64_t length = 0;
  ASSERT_EQ(f.Length(&length), 0);
  EXPECT_EQ(length, 5);
  FClose(t.app, fn);
  EXPECT_EQ(t.dir.Read("P.DAT"), "help!");
}

TEST(FOpenTest, OutputTruncatesAppendAppendsAndMissingFilesAreCreated) {
  struct Case {
    const char* mode;
    bool exists;
    bool must_exist;
    const char* text;
    bool opens;
    const char* after;  // the file after FClose; nullptr: not there
  };
  const std::vector<Case> cases = {
      {"O", true, false, "new", true, "new"},
      {"O", false, false, "new", true, "new"},
      {"A", true, false, "+more", true, "old text+more"},
      {"A", false, false, "first", true, "first"},
      {"B", false, false, "", true, ""},
      {"R", false, false, "", true, ""},
      {"B", false, true, "", false, nullptr},
      {"R", false, true, "", false, nullptr},
      {"B", true, false, "", true, "old text"},
      {"I", true, false, "", true, "old text"},
  };
  for (const Case& c : cases) {
    TestApp t;
    if (c.exists) t.dir.Write("F.TXT", "old text");
    const int16_t fn =
        FOpen(t.app, c.mode, t.dir.File("F.TXT"), 0, c.must_exist);
    EXPECT_EQ(fn != 0, c.opens) << c.mode << " exists=" << c.exists;
    if (fn != 0 && *c.text != '\0') {
      EXPECT_EQ(FFile(t.app, fn)->Print(c.text), 0);
    }
    FClose(t.app, fn);
    if (c.after == nullptr) {
      EXPECT_FALSE(t.dir.Exists("F.TXT")) << c.mode;
    } else {
      EXPECT_EQ(t.dir.Read("F.TXT"), c.after) << c.mode;
    }
  }
}

TEST(FOpenTest, FindsAnExistingFileWithoutRegardToCase) {
  TestApp t;
  t.dir.Write("bbsdata.net", "abc");
  const int16_t fn = FOpen(t.app, "I", t.dir.File("BBSDATA.NET"), 0, true);
  ASSERT_NE(fn, 0);
  std::string line;
  EXPECT_EQ(FFile(t.app, fn)->LineInput(&line, 1024), 0);
  EXPECT_EQ(line, "abc");
}

TEST(FOpenTest, BadPathIsReportedAtOnceWithoutRetries) {
  TestApp t;
  t.dir.Write("FILE.TXT", "x");
  t.dir.Write("SUB/x", "x");
  struct Case {
    std::string name;
    const char* mode;
    std::string line1;
  };
  const std::vector<Case> cases = {
      {t.dir.File("NODIR/X.DAT"), "b", "Opening [B1] X.DAT"},
      {t.dir.File("FILE.TXT/X.DAT"), "R", "Opening [R1] X.DAT"},
      {t.dir.File("SUB"), "I", "Opening [I1] SUB"},
      {t.dir.File("NODIR") + "/C:\\BBS\\NODES.NET", "o",
       "Opening [O1] NODES.NET"},
      {"", "B", "Opening [B1] "},
  };
  for (const Case& c : cases) {
    TestApp t2;
    t2.app.set.max_retry = 5;
    int16_t fn = -1;
    const double secs =
        TestSeconds(t2, [&] { fn = FOpen(t2.app, c.mode, c.name, 0, false); });
    EXPECT_EQ(fn, 0);
    EXPECT_EQ(t2.console.Lines(),
              (std::vector<std::string>{"", c.line1, "", kBadPath, ""}))
        << c.name;
    EXPECT_EQ(t2.files.opens(), 1) << c.name;
    ASSERT_EQ(t2.speaker.tones.size(), 1u);
    EXPECT_EQ(t2.speaker.tones[0].hz, 125);
    EXPECT_NEAR(secs, 1.0, 0.2);  // the console pause
  }
}

TEST(FOpenTest, BadPathOnTheScreenUsesTheMessageLinesWithoutAPause) {
  TestApp t;
  t.FullScreen();
  int16_t fn = -1;
  const double secs = TestSeconds(
      t, [&] { fn = FOpen(t.app, "B", t.dir.File("NODIR/X.DAT"), 0, false); });
  EXPECT_EQ(fn, 0);
  EXPECT_EQ(t.Text(21, 6, 18), "Opening [B1] X.DAT");
  EXPECT_EQ(t.Text(22, 6, 49), kBadPath);
  EXPECT_EQ(t.console.out, "");
  EXPECT_LT(secs, 0.5);
}

TEST(FOpenTest, FileLockedByAnotherProcessIsTriedOncePerSecondThenTimesOut) {
  TestApp t;
  t.app.host.sharing = true;
  t.app.set.max_retry = 3;
  t.dir.Write("PACK.NET", "data");
  LockHolder other(t.dir.File("PACK.NET"), true);
  ASSERT_TRUE(other.holding());
  int16_t fn = -1;
  const auto real_start = std::chrono::steady_clock::now();
  const double secs = TestSeconds(
      t, [&] { fn = FOpen(t.app, "B", t.dir.File("PACK.NET"), 0, true); });
  const auto real = std::chrono::steady_clock::now() - real_start;
  EXPECT_EQ(fn, 0);
  EXPECT_EQ(t.console.out,
            "Opening PACK.NET, Tries = 1\r"
            "Opening PACK.NET, Tries = 2\r"
            "Opening PACK.NET, Tries = 3\r"
            "\n"
            "Error: TIMEOUT - Unable to open PACK.NET!\n"
            "\n");
  EXPECT_EQ(t.files.opens(), 3);
  // Two pauses between three attempts, then the pause after the report.
  EXPECT_NEAR(secs, 3.0, 0.2);
  EXPECT_LT(std::chrono::duration<double>(real).count(), 1.0);
  EXPECT_FALSE(IsOpen(t.app, 1));
  EXPECT_EQ(t.dir.Read("PACK.NET"), "data");
}

TEST(FOpenTest, HeldFileOnTheScreenShowsTheTriesAndWaitsForAKey) {
  TestApp t;
  t.FullScreen();
  t.app.host.sharing = true;
  t.app.set.max_retry = 2;
  t.dir.Write("NODES.NET", "data");
  LockHolder other(t.dir.File("NODES.NET"), false);
  ASSERT_TRUE(other.holding());
  // A key during the retry pause does not end it; the time-out waits 15 s.
  t.keys.Type("k");
  int16_t fn = -1;
  const double secs = TestSeconds(
      t, [&] { fn = FOpen(t.app, "R", t.dir.File("NODES.NET"), 0, false); });
  EXPECT_EQ(fn, 0);
  EXPECT_EQ(t.keys.Pending(), 0u);
  EXPECT_NEAR(secs, 16.0, 0.3);
  EXPECT_EQ(t.Text(21, 6, 42), "Error: TIMEOUT - Unable to open NODES.NET!");
  EXPECT_EQ(t.Text(22, 6, 16), "Press any key...");
  EXPECT_EQ(t.console.out, "");
}

TEST(FOpenTest, HeldFileThatComesFreeOpensAndLeavesTheTriesShown) {
  TestApp t;
  t.FullScreen();
  t.dir.Write("NODES.NET", "data");
  t.files.FailOpen("nodes.net", err::kPermissionDenied, 2);
  int16_t fn = -1;
  const double secs = TestSeconds(
      t, [&] { fn = FOpen(t.app, "I", t.dir.File("NODES.NET"), 0, true); });
  EXPECT_EQ(fn, 1);
  EXPECT_NEAR(secs, 2.0, 0.2);
  EXPECT_EQ(t.Text(21, 6, 30), "Opening NODES.NET, Tries = 2  ");
  EXPECT_EQ(t.Text(22, 6, 29), "File Handle: 1 | ErrLevel: 70");
}

TEST(FOpenTest, SharedLocksLetOtherReadersInButNoWriter) {
  TestApp t;
  t.app.host.sharing = true;
  t.dir.Write("NODES.NET", "data");
  {
    LockHolder reader(t.dir.File("NODES.NET"), false);
    ASSERT_TRUE(reader.holding());
    const int16_t fn = FOpen(t.app, "I", t.dir.File("NODES.NET"), 0, true);
    EXPECT_EQ(fn, 1);
    EXPECT_TRUE(OtherProcessCanLock(t.dir.File("NODES.NET"), false));
    EXPECT_FALSE(OtherProcessCanLock(t.dir.File("NODES.NET"), true));
    FClose(t.app, fn);
  }
  EXPECT_TRUE(OtherProcessCanLock(t.dir.File("NODES.NET"), true));
  EXPECT_EQ(t.console.out, "");
}

TEST(FOpenTest, WithoutSharingNothingIsLocked) {
  TestApp t;
  t.app.host.sharing = false;
  t.dir.Write("PACK.NET", "data");
  const int16_t fn = FOpen(t.app, "B", t.dir.File("PACK.NET"), 0, true);
  ASSERT_NE(fn, 0);
  EXPECT_TRUE(OtherProcessCanLock(t.dir.File("PACK.NET"), true));
}

TEST(FOpenTest, WholeFileLockOutlivesAnotherDescriptorOfTheSameFile) {
  TestApp t;
  t.app.host.sharing = true;
  t.dir.Write("PACK.NET", std::string(1234, 'p'));
  const int16_t fn = FOpen(t.app, "B", t.dir.File("PACK.NET"), 0, true);
  ASSERT_NE(fn, 0);
  EXPECT_FALSE(OtherProcessCanLock(t.dir.File("PACK.NET"), false));
  // FSize opens the held file once more: at once, without retries.
  int32_t size = 0;
  const double secs =
      TestSeconds(t, [&] { size = FSize(t.app, t.dir.File("pack.net")); });
  EXPECT_EQ(size, 1234);
  EXPECT_LT(secs, 0.5);
  // Bytes still in the window of the open number count too.
  ASSERT_EQ(FFile(t.app, fn)->Put(2001, "x", 1), 0);
  EXPECT_EQ(FSize(t.app, t.dir.File("PACK.NET")), 2001);
  EXPECT_EQ(t.console.out, "");
  EXPECT_TRUE(IsOpen(t.app, fn));
  EXPECT_FALSE(OtherProcessCanLock(t.dir.File("PACK.NET"), false));
  FClose(t.app, fn);
  EXPECT_TRUE(OtherProcessCanLock(t.dir.File("PACK.NET"), true));
}

TEST(FOpenTest, SecondNumberOfAHeldFileTakesTheLockOverOnClose) {
  TestApp t;
  t.app.host.sharing = true;
  t.dir.Write("PACK.NET", "packet");
  const std::string path = t.dir.File("PACK.NET");
  const int16_t bytes = FOpen(t.app, "B", path, 0, true);
  const int16_t text = FOpen(t.app, "I", path, 0, true);
  ASSERT_EQ(bytes, 1);
  ASSERT_EQ(text, 2);
  EXPECT_EQ(t.console.out, "");
  FClose(t.app, bytes);
  // The text input still holds the file: others may read, not write.
  EXPECT_TRUE(OtherProcessCanLock(path, false));
  EXPECT_FALSE(OtherProcessCanLock(path, true));
  FClose(t.app, text);
  EXPECT_TRUE(OtherProcessCanLock(path, true));
}

TEST(FOpenTest, AReadOnlyFileOpensForBytesAndRefusesWrites) {
  TestApp t;
  t.app.host.sharing = true;
  t.dir.Write("VEXA2GUI.BIN", "resource");
  t.files.FailOpen("VEXA2GUI.BIN", err::kPermissionDenied, -1, true);
  int16_t fn = 0;
  const double secs = TestSeconds(
      t, [&] { fn = FOpen(t.app, "B", t.dir.File("VEXA2GUI.BIN"), 0, true); });
  ASSERT_NE(fn, 0);
  EXPECT_LT(secs, 0.5);
  EXPECT_EQ(t.console.out, "");
  OpenFile& f = *FFile(t.app, fn);
  char buf[8];
  ASSERT_EQ(f.Get(1, buf, 8), 0);
  EXPECT_EQ(std::string(buf, 8), "resource");
  EXPECT_EQ(f.Put(1, "X", 1), err::kPermissionDenied);
  // Held for reading: others may read it too, not write it.
  EXPECT_TRUE(OtherProcessCanLock(t.dir.File("VEXA2GUI.BIN"), false));
  EXPECT_FALSE(OtherProcessCanLock(t.dir.File("VEXA2GUI.BIN"), true));
  EXPECT_EQ(FSize(t.app, t.dir.File("VEXA2GUI.BIN")), 8);
  FClose(t.app, fn);
  EXPECT_EQ(t.dir.Read("VEXA2GUI.BIN"), "resource");
}

TEST(FOpenTest, OutputDoesNotTruncateAFileThatAnotherProcessHolds) {
  TestApp t;
  t.app.host.sharing = true;
  t.app.set.max_retry = 1;
  t.dir.Write("BRIQ.INI", "settings");
  LockHolder other(t.dir.File("BRIQ.INI"), false);
  ASSERT_TRUE(other.holding());
  EXPECT_EQ(FOpen(t.app, "O", t.dir.File("BRIQ.INI")), 0);
  EXPECT_EQ(t.dir.Read("BRIQ.INI"), "settings");
}

TEST(FOpenTest, OtherErrorsCountAgainstTheRetryLimit) {
  TestApp t;
  t.app.set.max_retry = 2;
  t.dir.Write("X.DAT", "x");
  // 58 belongs to the ignored class: the report returns and FOpen retries.
  t.files.FailOpen("X.DAT", err::kFileExists);
  EXPECT_EQ(FOpen(t.app, "B", t.dir.File("X.DAT")), 0);
  EXPECT_EQ(t.files.opens(), 2);
  EXPECT_EQ(t.console.Lines(),
            (std::vector<std::string>{
                "", "Error: TIMEOUT - Unable to open X.DAT!", ""}));
}

TEST(FOpenTest, OutOfMemoryGivesZeroAtOnce) {
  TestApp t;
  t.files.FailOpen("X.DAT", err::kOutOfMemory);
  EXPECT_EQ(FOpen(t.app, "B", t.dir.File("X.DAT")), 0);
  EXPECT_EQ(t.files.opens(), 1);
  EXPECT_EQ(t.console.out, "");
}

TEST(FOpenTest, LastingDeviceErrorEndsTheProgramThroughTheErrorReport) {
  TestApp t;
  t.files.FailOpen("X.DAT", err::kDeviceIo);
  EXPECT_THROW(FOpen(t.app, "B", t.dir.File("X.DAT")), ProgramExit);
  EXPECT_EQ(t.files.opens(), 1);
}

TEST(FCreateTest, DeletesTheOldFileAndCreatesANewOneExclusively) {
  TestApp t;
  t.dir.Write("pack.vx2", "old index");
  t.dir.Write("Pack.Vx2", "older index");
  const int16_t fn = FCreate(t.app, "R", t.dir.File("PACK.VX2"), 19);
  ASSERT_NE(fn, 0);
  FClose(t.app, fn);
  EXPECT_FALSE(t.dir.Exists("pack.vx2"));
  EXPECT_FALSE(t.dir.Exists("Pack.Vx2"));
  EXPECT_EQ(t.dir.Read("PACK.VX2"), "");
  EXPECT_EQ(FCreate(t.app, "I", t.dir.File("PACK.VX2")), 0);
}

TEST(FCreateTest, APlantedLinkIsRemovedNotFollowed) {
  TestApp t;
  t.dir.Write("VICTIM", "precious");
  ASSERT_EQ(::symlink(t.dir.File("VICTIM").c_str(),
                      t.dir.File("_VX2_TMP.001").c_str()),
            0);
  const int16_t fn = FCreate(t.app, "B", t.dir.File("_VX2_TMP.001"));
  ASSERT_NE(fn, 0);
  ASSERT_EQ(FFile(t.app, fn)->Put(1, "new", 3), 0);
  FClose(t.app, fn);
  EXPECT_EQ(t.dir.Read("VICTIM"), "precious");
  EXPECT_EQ(t.dir.Read("_VX2_TMP.001"), "new");
}

// Everywhere else a link at the name is the file it leads to: a sysop's
// own links (a packet or a settings file kept elsewhere) keep working.
TEST(FOpenTest, OrdinaryOpensFollowALink) {
  TestApp t;
  t.FullScreen();
  t.dir.Write("REAL.DAT", "data");
  ASSERT_EQ(
      ::symlink(t.dir.File("REAL.DAT").c_str(), t.dir.File("LINK.DAT").c_str()),
      0);
  const int16_t fn = FOpen(t.app, "B", t.dir.File("LINK.DAT"), 0, true);
  ASSERT_NE(fn, 0);
  char got[4] = {};
  EXPECT_EQ(FFile(t.app, fn)->Get(1, got, 4), 0);
  EXPECT_EQ(std::string(got, 4), "data");
  FClose(t.app, fn);
}

// A file the operator names: a link at the name is never followed, a new
// file never replaces one that exists, and neither waits for retries.
TEST(FOpenNoLinkTest, RefusesLinksAndExistingNamesAtOnce) {
  TestApp t;
  t.FullScreen();
  t.dir.Write("VICTIM", "precious");
  ASSERT_EQ(
      ::symlink(t.dir.File("VICTIM").c_str(), t.dir.File("LINK.TXT").c_str()),
      0);
  t.dir.Write("OLD.TXT", "old");
  const double seconds = TestSeconds(t, [&] {
    EXPECT_EQ(FOpenNoLink(t.app, "A", t.dir.File("LINK.TXT"), false), 0);
    EXPECT_EQ(FOpenNoLink(t.app, "O", t.dir.File("LINK.TXT"), true), 0);
    EXPECT_EQ(FOpenNoLink(t.app, "O", t.dir.File("old.txt"), true), 0);
    EXPECT_EQ(FOpenNoLink(t.app, "A", t.dir.File("NONE.TXT"), false), 0);
  });
  EXPECT_LT(seconds, 1.0);
  EXPECT_EQ(t.dir.Read("VICTIM"), "precious");
  EXPECT_EQ(t.dir.Read("OLD.TXT"), "old");
  EXPECT_FALSE(t.dir.Exists("NONE.TXT"));

  const int16_t old_fn = FOpenNoLink(t.app, "A", t.dir.File("old.txt"), false);
  ASSERT_NE(old_fn, 0);
  EXPECT_EQ(FFile(t.app, old_fn)->Print("er"), 0);
  FClose(t.app, old_fn);
  EXPECT_EQ(t.dir.Read("OLD.TXT"), "older");
  const int16_t new_fn = FOpenNoLink(t.app, "O", t.dir.File("NEW.TXT"), true);
  ASSERT_NE(new_fn, 0);
  FClose(t.app, new_fn);
  EXPECT_TRUE(t.dir.Exists("NEW.TXT"));
}

TEST(FCloseTest, IsOpenIsFalseAfterClose) {
  TestApp t;
  const int16_t a = FOpen(t.app, "B", t.dir.File("A.DAT"));
  const int16_t b = FOpen(t.app, "B", t.dir.File("B.DAT"));
  FClose(t.app, a);
  EXPECT_FALSE(IsOpen(t.app, a));
  EXPECT_TRUE(IsOpen(t.app, b));
  EXPECT_EQ(FFile(t.app, a), nullptr);
}

TEST(FCloseTest, DiskFullWhileFlushingReachesTheErrorReport) {
  TestApp t;
  t.files.DiskFullAfter(100);
  const int16_t fn = FOpen(t.app, "O", t.dir.File("OUT.TXT"));
  ASSERT_NE(fn, 0);
  ASSERT_EQ(FFile(t.app, fn)->Print(std::string(300, 'x')), 0);  // buffered
  EXPECT_THROW(FClose(t.app, fn), ProgramExit);
  EXPECT_FALSE(IsOpen(t.app, fn));
  EXPECT_EQ(t.dir.Read("OUT.TXT").size(), 100u);
}

TEST(FKillTest, DeletesWithoutRegardToCaseAndIgnoresMissingFiles) {
  TestApp t;
  t.dir.Write("pack.vx2", "x");
  FKill(t.app, t.dir.File("PACK.VX2"));
  EXPECT_FALSE(t.dir.Exists("pack.vx2"));
  FKill(t.app, t.dir.File("PACK.VX2"));
  FKill(t.app, t.dir.File("NODIR/PACK.VX2"));
  EXPECT_EQ(t.console.out, "");
}

TEST(FSizeTest, LengthOfAFileAndZeroWithoutOpeningForAMissingOne) {
  TestApp t;
  t.dir.Write("P1.NET", std::string(5000, 'x'));
  t.dir.Write("EMPTY", "");
  EXPECT_EQ(FSize(t.app, t.dir.File("p1.net")), 5000);
  EXPECT_EQ(FSize(t.app, t.dir.File("EMPTY")), 0);
  const int opens = t.files.opens();
  EXPECT_EQ(FSize(t.app, t.dir.File("NONE.NET")), 0);
  EXPECT_EQ(t.files.opens(), opens);
  EXPECT_FALSE(t.dir.Exists("NONE.NET"));
  EXPECT_FALSE(IsOpen(t.app, 1));
}

TEST(OpenFileTest, LineInputEndsLinesAtCrLfLfOrCr) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"\r\n\r\n", {"", ""}},
      {"x\r", {"x"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"abc\r\nde", {"abc", "de"}},
      {"", {}},
  };
  // Small buffers put the line ends (and the LF of a CR LF) at the edges
  // of the window.
  for (int buffer : {0, 1, 2, 3, 4}) {
    for (const Case& c : cases) {
      TestApp t;
      t.dir.Write("T.TXT", c.text);
      const int16_t fn = FOpen(t.app, "I", t.dir.File("T.TXT"), buffer, true);
      ASSERT_NE(fn, 0);
      OpenFile& f = *FFile(t.app, fn);
      std::vector<std::string> lines;
      std::string line;
      while (!f.AtEnd()) {
        ASSERT_EQ(f.LineInput(&line, 1024), 0);
        lines.push_back(line);
      }
      EXPECT_EQ(f.LineInput(&line, 1024), err::kInputPastEnd);
      EXPECT_EQ(lines, c.lines)
          << "buffer " << buffer << " text " << testing::PrintToString(c.text);
    }
  }
}

// A line longer than its format holds is cut, and the rest of it is passed
// over up to its line end, wherever the buffer window's edges fall.
TEST(OpenFileTest, LineInputCutsALongLineAndPassesOverItsRest) {
  const std::string text = "short\r\n" + std::string(50, 'x') +
                           "yyy\r\nnext\n" + std::string(30, 'z');
  for (int buffer : {0, 1, 3, 7, 64}) {
    SCOPED_TRACE(buffer);
    TestApp t;
    t.dir.Write("T.TXT", text);
    const int16_t fn = FOpen(t.app, "I", t.dir.File("T.TXT"), buffer, true);
    ASSERT_NE(fn, 0);
    OpenFile& f = *FFile(t.app, fn);
    std::vector<std::string> lines;
    std::string line;
    while (f.LineInput(&line, 10) == 0) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"short", std::string(10, 'x'),
                                               "next", std::string(10, 'z')}));
  }
}

// Only a regular file has lines: a name linked to a device that never
// ends reads as an empty file, at once.
TEST(OpenFileTest, LineInputReadsNothingButARegularFile) {
  TestApp t;
  std::filesystem::create_symlink("/dev/zero", t.dir.File("REGIONS.DAT"));
  const int16_t fn = FOpen(t.app, "I", t.dir.File("REGIONS.DAT"), 0, true);
  ASSERT_NE(fn, 0);
  std::string line = "old";
  EXPECT_EQ(FFile(t.app, fn)->LineInput(&line, 255), err::kInputPastEnd);
  EXPECT_EQ(line, "");
  FClose(t.app, fn);
}

TEST(OpenFileTest, ReadCharsSeekAndTellFollowTheInputPosition) {
  TestApp t;
  t.dir.Write("T.TXT", "line one\r\nrest");
  const int16_t fn = FOpen(t.app, "I", t.dir.File("T.TXT"), 4, true);
  OpenFile& f = *FFile(t.app, fn);
  std::string s;
  ASSERT_EQ(f.ReadChars(4, &s), 0);
  EXPECT_EQ(s, "line");
  EXPECT_EQ(f.Tell(), 5);
  ASSERT_EQ(f.LineInput(&s, 1024), 0);
  EXPECT_EQ(s, " one");
  EXPECT_EQ(f.Tell(), 11);
  ASSERT_EQ(f.ReadChars(10, &s), 0);
  EXPECT_EQ(s, "rest");
  EXPECT_TRUE(f.AtEnd());
  EXPECT_EQ(f.ReadChars(1, &s), err::kInputPastEnd);
  ASSERT_EQ(f.Seek(6), 0);
  EXPECT_FALSE(f.AtEnd());
  ASSERT_EQ(f.LineInput(&s, 1024), 0);
  EXPECT_EQ(s, "one");
  EXPECT_EQ(f.Seek(0), err::kBadRecordNumber);
  // A count far beyond the file gives what there is.
  ASSERT_EQ(f.Seek(1), 0);
  ASSERT_EQ(f.ReadChars(size_t{1} << 40, &s), 0);
  EXPECT_EQ(s, "line one\r\nrest");
  EXPECT_EQ(f.Put(1, "x", 1), err::kBadFileMode);
  EXPECT_EQ(f.Print("x"), err::kBadFileMode);
}

TEST(OpenFileTest, ReadPastTheEndFillsZerosAndReportsWhatWasRead) {
  TestApp t;
  t.dir.Write("P.DAT", "0123456789");
  for (int buffer : {0, 4, 16}) {
    const int16_t fn = FOpen(t.app, "B", t.dir.File("P.DAT"), buffer, true);
    OpenFile& f = *FFile(t.app, fn);
    char buf[24];
    size_t got = 99;
    ASSERT_EQ(f.Get(7, buf, sizeof buf, &got), 0);
    EXPECT_EQ(got, 4u) << buffer;
    EXPECT_EQ(std::string(buf, sizeof buf), "6789" + std::string(20, '\0'));
    ASSERT_EQ(f.Get(50, buf, 3, &got), 0);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(f.Get(0, buf, 3, &got), err::kBadRecordNumber);
    EXPECT_EQ(f.Get(INT64_MAX, buf, 3, &got), err::kBadRecordNumber);
    EXPECT_EQ(f.GetRecord(INT64_MAX / 2, buf, &got), err::kBadRecordNumber);
    FClose(t.app, fn);
  }
}

// The pre-scan reads a 24-byte header per item from the packet and writes
// a 19-byte index record per item: neither may cost a system call each.
TEST(OpenFileTest, SmallRecordsGoThroughTheWindowNotOneCallEach) {
  TestApp t;
  constexpr int kItems = 2000;
  std::string packet;
  for (int i = 0; i < kItems; ++i) {
    std::string header(24, static_cast<char>('A' + i % 26));
    packet += header;
  }
  t.dir.Write("PACK.NET", packet);
  const int16_t pf = FOpen(t.app, "B", t.dir.File("PACK.NET"), 0, true);
  const int16_t xf = FCreate(t.app, "R", t.dir.File("PACK.VX2"), 19);
  ASSERT_NE(pf, 0);
  ASSERT_NE(xf, 0);
  const int reads = t.files.reads(), writes = t.files.writes();
  for (int i = 0; i < kItems; ++i) {
    char header[24];
    size_t got = 0;
    ASSERT_EQ(FFile(t.app, pf)->Get(1 + 24 * i, header, 24, &got), 0);
    ASSERT_EQ(got, 24u);
    char record[19];
    std::memset(record, header[0], sizeof record);
    std::memcpy(record, &i, sizeof i);
    ASSERT_EQ(FFile(t.app, xf)->PutRecord(i + 1, record), 0);
  }
  // 48000 bytes in 8 KB windows, 38000 bytes in windows of 431 records.
  EXPECT_LE(t.files.reads() - reads, 12);
  EXPECT_LE(t.files.writes() - writes, 8);
  // Read back (backwards, so the window moves every time it can).
  for (int i = kItems - 1; i >= 0; --i) {
    char record[19];
    ASSERT_EQ(FFile(t.app, xf)->GetRecord(i + 1, record), 0);
    int n = -1;
    std::memcpy(&n, record, sizeof n);
    ASSERT_EQ(n, i);
    ASSERT_EQ(record[18], static_cast<char>('A' + i % 26));
  }
  FClose(t.app, xf);
  const std::string index = t.dir.Read("PACK.VX2");
  ASSERT_EQ(index.size(), 19u * kItems);
  EXPECT_EQ(index[19 * 1234 + 18], static_cast<char>('A' + 1234 % 26));
}

TEST(OpenFileTest, WritesMixedWithReadsAndLargeTransfersStayConsistent) {
  TestApp t;
  t.dir.Write("P.DAT", std::string(100, '.'));
  const int16_t fn = FOpen(t.app, "B", t.dir.File("P.DAT"), 16, true);
  OpenFile& f = *FFile(t.app, fn);
  ASSERT_EQ(f.Put(10, "abc", 3), 0);   // buffered in a window
  ASSERT_EQ(f.Put(15, "XYZW", 4), 0);  // across a window edge
  ASSERT_EQ(f.Put(40, std::string(30, 'L').data(), 30), 0);  // direct
  ASSERT_EQ(f.Put(120, "end", 3), 0);  // past the end: a gap of zeros
  char all[122];
  size_t got = 0;
  ASSERT_EQ(f.Get(1, all, sizeof all, &got), 0);  // direct read
  EXPECT_EQ(got, 122u);
  std::string want(100, '.');
  want.replace(9, 3, "abc");
  want.replace(14, 4, "XYZW");
  want.replace(39, 30, std::string(30, 'L'));
  want += std::string(19, '\0') + "end";
  EXPECT_EQ(std::string(all, sizeof all), want);
  int64_t length = 0;
  ASSERT_EQ(f.Length(&length), 0);
  EXPECT_EQ(length, 122);
  ASSERT_EQ(f.Truncate(12), 0);
  ASSERT_EQ(f.Get(9, all, 6, &got), 0);
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(std::string(all, 6), std::string(".abc\0\0", 6));
  FClose(t.app, fn);
  EXPECT_EQ(t.dir.Read("P.DAT"), ".........abc");
}

TEST(OpenFileTest, DiskFullAndReadErrorsSurfaceAsErrorNumbers) {
  TestApp t;
  t.files.DiskFullAfter(1000);
  const int16_t xf = FCreate(t.app, "R", t.dir.File("PACK.VX2"), 19);
  ASSERT_NE(xf, 0);
  char record[19] = {};
  int error = 0;
  int written = 0;
  while (written < 1000 &&
         (error = FFile(t.app, xf)->PutRecord(written + 1, record)) == 0) {
    ++written;
  }
  EXPECT_EQ(error, err::kDiskFull);
  EXPECT_EQ(FFile(t.app, xf)->Flush(), err::kDiskFull);
  t.files.Clear();
  EXPECT_EQ(FFile(t.app, xf)->Flush(), 0);  // room again: nothing is lost
  FClose(t.app, xf);
  EXPECT_EQ(t.dir.Read("PACK.VX2").size() % 19, 0u);

  t.dir.Write("P.DAT", std::string(20000, 'x'));
  t.files.ReadErrorAt("p.dat", 10000);
  const int16_t pf = FOpen(t.app, "B", t.dir.File("P.DAT"), 0, true);
  char buf[24];
  EXPECT_EQ(FFile(t.app, pf)->Get(1, buf, 24), 0);
  EXPECT_EQ(FFile(t.app, pf)->Get(10001, buf, 24), err::kDeviceIo);
}

// Other Linux programs lock with flock, which record locks do not see:
// FOpen takes one beside its record lock and honours those of others.
TEST(FOpenTest, FlockOfAnotherProcessHoldsTheFileLikeARecordLock) {
  struct Case {
    const char* mode;
    bool other_exclusive;
    bool opens;
  };
  for (const Case& c : std::vector<Case>{{"B", true, false},
                                         {"I", true, false},
                                         {"B", false, false},
                                         {"I", false, true}}) {
    SCOPED_TRACE(std::string(c.mode) + (c.other_exclusive ? " EX" : " SH"));
    TestApp t;
    t.app.host.sharing = true;
    t.app.set.max_retry = 1;
    t.dir.Write("PACK.NET", "data");
    LockHolder other(t.dir.File("PACK.NET"), c.other_exclusive,
                     test::LockKind::kFlock);
    ASSERT_TRUE(other.holding());
    const int16_t fn = FOpen(t.app, c.mode, t.dir.File("PACK.NET"), 0, true);
    EXPECT_EQ(fn != 0, c.opens);
    EXPECT_EQ(t.console.out.find("TIMEOUT") == std::string::npos, c.opens);
  }
  // And while FOpen holds a file, a program using flock stays out.
  TestApp t;
  t.app.host.sharing = true;
  t.dir.Write("PACK.NET", "data");
  const std::string path = t.dir.File("PACK.NET");
  const int16_t fn = FOpen(t.app, "B", path, 0, true);
  ASSERT_NE(fn, 0);
  EXPECT_FALSE(OtherProcessCanLock(path, false, test::LockKind::kFlock));
  FClose(t.app, fn);
  EXPECT_TRUE(OtherProcessCanLock(path, true, test::LockKind::kFlock));
}

// A lock guards the file it was taken on. When another program renames a
// new file over the name between the open and the lock, FOpen opens the
// name again and holds the file that is there now.
TEST(FOpenTest, AFileReplacedBeforeItsLockIsOpenedAgain) {
  TestApp t;
  t.app.host.sharing = true;
  t.dir.Write("PACK.NET", "old packet");
  t.dir.Write("NEW.TMP", "new packet");
  const std::string path = t.dir.File("PACK.NET");
  t.files.ReplaceAfterOpen("PACK.NET", t.dir.File("NEW.TMP"));
  const int16_t fn = FOpen(t.app, "B", path, 0, true);
  ASSERT_NE(fn, 0);
  char buf[10];
  ASSERT_EQ(FFile(t.app, fn)->Get(1, buf, sizeof buf), 0);
  EXPECT_EQ(std::string(buf, sizeof buf), "new packet");
  EXPECT_FALSE(OtherProcessCanLock(path, false));
  EXPECT_EQ(t.console.out, "");
  FClose(t.app, fn);
}

// The text the program writes goes into the file of that name, never
// through a link planted there to a file elsewhere.
TEST(FOpenTest, TextOutputRefusesAPlantedLink) {
  for (const char* mode : {"A", "O"}) {
    SCOPED_TRACE(mode);
    TestApp t;
    t.dir.Write("VICTIM", "precious");
    ASSERT_EQ(
        ::symlink(t.dir.File("VICTIM").c_str(), t.dir.File("OUT.TXT").c_str()),
        0);
    const int16_t fn = FOpen(t.app, mode, t.dir.File("OUT.TXT"));
    EXPECT_EQ(fn, 0);
    EXPECT_EQ(t.dir.Read("VICTIM"), "precious");
  }
}

TEST(FOpenTest, TooManyOpenFilesEndsTheProgram) {
  TestApp t;
  t.dir.Write("ONE", "1");
  for (int i = 1; i <= FileTable::kMaxFiles; ++i) {
    ASSERT_EQ(FOpen(t.app, "I", t.dir.File("ONE"), 16, true), i);
  }
  EXPECT_THROW(FOpen(t.app, "I", t.dir.File("ONE"), 16, true), ProgramExit);
}

}  // namespace
}  // namespace vx2
