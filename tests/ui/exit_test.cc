/*
 * Checks the orderly end of the program, reached through a break key at a prompt, during a pause
 * or at a question, and by calling ExitProg directly. The end arrives as a ProgramExit exception,
 * which ExitCodeOf catches so that the state left behind can be examined. The fixture loads a
 * packet with its temporary files; ExpectCleanedUp then looks at files and file numbers, and
 * ExpectClosingFrame at the screen.
 */
#include "ui/exit.h"

#include <gtest/gtest.h>

#include "files/file_access.h"
#include "platform/key_source.h"
#include "support/test_app.h"
#include "ui/keyboard.h"
#include "ui/line_editor.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

// The scan code that follows the zero byte in an extended key; ExtKey builds the pair.
constexpr int kCtrlF5 = 98;

// A loaded packet with its item index in the temporary directory, the
// rewrite temporary file beside the packet, and both files open.
class ExitTest : public ::testing::Test {
 protected:
  ExitTest() {
    t.dir.Write("temp/P0001.VX2", std::string(19, 'i'));
    t.dir.Write("net/P0001.NET", std::string(24, 'p'));
    t.dir.Write("net/_VX2_TMP.007", "t");
    t.app.host.temp_dir = t.dir.File("temp/");
    t.app.pkt.dir = t.dir.File("net/");
    t.app.pkt.file = "P0001.NET";
    // The instance number becomes the extension of the rewrite temporary file, 7 giving
    // _VX2_TMP.007, so the end deletes only the file of its own instance.
    t.app.start.instance = 7;
    t.app.pkt.packet_fn = FOpen(t.app, "B", t.dir.File("net/P0001.NET"));
    t.app.pkt.index_fn = FOpen(t.app, "R", t.dir.File("temp/P0001.VX2"), 19);
  }

  void FullScreenAt50Rows() {
    t.FullScreen();
    t.app.start.startup_rows = 25;
    SetMode(t.app, 50);
    PrintAt(t.app, 10, 1, 15, 1, "browser contents");
  }

  // Runs the step and returns the exit code it ended with (-1: it did not).
  template <typename F>
  int ExitCodeOf(F step) {
    try {
      step();
    } catch (const ProgramExit& e) {
      return e.code;
    }
    return -1;
  }

  // The packet must outlive its index and temporary file, and none of the first ten file numbers
  // may stay open.
  void ExpectCleanedUp() {
    EXPECT_FALSE(t.dir.Exists("temp/P0001.VX2"));
    EXPECT_FALSE(t.dir.Exists("net/_VX2_TMP.007"));
    EXPECT_TRUE(t.dir.Exists("net/P0001.NET"));
    for (int16_t fn = 1; fn <= 10; ++fn) EXPECT_FALSE(IsOpen(t.app, fn));
  }

  // The frame takes rows 1 to 3 and columns 1 to 79, with double-line corners in code page 437;
  // column 80 stays blank. Row 10 held text before and must be empty, and the cursor waits on row
  // 5. The text inside is only checked for not being blank, so its wording can change freely.
  void ExpectClosingFrame() {
    EXPECT_EQ(t.screen.Rows(), 25);
    EXPECT_EQ(t.At(1, 1).ch, 201);
    EXPECT_EQ(t.At(1, 79).ch, 187);
    EXPECT_EQ(t.At(3, 1).ch, 200);
    EXPECT_EQ(t.At(3, 79).ch, 188);
    EXPECT_EQ(t.At(1, 80).ch, ' ');
    EXPECT_EQ(t.At(2, 1).attr, MakeAttr(14, 0));
    EXPECT_NE(t.Text(2, 3, 7), "       ");
    EXPECT_EQ(t.At(2, 3).attr, MakeAttr(15, 0));
    EXPECT_EQ(t.Text(10), std::string(80, ' '));
    EXPECT_EQ(t.screen.CursorRow(), 5);
    EXPECT_EQ(t.screen.CursorCol(), 1);
    EXPECT_EQ(t.screen.Attr(), MakeAttr(15, 0));
  }

