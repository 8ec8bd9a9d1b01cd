/*
 * Checks the text that IniSection makes from the settings, and how WriteINI puts it into a
 * BRIQ.INI that may hold other sections. The text is pinned once as a literal table; the file
 * tests then build their expected files from Section(), which calls IniSection itself. They also
 * cover the backup, the permissions and owners, and the temporary file _BRIQINI.$$$, which must be
 * gone afterwards. FailingFiles stands in for the real file services to make writes or renames
 * fail, after which the old file must be whole.
 */
#include "config/settings_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/settings_reader.h"
#include "platform/error_numbers.h"
#include "support/test_app.h"
#include "ui/exit.h"

namespace vx2 {
namespace {

// The section for the default settings, to the character.
const char* const kDefaultSection[] = {
    "[VEXA2]",
    "    ; -----| Toggles |-----",
    "    DROP_BAD_NODE      = OFF",
    "    PAUSE              = ON",
    "    SOUND              = ON",
    "    STICKY_LIST        = OFF",
    "    USE_EXT_REGIONS    = OFF",
    "    USE_NEW_FLAGS      = OFF",
    "    USE_PULL_DOWN      = ON",
    "",
    "    ; -----| Clock / Calendar |-----",
    "    CLOCK              = ON",
    "    CLOCK_FORMAT       = N,N,24,ON,ON",
    "",
    "    ; -----| Video Defaults |-----",
    "    MAX_REZ_GUI        = OFF",
    "    SCR_MAX_REZ        = OFF",
    "    VID_DEFAULT        = 25 ",
    "",
    "    ; -----| Cursor Bar Colors |-----",
    "    CBAR_BACK          = 7 ",
    "    CBAR_FORE          = 1 ",
    "",
    "    ; -----| Pull-Down Menu Colors |-----",
    "    PBAR_SEL_BACK      = 0 ",
    "    PBAR_SEL_FORE      = 14 ",
    "    PBAR_TEXT_BACK     = 7 ",
    "    PBAR_TEXT_FORE     = 4 ",
    "    PBOX_BORDER        = 14 ",
    "    PBOX_SEL_BACK      = 7 ",
    "    PBOX_SEL_FORE      = 0 ",
    "    PBOX_TEXT_BACK     = 0 ",
    "    PBOX_TEXT_FORE     = 15 ",
    "",
    "    ; -----| BRIQansi Colors |-----",
    "    COLOR[0]           = 15 ",
    "    COLOR[1]           = 11 ",
    "    COLOR[2]           = 14 ",
    "    COLOR[3]           = 5 ",
    "    COLOR[4]           = 31 ",
    "    COLOR[5]           = 2 ",
    "    COLOR[6]           = 140 ",
    "    COLOR[7]           = 9 ",
    "    COLOR[8]           = 6 ",
    "    COLOR[9]           = 3 ",
    "",
    "    ; -----| Optional Lines |-----",
    "    OPT_LINES          = OFF",
    "    OPT_VAL            = 0 ",
    "",
    "    ; -----| Security |-----",
    "    AUTO_REPAIR        = ASK     ; <<< RTFM before changing! <<<",
    "    SAFETY             = ON      ; <<< RTFM before changing! <<<",
    "    USE_SYS_PASS       = OFF",
    "",
    "    ; -----| Miscellaneous |-----",
    "    MAX_RETRY          = 5 ",
    "    OFFSET_DATA_PATH   = 205 ",
    "    OFFSET_GFILES_PATH = 124 ",
    "    OFFSET_SYS_NUM     = 955 ",
    "    OFFSET_SYS_PASS    = 22 ",
    "    OFFSET_TEMP_PATH   = 368 ",
};

// The section as a file holds it (its text is pinned above). Test programs
// run with the clock off.
std::string Section(const std::string& eol = "\r\n") {
  // The settings must equal those of a test app, or the CLOCK line would differ in each file
  // compared. Every line gets the line end, the last one too, so callers add one more where they
  // expect an empty line.
  Settings set;
  set.clock = false;
  std::string s;
  for (const std::string& l : IniSection(set)) s += l + eol;
  return s;
}

TEST(IniSection, DefaultSectionToTheCharacter) {
  // Comparing whole vectors checks the number and order of lines as well. The blank after each
  // number, as in "25 ", is part of the expected text; the ON and OFF lines without a comment have
  // none.
  std::vector<std::string> expected(std::begin(kDefaultSection),
                                    std::end(kDefaultSection));
  EXPECT_EQ(IniSection(Settings{}), expected);
}

TEST(IniSection, WordValuesAndTheirComments) {
  Settings s;
  s.safety = false;
  s.auto_repair = AutoRepair::kYes;
  s.clock_format = {'L', 'S', 12, 0, 255};
  s.opt_lines = true;
  const std::vector<std::string> lines = IniSection(s);
  // Finds the first line that starts with four blanks and the key. It compares only the start, so
  // a key that begins another key could find the wrong line. With no match it returns an empty
  // string, which fails the comparison.
  auto line = [&](const std::string& key) {
    for (const std::string& l : lines) {
      if (l.compare(0, 4 + key.size(), "    " + key) == 0) return l;
    }
    return std::string();
  };
  EXPECT_EQ(line("SAFETY"),
            "    SAFETY             = OFF     ; <<< RTFM before changing! <<<");
  EXPECT_EQ(line("AUTO_REPAIR"),
            "    AUTO_REPAIR        = YES     ; <<< RTFM before changing! <<<");
  EXPECT_EQ(line("CLOCK_FORMAT"), "    CLOCK_FORMAT       = L,S,12,OFF,ON");
  EXPECT_EQ(line("OPT_LINES"), "    OPT_LINES          = ON");
  s.auto_repair = AutoRepair::kNo;
  EXPECT_EQ(IniSection(s)[51],
            "    AUTO_REPAIR        = NO      ; <<< RTFM before changing! <<<");
}

struct MergeCase {
  const char* name;
  std::string before;  // BRIQ.INI before
  std::string after;   // BRIQ.INI after WriteINI
};

// The section runs from its header to the next header or the end of the file, and all of it is
// replaced. An empty line follows the new text if the old section had lines after its header, even
// at the end of the file; a bare header as the last line gets none. Without a section the text is
// appended after one empty line, and a last line without a line end is given one first. An empty
// file gets no empty line.
TEST(WriteINI, ReplacesOnlyTheSection) {
  const std::string s = Section();
  // The values come from the app, not from the old file: SOUND=OFF in a case still ends as ON,
  // because nothing here calls ReadINI first.
  const std::vector<MergeCase> cases = {
      {"no section: appended after one empty line", "[BBS]\r\nName=Test\r\n",
       "[BBS]\r\nName=Test\r\n\r\n" + s},
      {"followed by another section",
       "[VEXA2]\r\nSOUND = ON\r\n[NEXT]\r\nA=1\r\n",
       s + "\r\n[NEXT]\r\nA=1\r\n"},
      {"comments inside dropped, before and after kept",
       "; top\r\n[VEXA2]\r\n; inside\r\nSOUND=ON\r\n\r\n  [NEXT]\r\n"
       "; after\r\n",
       "; top\r\n" + s + "\r\n  [NEXT]\r\n; after\r\n"},
      // The reader takes "[vexa2]" as the section, so the writer replaces
      // it rather than appending a second section that is never read.
      {"lower-case header replaced", "[vexa2]\r\nSOUND=OFF\r\n", s + "\r\n"},
      {"header with a comment and blanks", "\t[VEXA2] ; ours\r\nX\r\n",
       s + "\r\n"},
      {"header as the last line", "[A]\r\n[VEXA2]\r\n", "[A]\r\n" + s},
      {"a second section replaced too",
       "[VEXA2]\r\nX=1\r\n[B]\r\nY=2\r\n[VEXA2]\r\nZ=3\r\n",
       s + "\r\n[B]\r\nY=2\r\n" + s + "\r\n"},
      {"two sections in a row", "[VEXA2]\r\nX=1\r\n[VEXA2]\r\nZ=3\r\n",
       s + "\r\n" + s + "\r\n"},
      {"LF line ends kept", "[BBS]\nName=Test\n",
       "[BBS]\nName=Test\n\n" + Section("\n")},
      {"last line without a line end", "[BBS]\r\nName=Test",
       "[BBS]\r\nName=Test\r\n\r\n" + s},
      {"empty file", "", s},
  };
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestApp t;
    t.dir.Write("BRIQ.INI", c.before);
    WriteINI(t.app, false);
    EXPECT_EQ(t.dir.Read("BRIQ.INI"), c.after);
    EXPECT_FALSE(t.dir.Exists("_BRIQINI.$$$"));
  }
}

TEST(WriteINI, MissingFileIsCreatedWithOnlyTheSection) {
  test::TestApp t;
  // A backup is asked for, but with no old file that must not fail or leave an empty one. There
  // are no line ends to copy either, so CR LF is used.
  WriteINI(t.app, true);
  EXPECT_EQ(t.dir.Read("BRIQ.INI"), Section());
  EXPECT_FALSE(t.dir.Exists("BRIQ_INI.VX2"));  // nothing to back up
  EXPECT_EQ(
      t.console.Lines(),
      (std::vector<std::string>{std::string(1, static_cast<char>(254)) +
                                " Writing " + t.dir.path() + "/BRIQ.INI"}));
}

TEST(WriteINI, KeepsTheNameOfAFileInOtherLetterCase) {
  test::TestApp t;
  // Where letter case counts in file names, writing to BRIQ.INI would leave two files side by
  // side, so the file found must be rewritten under its own name.
  t.dir.Write("briq.ini", "[BBS]\r\n");
  WriteINI(t.app, false);
  EXPECT_EQ(t.dir.Read("briq.ini"), "[BBS]\r\n\r\n" + Section());
  EXPECT_FALSE(t.dir.Exists("BRIQ.INI"));
}

TEST(WriteINI, PlantedLinkAsTemporaryFileIsNotFollowed) {
  test::TestApp t;
  t.dir.Write("victim", "keep");
  // Opening the temporary name through this link would put the new text into "victim". The write
  // must neither do that nor give up: BRIQ.INI still gets its section.
  ASSERT_EQ(::symlink(t.dir.File("victim").c_str(),
                      t.dir.File("_BRIQINI.$$$").c_str()),
            0);
  t.dir.Write("BRIQ.INI", "[BBS]\r\n");
  WriteINI(t.app, false);
  EXPECT_EQ(t.dir.Read("victim"), "keep");
  EXPECT_EQ(t.dir.Read("BRIQ.INI"), "[BBS]\r\n\r\n" + Section());
}

// In full-screen mode the message goes to row 21 from column 6, and row 22 is blanked over the
// same 69 columns. Nothing may go to the console, which takes the message otherwise.
TEST(WriteINI, ShowsProgressOnTheMessageLines) {
  test::TestApp t;
  t.FullScreen();
  WriteINI(t.app, false);
  const std::string text = "Writing " + t.dir.path() + "/BRIQ.INI";
  EXPECT_EQ(t.Text(21, 6, static_cast<int>(text.size())), text);
  EXPECT_EQ(t.Text(22, 6, 69), std::string(69, ' '));
  EXPECT_TRUE(t.console.out.empty());
}

TEST(WriteINI, BackupHoldsTheOldFile) {
  test::TestApp t;
  t.dir.Write("BRIQ.INI", "[BBS]\nA=1\n[VEXA2]\nSOUND=OFF\n");
  // This text has 30 bytes and the new backup 28, so overwriting it without cutting the file would
  // leave two old bytes at the end.
  t.dir.Write("BRIQ_INI.VX2", "an older backup that is longer");
  WriteINI(t.app, true);
  EXPECT_EQ(t.dir.Read("BRIQ_INI.VX2"), "[BBS]\nA=1\n[VEXA2]\nSOUND=OFF\n");
  EXPECT_EQ(t.dir.Read("BRIQ.INI"), "[BBS]\nA=1\n" + Section("\n") + "\n");
}

// Comparing the three values as one catches a rewrite that restores the mode but loses the owner
// or group.
struct Owner {
  mode_t mode;
  uid_t uid;
  gid_t gid;
  bool operator==(const Owner&) const = default;
};

Owner OwnerOf(const std::string& path) {
  struct stat st = {};
  ::stat(path.c_str(), &st);
  // The mask keeps the permission, set-ID and sticky bits and drops the file type, which st_mode
  // holds as well.
  return Owner{st.st_mode & 07777, st.st_uid, st.st_gid};
}

// BRIQ.INI keeps its permission bits, owner and group (the last two where
// the process may set them: as root, a file of another user); an older
// backup keeps its own, a first backup takes those of BRIQ.INI.
TEST(WriteINI, TheFileAndItsBackupKeepModeOwnerAndGroup) {
  const bool root = ::geteuid() == 0;
  for (bool older_backup : {false, true}) {
    SCOPED_TRACE(older_backup);
    test::TestApp t;
    t.dir.Write("BRIQ.INI", "[BBS]\r\n");
    const std::string ini = t.dir.File("BRIQ.INI");
    const std::string backup = t.dir.File("BRIQ_INI.VX2");
    // Set explicitly, because the mode of a newly made file depends on the umask. A replacement
    // file that merely got default bits would then be likely to differ.
    ASSERT_EQ(::chmod(ini.c_str(), 0640), 0);
    if (older_backup) {
      t.dir.Write("BRIQ_INI.VX2", "older");
      ASSERT_EQ(::chmod(backup.c_str(), 0600), 0);
    }
    // Four different numbers, so that a swap of owner and group, or of the file and its backup,
    // shows up. They need no accounts behind them. The calls are made only as root, and the older
    // backup is touched only if there is one.
    if (root && (::chown(ini.c_str(), 4321, 4322) != 0 ||
                 (older_backup && ::chown(backup.c_str(), 4323, 4324) != 0))) {
      GTEST_SKIP() << "owners cannot be changed on this file system";
    }
    const Owner ini_before = OwnerOf(ini);
    // This is the expected result for the backup: its own values if it was there before, otherwise
    // those of BRIQ.INI.
    const Owner backup_before = older_backup ? OwnerOf(backup) : ini_before;
    WriteINI(t.app, true);
    EXPECT_EQ(t.dir.Read("BRIQ.INI"), "[BBS]\r\n\r\n" + Section());
    EXPECT_EQ(t.dir.Read("BRIQ_INI.VX2"), "[BBS]\r\n");
    EXPECT_TRUE(OwnerOf(ini) == ini_before);
    EXPECT_TRUE(OwnerOf(backup) == backup_before);
    if (root) {
      // The comparison above would also hold if chown had reported success without doing anything;
      // this shows that the owner really was changed.
      EXPECT_EQ(OwnerOf(ini).uid, 4321u);
    }
  }
  // Comes after the loop, so that the mode checks have run in both rounds before the test is
  // marked as skipped.
  if (!root)
    GTEST_SKIP() << "only the modes were tested: giving files to "
                    "another user needs root";
}

TEST(BackupINI, DoesNothingWithoutTheFile) {
  test::TestApp t;
  // With nothing to copy, neither an empty backup nor a leftover temporary file may appear.
  BackupINI(t.app);
  EXPECT_FALSE(t.dir.Exists("BRIQ_INI.VX2"));
  EXPECT_FALSE(t.dir.Exists("_BRIQINI.$$$"));
}

// File services whose writes or renames fail, as on a full or failing disk.
class FailingFiles : public PosixFileServices {
 public:
  // 0 lets writes through. The number is handed over when a file is opened, so a later change does
  // not reach files already open.
  int fail_write = 0;   // error number of every write
  // Unlike the write error, this is looked up at each rename.
  int fail_rename = 0;  // error number of every rename

