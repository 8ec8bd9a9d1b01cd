/*
 * Runs ErrLog for many error numbers and checks what it shows, logs, deletes and closes. An error
 * is either ignored, so that ErrLog returns, or it ends the program by throwing ProgramExit, which
 * Report turns into an exit code. The fixture starts with a loaded packet in console mode; tests
 * of the screen report switch to full screen first. An ending closes the files and deletes the
 * temporary ones, so a test that goes on afterwards loads the packet again or takes a new TestApp.
 */
#include "ui/err_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>

#include "files/file_access.h"
#include "support/test_app.h"
#include "ui/exit.h"
#include "ui/screens.h"

namespace vx2 {
namespace {

// The screen is 80 columns wide, so this equals a whole empty row.
const std::string kBlankRow(80, ' ');

// A loaded packet: its item index in the temporary directory, the rewrite
// temporary file beside the packet, both packet files open.
class ErrLogTest : public ::testing::Test {
 protected:
  ErrLogTest() { LoadPacket(t); }

  // Static and given its app, so that a test can also load a packet into a TestApp of its own, or
  // again into the fixture's after a report has deleted the files. The current item 12 is what the
  // log line shows as [Item #12].
  static void LoadPacket(test::TestApp& a) {
    a.dir.Write("temp/P0001.VX2", std::string(19, 'i'));
    a.dir.Write("net/P0001.NET", std::string(24, 'p'));
    a.dir.Write("net/_VX2_TMP.001", "t");
    a.app.host.temp_dir = a.dir.File("temp/");
    a.app.pkt.dir = a.dir.File("net/");
    a.app.pkt.file = "P0001.NET";
    a.app.pkt.packet_fn = FOpen(a.app, "B", a.dir.File("net/P0001.NET"));
    a.app.pkt.index_fn = FOpen(a.app, "R", a.dir.File("temp/P0001.VX2"), 19);
    a.app.pkt.item_count = 40;
    a.app.pkt.current = 12;
  }

  // The mode differs from the 25 start-up rows and row 10 carries text, so both a restored row
  // count and a cleared screen can be told from an untouched one.
  static void FullScreenAt43Rows(test::TestApp& a) {
    a.FullScreen();
    a.app.start.startup_rows = 25;
    SetMode(a.app, 43);
    PrintAt(a.app, 10, 1, 15, 1, "browser contents");
  }

  // The exit code the report ended with; -1 when it returned.
  static int Report(test::TestApp& a, int error, const char* operation) {
    try {
      ErrLog(a.app, error, operation);
    } catch (const ProgramExit& e) {
      return e.code;
    }
    return -1;
  }

  // Only what can be made again may go: the item index and the rewrite temporary file. The packet
  // itself has to survive the end.
  static bool CleanedUp(const test::TestApp& a) {
    return !a.dir.Exists("temp/P0001.VX2") &&
           !a.dir.Exists("net/_VX2_TMP.001") && a.dir.Exists("net/P0001.NET");
  }