  test::TestApp t;
};

// The break takes effect in the middle of the input: the two keys typed after it, 3 and Enter, are
// still pending afterwards.
TEST_F(ExitTest, CtrlBreakAtALinePromptEndsInOrder) {
  FullScreenAt50Rows();
  t.keys.Type("12");
  t.keys.Key(BreakKey());
  t.keys.Type("3\r");
  EXPECT_EQ(ExitCodeOf([&] { Build(t.app, 21, 6, 5, "0123456789", "", true); }),
            0);
  ExpectCleanedUp();
  ExpectClosingFrame();
  EXPECT_EQ(t.keys.Pending(), 2u);
}

TEST_F(ExitTest, CtrlF5DuringAPauseOrAQuestionEndsInOrder) {
  FullScreenAt50Rows();
  t.keys.KeyAfter(5, ExtKey(kCtrlF5));
  EXPECT_EQ(ExitCodeOf([&] { Delay(t.app, 15, false); }), 0);
  ExpectCleanedUp();
  ExpectClosingFrame();

  // The first app has already ended, so the question gets a new one. It has no packet loaded, and
  // the end must cope with that too.
  test::TestApp other;
  other.FullScreen();
  other.keys.Key(ExtKey(kCtrlF5));
  EXPECT_EQ(ExitCodeOf([&] { YesOrNo(other.app, true, true); }), 0);
}

// 97 and 99 are the neighbours of the break code. A lone zero byte has no scan code to look at,
// and the letter b has the character code 98, the same number as the break key, but without the
// leading zero byte it is ordinary input.
TEST_F(ExitTest, OtherExtendedKeysPassTheBreakCheck) {
  for (int scan : {1, 59, 97, 99}) {
    EXPECT_EQ(ExitCodeOf([&] { CheckBreak(t.app, ExtKey(scan)); }), -1);
  }
  EXPECT_EQ(ExitCodeOf([&] { CheckBreak(t.app, std::string(1, '\0')); }), -1);
  EXPECT_EQ(ExitCodeOf([&] { CheckBreak(t.app, "b"); }), -1);
}

// The flag concerns the screen alone; files are closed and deleted all the same.
TEST_F(ExitTest, WithoutScreenRestoreTheScreenIsLeftAlone) {
  FullScreenAt50Rows();
  EXPECT_EQ(ExitCodeOf([&] { ExitProg(t.app, false); }), 0);
  ExpectCleanedUp();
  EXPECT_EQ(t.screen.Rows(), 50);
  EXPECT_EQ(t.Text(10, 1, 16), "browser contents");
  EXPECT_TRUE(t.console.out.empty());
}

// Logging is switched on so that a failed delete would leave a trace in the log if it were
// reported as an error.
TEST_F(ExitTest, MissingFilesDoNotStopTheEndNorReachTheErrorLog) {
  t.app.start.log = true;
  ASSERT_EQ(ExitCodeOf([&] { ExitProg(t.app, false); }), 0);
  // A second end finds nothing to delete.
  EXPECT_EQ(ExitCodeOf([&] { ExitProg(t.app, true); }), 0);
  EXPECT_FALSE(t.dir.Exists("ERRLOG.VX2"));
  EXPECT_TRUE(t.console.out.empty());
}

// The name of the index file comes from the packet's name, so without one the index stays. The
// rewrite file is found through the instance number and goes in either case.
TEST_F(ExitTest, WithoutALoadedPacketOnlyTheTemporaryFileGoes) {
  t.app.pkt.file.clear();
  EXPECT_EQ(ExitCodeOf([&] { ExitProg(t.app, true); }), 0);
  EXPECT_TRUE(t.dir.Exists("temp/P0001.VX2"));
  EXPECT_FALSE(t.dir.Exists("net/_VX2_TMP.007"));
}

}  // namespace
}  // namespace vx2