  int Open(const OpenRequest& request,
           std::unique_ptr<PlatformFile>* file) override {
    // The real open comes first, so the file does exist on disk when its writes fail, and the
    // cleanup has something to remove. Only a file that opened is wrapped; the wrapper takes over
    // its ownership.
    const int e = PosixFileServices::Open(request, file);
    if (e == 0 && fail_write != 0) {
      *file = std::make_unique<Failing>(std::move(*file), fail_write);
    }
    return e;
  }
  int Rename(const std::string& from, const std::string& to) override {
    // Returns before touching the disk, so both names stay as they were.
    if (fail_rename != 0) return fail_rename;
    return PosixFileServices::Rename(from, to);
  }

 private:
  // Passes everything but writes on to the real file. Files opened for reading are wrapped too, so
  // the old BRIQ.INI must stay readable for the failure to come at the write.
  class Failing : public PlatformFile {
   public:
    Failing(std::unique_ptr<PlatformFile> f, int e) : f_(std::move(f)), e_(e) {}
    int ReadAt(int64_t o, void* b, size_t n, size_t* got) override {
      return f_->ReadAt(o, b, n, got);
    }
    // No byte reaches the disk, so this is a write that fails whole, not one that stops part of
    // the way.
    int WriteAt(int64_t, const void*, size_t) override { return e_; }
    int Length(int64_t* l) override { return f_->Length(l); }
    int Truncate(int64_t l) override { return f_->Truncate(l); }
    int Sync() override { return f_->Sync(); }
    int Lock(bool x) override { return f_->Lock(x); }
    int Unlock() override { return f_->Unlock(); }