  test::TestApp t;
};

// The errors run one after the other on the same app, and the screen, the open packet file and the
// temporary files are checked once at the end, so a side effect of any of them would show. Error 0
// counts as ignored too.
TEST_F(ErrLogTest, IgnoredErrorsReturnAndChangeNothing) {
  FullScreenAt43Rows(t);
  for (int error : {0, 11, 35, 53, 55, 58, 60, 62, 64, 65, 66, 70, 80}) {
    EXPECT_EQ(Report(t, error, "GetItem"), -1) << error;
    EXPECT_EQ(ClassifyError(error), ErrorClass::kIgnored) << error;
  }
  EXPECT_EQ(t.screen.Rows(), 43);
  EXPECT_EQ(t.Text(10, 1, 16), "browser contents");
  EXPECT_TRUE(IsOpen(t.app, t.app.pkt.packet_fn));
  EXPECT_TRUE(t.dir.Exists("temp/P0001.VX2"));
  EXPECT_TRUE(t.dir.Exists("net/_VX2_TMP.001"));
  EXPECT_FALSE(t.dir.Exists("ERRLOG.VX2"));
}

// Texts for memory, device, disk and file-count errors stand without a number. The internal ones
// end in # and the error number and ask for a report to the author; a number without a text of its
// own, such as 1 or 81, becomes an unexpected run-time error.
TEST_F(ErrLogTest, EveryOtherClassEndsInOrderWithItsMessage) {
  const std::string device =
      "Error: Unable to read/write drive or device!  [Defective or not ready]";
  struct Case {
    int error;
    std::string text;
    bool internal;
  } cases[] = {
      {7, "Error: Insufficient memory to process!", false},
      {14, "Error: Insufficient memory to process!", false},
      {24, device, false},
      {25, device, false},
      {57, device, false},
      {68, device, false},
      {71, device, false},
      {72, device, false},
      {61, "Error: Disk is full!  ", false},
      {67, "Error: Too many files open!  [Increase FILES= in CONFIG.SYS]",
       false},
      {52, "Error: Bad file name or number #52", true},
      {76, "Error: Path not found #76", true},
      {1, "Error: Unexpected run-time error #1", true},
      {81, "Error: Unexpected run-time error #81", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // A new app for each error, because the report before it has closed the files and deleted the
    // temporary ones.
    test::TestApp a;
    LoadPacket(a);
    FullScreenAt43Rows(a);
    EXPECT_EQ(Report(a, c.error, "Scan"), 0);
    EXPECT_TRUE(CleanedUp(a));
    // The two packet files are among these numbers; the report has to close whatever is open, not
    // only what it knows by name.
    for (int16_t fn = 1; fn <= 10; ++fn) EXPECT_FALSE(IsOpen(a.app, fn));
    // Plain lines in white on black on the start-up rows.
    EXPECT_EQ(a.screen.Rows(), 25);
    EXPECT_EQ(a.Text(1, 1, static_cast<int>(c.text.size())), c.text);
    EXPECT_EQ(a.At(1, 1).attr, MakeAttr(15, 0));
    EXPECT_EQ(a.Text(2, 1, 18), "Error Source: Scan");
    EXPECT_EQ(a.Text(3, 1, 33), c.internal ? "Please report this to the author."
                                           : std::string(33, ' '));
    // The line after the report stays blank and the cursor goes below it. An internal error fills
    // rows 1 to 3, so row 4 is blank and the cursor is on row 5; the others fill two rows and end
    // on row 4.
    EXPECT_EQ(a.Text(c.internal ? 4 : 3), kBlankRow);
    EXPECT_EQ(a.screen.CursorRow(), c.internal ? 5 : 4);
    // No closing frame: the report is what stays on the screen.
    EXPECT_NE(a.At(1, 1).ch, 201);
    EXPECT_TRUE(a.speaker.tones.empty());
  }
}

// Covers three shapes of the line: packet and item, neither of them, and a packet without a
// current item. The name is padded to a fixed width even when it is empty, so Error starts at
// offset 33, and the number is right-aligned in three places.
TEST_F(ErrLogTest, LogLineHasTheFixedFormat) {
  t.app.start.log = true;
  t.clock.Set(2026, 3, 7, 9, 5, 7);
  // A standing clock gives the three lines the same second, whatever the reports read from it in
  // between.
  t.clock.step_ms = 0;
  EXPECT_EQ(Report(t, 53, "GetItem"), -1);
  t.app.pkt.file.clear();
  t.app.pkt.current = 0;
  EXPECT_EQ(Report(t, 62, "ReadINI"), -1);
  // Brings back the file name cleared above. It also sets the current item to 12 again, so the 0
  // has to be assigned after this call.
  LoadPacket(t);
  t.app.pkt.current = 0;
  EXPECT_EQ(Report(t, 5, "Validate"), 0);
  EXPECT_EQ(t.dir.Read("ERRLOG.VX2"),
            "03-07-2026 09:05:07 P0001.NET    Error  53 in GetItem [Item #12]\n"
            "03-07-2026 09:05:07              Error  62 in ReadINI\n"
            "03-07-2026 09:05:07 P0001.NET    Error   5 in Validate\n");
}

// A link planted as ERRLOG.VX2 would send the line into a file outside
// the BBS: it is not followed, and the report goes on without the line.
TEST_F(ErrLogTest, APlantedLinkAsTheLogIsNotFollowed) {
  t.app.start.log = true;
  t.dir.Write("outside/LOG", "system file\n");
  // The creation of the link is asserted because without it the target would stay unchanged anyway
  // and the test would prove nothing.
  ASSERT_EQ(::symlink(t.dir.File("outside/LOG").c_str(),
                      t.dir.File("ERRLOG.VX2").c_str()),
            0);
  EXPECT_EQ(Report(t, 53, "GetItem"), -1);
  EXPECT_EQ(t.dir.Read("outside/LOG"), "system file\n");
}

// One ignored error and one that ends the program, since both kinds are logged when the switch is
// on.
TEST_F(ErrLogTest, WithoutLogSwitchNoFileIsWritten) {
  t.app.start.log = false;
  EXPECT_EQ(Report(t, 53, "GetItem"), -1);
  EXPECT_EQ(Report(t, 61, "Extract"), 0);
  EXPECT_FALSE(t.dir.Exists("ERRLOG.VX2"));
}

// The fixture has not called FullScreen, so the report goes out as console lines framed by empty
// ones. It must neither ring the bell nor present anything on the display.
TEST_F(ErrLogTest, InternalErrorInConsoleModePrintsConsoleLines) {
  ASSERT_TRUE(t.app.scr.console_mode);
  EXPECT_EQ(Report(t, 76, "Init"), 0);
  EXPECT_EQ(t.console.Lines(),
            (std::vector<std::string>{
                "", "Error: Path not found #76", "", "Error Source: Init",
                "Please report this to the author.", ""}));
  EXPECT_EQ(t.console.out.find('\a'), std::string::npos);
  EXPECT_TRUE(CleanedUp(t));
  EXPECT_EQ(t.display.presents, 0);
}

TEST_F(ErrLogTest, AFullDiskWhileClosingTheFilesStillShowsTheMessage) {
  // Buffered output on a device that is always full: the close fails too.
  const int16_t full = FOpen(t.app, "A", "/dev/full");
  ASSERT_NE(full, 0);
  // Print still succeeds because the text only goes into the buffer. The device refuses it when
  // the buffer is written out, which happens while the report closes the files.
  ASSERT_EQ(FFile(t.app, full)->Print("pending"), 0);
  t.app.start.log = true;
  EXPECT_EQ(Report(t, 61, "Extract"), 0);
  EXPECT_EQ(t.console.Lines().at(1), "Error: Disk is full!  ");
  EXPECT_TRUE(CleanedUp(t));
  // The log names the error that was reported, at the usual offset of 33. The second failure
  // during the close must not add an entry of its own.
  EXPECT_EQ(t.dir.Read("ERRLOG.VX2").find("Error  61 in Extract"), 33u);
  EXPECT_EQ(t.dir.Read("ERRLOG.VX2").find("FClose"), std::string::npos);
}

// Throws a plain runtime_error, not ProgramExit. The test below catches only ProgramExit, so an
// exception that got out of ErrLog unchanged would fail it.
class FailingConsole : public Console {
 public:
  void Write(std::string_view) override {
    throw std::runtime_error("console gone");
  }
};

class FailingDisplay : public test::TestDisplay {
 public:
  void Present(const CellScreen&) override {
    throw std::runtime_error("terminal gone");
  }
};

// Tries both ways of reporting, first console lines on a console that throws, then the screen on a
// display that throws. In both the program still has to end with code 0 instead of passing the
// failure on or starting another report.
TEST_F(ErrLogTest, AFailureInsideTheReportEndsTheProgramAtOnce) {
  FailingConsole console;
  // The app is built by hand to exchange a single part of the platform; the others are the
  // fixture's own.
  App app(Platform{t.screen, t.display, t.keys, t.clock, t.speaker, console,
                   t.files, t.env});
  app.start.start_dir = t.dir.path();
  int code = -1;
  try {
    ErrLog(app, 5, "Init");
  } catch (const ProgramExit& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 0);

  FailingDisplay display;
  App screen_app(Platform{t.screen, display, t.keys, t.clock, t.speaker,
                          t.console, t.files, t.env});
  // Sets the screen state directly, as this app has no TestApp around it whose FullScreen could do
  // it.
  screen_app.scr.console_mode = false;
  screen_app.scr.main_on_display = true;
  // The row count checked at the end shows that the report had already set the screen back when
  // presenting it failed.
  screen_app.start.startup_rows = 43;
  code = -1;
  try {
    ErrLog(screen_app, 57, "ShowText");
  } catch (const ProgramExit& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 0);
  EXPECT_EQ(t.screen.Rows(), 43);
}

}  // namespace
}  // namespace vx2