   private:
    std::unique_ptr<PlatformFile> f_;
    int e_;
  };
};

// An error number of 0 means that the step works, so each case fails at one step only.
struct FailCase {
  const char* name;
  int write_error;
  int rename_error;
};

TEST(WriteINI, FailedWriteLeavesTheOldFileWhole) {
  const std::vector<FailCase> cases = {
      {"disk full while writing", err::kDiskFull, 0},
      {"rename refused", 0, err::kPermissionDenied},
  };
  const std::string old = "[BBS]\r\nA=1\r\n[VEXA2]\r\nSOUND=OFF\r\n";
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestApp t;
    // Declared before the app, so it is destroyed after it.
    FailingFiles files;
    files.fail_write = c.write_error;
    files.fail_rename = c.rename_error;
    // A second app on the same fake devices, differing from t.app in its file services. The
    // directory object t.dir still writes and checks the files without the injected errors.
    App app(Platform{t.screen, t.display, t.keys, t.clock, t.speaker, t.console,
                     files, t.env});
    // Points the new app at the test directory, where the BRIQ.INI of this test is written.
    app.start.start_dir = t.dir.path();
    t.dir.Write("BRIQ.INI", old);
    try {
      WriteINI(app, false);
    } catch (const ProgramExit&) {
      // the error report may end the program; the file must survive it
    }
    EXPECT_EQ(t.dir.Read("BRIQ.INI"), old);
    // The temporary file has to go after either failure, not only after a rename that worked.
    EXPECT_FALSE(t.dir.Exists("_BRIQINI.$$$"));
  }
}

TEST(WriteINI, RefusedRenameIsReportedOnTheMessageLines) {
  test::TestApp t;
  FailingFiles files;
  files.fail_rename = err::kPermissionDenied;
  App app(Platform{t.screen, t.display, t.keys, t.clock, t.speaker, t.console,
                   files, t.env});
  app.start.start_dir = t.dir.path();
  app.set.clock = false;
  // These two flags put this app into the full-screen state by hand, so the error is expected on
  // the message lines and not on the console.
  app.scr.console_mode = false;
  app.scr.main_on_display = true;
  t.dir.Write("BRIQ.INI", "[BBS]\r\n");
  // ProgramExit is not caught here, so a refused rename must be reported and the call must then
  // return.
  WriteINI(app, false);
  const std::string text =
      "Error: Unable to rewrite " + t.dir.path() + "/BRIQ.INI!";
  EXPECT_EQ(t.Text(21, 6, static_cast<int>(text.size())), text);
  EXPECT_EQ(t.Text(22, 6, 16), "Press any key...");
  ASSERT_FALSE(t.speaker.tones.empty());  // the error tone
  EXPECT_EQ(t.dir.Read("BRIQ.INI"), "[BBS]\r\n");
}

}  // namespace
}  // namespace vx2
