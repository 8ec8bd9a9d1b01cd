#include "configview/config_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "netview/net_views_rig.h"
#include "netview/node_detail.h"
#include "platform/key_source.h"
#include "support/test_app.h"
#include "ui/resource_file.h"
#include "ui/screens.h"

namespace vx2::test {
namespace {

constexpr int kF1 = 59;
constexpr int kLeft = 75;
constexpr int kRight = 77;
// Empty polls before each typed key: the half-second pause after a yes/no
// answer drops keys that come sooner.
constexpr int kGap = 80;
constexpr int kLoTone = 125;

// The program's resource file, the browser screen, and the editor run on
// keys typed as by hand.
class ConfigRig {
 public:
  ConfigRig() {
    App& app = t.app;
    app.gui.installed = {std::string(VX2_BINARY_DIR) + "/VEXA2GUI.BIN"};
    LoadATable(app);
    t.FullScreen();
    app.scr.main_on_display = false;
    ShowMain(app);
    app.start.usable_rows = {25, 43, 50};
    app.host.data_dir = t.dir.path() + "/";
    t.keys.before_key = [this](const std::string&) {
      seen.push_back(Line(1));
      screens.push_back(Screen());
    };
  }
  void Type(const std::string& text) {
    for (char c : text) t.keys.KeyAfter(kGap, std::string(1, c));
  }
  void Ext(int scan) { t.keys.KeyAfter(kGap, ExtKey(scan)); }
  // Runs an editor until it returns (true) or the keys run out.
  template <typename Op>
  bool Run(Op op) {
    try {
      op();
      return true;
    } catch (const KeysExhausted&) {
      return false;
    }
  }
  bool Run() {
    return Run([&] { config(t.app); });
  }
  std::string Line(int n) const {
    std::string s = t.Text(BottomRow(t.app.scr, 20 + n), 6, 69);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  std::string Screen() const {
    std::string s;
    for (int row = 1; row <= t.app.scr.lines; ++row) {
      s += t.screen.RowText(row) + "\n";
    }
    return s;
  }
  bool Saw(const std::string& line) const {
    for (const std::string& s : seen) {
      if (s == line) return true;
    }
    return false;
  }
  bool ScreenHad(const std::string& text) const {
    for (const std::string& s : screens) {
      if (s.find(text) != std::string::npos) return true;
    }
    return false;
  }
  int LoTones() const {
    int n = 0;
    for (const auto& tone : t.speaker.tones) n += tone.hz == kLoTone;
    return n;
  }
  // The value painted at a field's row (offset from the first) and column.
  std::string Value(int offset, int col, int width) const {
    return t.Text(MidRow(t.app.scr, 9) + offset, col, width);
  }

  TestApp t;
  std::vector<std::string> seen;     // message line 1 before each key
  std::vector<std::string> screens;  // the screen before each key
};

// Every field shows its value in its brackets, at every screen height.
TEST(ConfigTest, ShowConfigPaintsEveryValueInItsField) {
  for (const int lines : {25, 43, 50}) {
    SCOPED_TRACE(lines);
    ConfigRig r;
    App& app = r.t.app;
    SetMode(app, lines);
    app.set.scr_max_rez = true;
    app.set.max_rez_gui = true;  // the browser stays at this height
    app.scr.main_on_display = false;
    ShowMain(app);
    Settings& s = app.set;
    s.sound = false;
    s.opt_val = 7;
    s.vid_default = 43;
    s.max_retry = 12;
    s.use_new_flags = true;
    r.Type("\x1b");
    ASSERT_TRUE(r.Run());
    const std::string screen = r.screens.front();
    const std::vector<std::string> left = {"OFF", " ON", "OFF", "OFF", "  7",
                                           " ON", " ON", " 43", " 12"};
    const std::vector<std::string> right = {"OFF", "OFF", " ON",
                                            "OFF", " ON", "OFF"};
    for (size_t i = 0; i < left.size(); ++i) {
      EXPECT_EQ(r.Value(static_cast<int>(i), 34, 5), "[" + left[i] + "]") << i;
    }
    for (size_t i = 0; i < right.size(); ++i) {
      EXPECT_EQ(r.Value(static_cast<int>(i), 68, 5), "[" + right[i] + "]") << i;
    }
    EXPECT_EQ(r.seen.front(),
              "Press key corresponding to field you wish to edit");
    EXPECT_EQ(r.Line(2), "Press ESC to save and exit");
    EXPECT_EQ(r.t.At(MidRow(app.scr, 9), 35).attr, 0x1F);
  }
}

// MaxRetry 0 and 61 give the error with the typed number and are asked
// again; 60 is taken.
TEST(ConfigTest, MaxRetryOutsideOneToSixtyIsAskedAgain) {
  ConfigRig r;
  r.Type("i0\r 61\r 60\r\x1bn");
  ASSERT_TRUE(r.Run());
  EXPECT_EQ(r.t.app.set.max_retry, 60);
  EXPECT_TRUE(r.Saw("Error: '0' is not a valid setting!"));
  EXPECT_TRUE(r.Saw("Error: '61' is not a valid setting!"));
  EXPECT_TRUE(r.Saw("Enter MaxRetry value [range 1-60]"));
  EXPECT_EQ(r.t.keys.Pending(), 0u);
}

// Changed values stay in effect; an empty answer changes nothing.
TEST(ConfigTest, AnEmptyAnswerKeepsTheValue) {
  ConfigRig r;
  r.Type("i\re\r\x1b");
  ASSERT_TRUE(r.Run());
  EXPECT_EQ(r.t.app.set.max_retry, 5);
  EXPECT_EQ(r.t.app.set.opt_val, 0);
  EXPECT_EQ(r.t.keys.Pending(), 0u);  // nothing changed: no question
}

struct RegionsCase {
  const char* name;
  bool safety;
  bool files;
  std::string keys;
  bool on_after;
};

// M without region files: with SAFETY on it asks first; no keeps it off.
TEST(ConfigTest, ExtendedRegionsWithoutTheirFilesAskFirst) {
  const RegionsCase cases[] = {
      {"no: stays off", true, false, "mn\x1b", false},
      {"yes: on anyway", true, false, "my\x1bn", true},
      {"SAFETY off: on", false, false, "m\x1b", true},
      {"with the files: on", true, true, "m\x1bn", true},
  };
  for (const RegionsCase& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigRig r;
    r.t.app.set.safety = c.safety;
    if (c.files) r.t.dir.Write("REGIONS/REGIONS.206", "x\r\n");
    r.Type(c.keys);
    ASSERT_TRUE(r.Run());
    EXPECT_EQ(r.t.app.set.use_ext_regions, c.on_after);
    EXPECT_EQ(r.Saw("Error: Unable to locate extended regions data!"),
              c.safety && !c.files);
    EXPECT_EQ(r.t.keys.Pending(), 0u);
  }
}

// J with /LOMEM shows "lomemused" and leaves DROP_BAD_NODE alone.
TEST(ConfigTest, DropBadNodeIsRefusedWithLomem) {
  ConfigRig r;
  r.t.app.start.lomem = true;
  r.Type("j \x1b");
  ASSERT_TRUE(r.Run());
  EXPECT_FALSE(r.t.app.set.drop_bad_node);
  EXPECT_TRUE(r.ScreenHad("Not available in low-memory mode (/LOMEM)."));
  EXPECT_EQ(r.t.keys.Pending(), 0u);  // nothing changed: no question
}

// Leaving after changing nothing asks nothing and writes nothing; a key
// of no field sounds the low tone.
TEST(ConfigTest, LeavingUnchangedWritesAndAsksNothing) {
  ConfigRig r;
  r.t.dir.Write("BRIQ.INI", "[BBS]\r\n");
  r.Type("z\x1b");
  ASSERT_TRUE(r.Run());
  EXPECT_EQ(r.LoTones(), 1);
  EXPECT_EQ(r.t.dir.Read("BRIQ.INI"), "[BBS]\r\n");
  EXPECT_FALSE(r.t.dir.Exists("BRIQ_INI.VX2"));
  EXPECT_EQ(r.seen.size(), 2u);
}

// The toggles of the main screen, each its own setting; A, B and D show
// at once in the status line.
TEST(ConfigTest, EachToggleChangesItsSetting) {
  ConfigRig r;
  App& app = r.t.app;
  r.Type("abdklno\x1bn");
  ASSERT_TRUE(r.Run());
  const Settings& s = app.set;
  EXPECT_FALSE(s.sound);
  EXPECT_FALSE(s.pause);
  EXPECT_TRUE(s.opt_lines);
  EXPECT_TRUE(s.sticky_list);
  EXPECT_FALSE(s.use_pull_down);
  EXPECT_TRUE(s.use_new_flags);
  EXPECT_TRUE(s.use_sys_pass);
  // The status marks of PAUSE (13), SOUND (25) and OPT_LINES (55).
  EXPECT_EQ(r.t.At(25, 13).ch, ' ');
  EXPECT_EQ(r.t.At(25, 25).ch, ' ');
  EXPECT_EQ(r.t.At(25, 55).ch, 254);
  EXPECT_TRUE(r.Saw("Write settings to BRIQ.INI? [Y/n]"));
}

// Ctrl+F in the node detail and N here change the same setting, and the
// file written afterwards holds it.
TEST(ConfigTest, CtrlFInTheNodeDetailAndNChangeTheSameSetting) {
  NetViewsRig n;
  n.Nodes({fixture::NodeRecord{}});
  n.t.app.set.use_new_flags = false;
  n.t.app.set.safety = false;
  n.Keys({"\x06", kEscKey});
  ShowNode(n.t.app, 1, 0, true, 0, false);
  ASSERT_TRUE(n.t.app.set.use_new_flags);
  n.t.keys.KeyAfter(kGap, "n");
  n.t.keys.KeyAfter(kGap, "\x1b");
  config(n.t.app);
  EXPECT_FALSE(n.t.app.set.use_new_flags);
  EXPECT_NE(n.t.dir.Read("BRIQ.INI").find("    USE_NEW_FLAGS      = OFF\r\n"),
            std::string::npos);
  n.t.keys.Key("\x06");
  n.t.keys.Key(kEscKey);
  ShowNode(n.t.app, 1, 0, true, 0, false);
  EXPECT_TRUE(n.t.app.set.use_new_flags);
}

// After a change the file is written whole: the other sections as they
// were, the section with the new values, the old file kept as the backup.
TEST(ConfigTest, LeavingWithTheWriteGivesTheWholeFile) {
  ConfigRig r;
  const std::string before =
      "[BBS]\r\n    NAME = Reedbank\r\n\r\n[VEXA2]\r\n    SOUND = ON\r\n"
      "\r\n[DOORS]\r\n    GAME = 1\r\n";
  r.t.dir.Write("BRIQ.INI", before);
  r.Type("a");  // SOUND off
  r.Type(
      "q"
      "f14\r\x1b");  // cursor bar foreground 14
  r.Type(
      "\x1b"
      "yy");  // leave: write, with a backup
  ASSERT_TRUE(r.Run());
  const std::string expected =
      "[BBS]\r\n    NAME = Reedbank\r\n\r\n"
      "[VEXA2]\r\n"
      "    ; -----| Toggles |-----\r\n"
      "    DROP_BAD_NODE      = OFF\r\n"
      "    PAUSE              = ON\r\n"
      "    SOUND              = OFF\r\n"
      "    STICKY_LIST        = OFF\r\n"
      "    USE_EXT_REGIONS    = OFF\r\n"
      "    USE_NEW_FLAGS      = OFF\r\n"
      "    USE_PULL_DOWN      = ON\r\n"
      "\r\n"
      "    ; -----| Clock / Calendar |-----\r\n"
      "    CLOCK              = OFF\r\n"
      "    CLOCK_FORMAT       = N,N,24,ON,ON\r\n"
      "\r\n"
      "    ; -----| Video Defaults |-----\r\n"
      "    MAX_REZ_GUI        = OFF\r\n"
      "    SCR_MAX_REZ        = OFF\r\n"
      "    VID_DEFAULT        = 25 \r\n"
      "\r\n"
      "    ; -----| Cursor Bar Colors |-----\r\n"
      "    CBAR_BACK          = 7 \r\n"
      "    CBAR_FORE          = 14 \r\n"
      "\r\n"
      "    ; -----| Pull-Down Menu Colors |-----\r\n"
      "    PBAR_SEL_BACK      = 0 \r\n"
      "    PBAR_SEL_FORE      = 14 \r\n"
      "    PBAR_TEXT_BACK     = 7 \r\n"
      "    PBAR_TEXT_FORE     = 4 \r\n"
      "    PBOX_BORDER        = 14 \r\n"
      "    PBOX_SEL_BACK      = 7 \r\n"
      "    PBOX_SEL_FORE      = 0 \r\n"
      "    PBOX_TEXT_BACK     = 0 \r\n"
      "    PBOX_TEXT_FORE     = 15 \r\n"
      "\r\n"
      "    ; -----| BRIQansi Colors |-----\r\n"
      "    COLOR[0]           = 15 \r\n"
      "    COLOR[1]           = 11 \r\n"
      "    COLOR[2]           = 14 \r\n"
      "    COLOR[3]           = 5 \r\n"
      "    COLOR[4]           = 31 \r\n"
      "    COLOR[5]           = 2 \r\n"
      "    COLOR[6]           = 140 \r\n"
      "    COLOR[7]           = 9 \r\n"
      "    COLOR[8]           = 6 \r\n"
      "    COLOR[9]           = 3 \r\n"
      "\r\n"
      "    ; -----| Optional Lines |-----\r\n"
      "    OPT_LINES          = OFF\r\n"
      "    OPT_VAL            = 0 \r\n"
      "\r\n"
      "    ; -----| Security |-----\r\n"
      "    AUTO_REPAIR        = ASK     ; <<< RTFM before changing! <<<\r\n"
      "    SAFETY             = ON      ; <<< RTFM before changing! <<<\r\n"
      "    USE_SYS_PASS       = OFF\r\n"
      "\r\n"
      "    ; -----| Miscellaneous |-----\r\n"
      "    MAX_RETRY          = 5 \r\n"
      "    OFFSET_DATA_PATH   = 205 \r\n"
      "    OFFSET_GFILES_PATH = 124 \r\n"
      "    OFFSET_SYS_NUM     = 955 \r\n"
      "    OFFSET_SYS_PASS    = 22 \r\n"
      "    OFFSET_TEMP_PATH   = 368 \r\n"
      "\r\n"
      "[DOORS]\r\n    GAME = 1\r\n";
  EXPECT_EQ(r.t.dir.Read("BRIQ.INI"), expected);
  EXPECT_EQ(r.t.dir.Read("BRIQ_INI.VX2"), before);
  EXPECT_TRUE(r.Saw("Create a backup [BRIQ_INI.VX2]? [Y/n]"));
}

// Declining the write keeps the file; with /NOINI the file's own settings
// would be lost, which is said before anything is written.
TEST(ConfigTest, DecliningOrNoiniKeepsTheFile) {
  for (const bool noini : {false, true}) {
    SCOPED_TRACE(noini ? "/NOINI, then no" : "no to the write");
    ConfigRig r;
    r.t.app.start.noini = noini;
    r.t.dir.Write("BRIQ.INI", "[VEXA2]\r\n    SOUND = ON\r\n");
    r.Type(noini ? "a\x1byn" : "a\x1bn");
    ASSERT_TRUE(r.Run());
    EXPECT_EQ(r.t.dir.Read("BRIQ.INI"), "[VEXA2]\r\n    SOUND = ON\r\n");
    EXPECT_FALSE(r.t.app.set.sound);  // in effect for the run all the same
    EXPECT_EQ(r.Saw("WARNING: You used /NOINI when you loaded VEXA-II.  If "
                    "you proceed,"),
              noini);
  }
}

struct VideoCase {
  const char* name;
  bool nohi;
  std::vector<int> usable;
  bool rez, gui;
  int vid;
  std::string keys;
  std::string popup;  // a text of the pop-up shown, or ""
  bool rez_after, gui_after;
  int vid_after;
  int lines_after;  // the screen's rows afterwards
};

// The video keys: refused with /NOHI or a 25-row display; otherwise the
// screen follows the settings at once.
TEST(ConfigTest, TheVideoKeysSwitchTheScreenAtOnce) {
  const VideoCase cases[] = {
      {"/NOHI",
       true,
       {25},
       false,
       false,
       25,
       "f \x1b",
       "Taller screens are switched off (/NOHI).",
       false,
       false,
       25,
       25},
      {"25 rows only",
       false,
       {25},
       false,
       false,
       25,
       "h \x1b",
       "This display can show only 25 rows.",
       false,
       false,
       25,
       25},
      {"H steps the rows",
       false,
       {25, 43, 50},
       false,
       false,
       25,
       "hh\x1bn",
       "",
       false,
       false,
       50,
       25},
      {"H wraps and the browser follows",
       false,
       {25, 43, 50},
       true,
       true,
       50,
       "h\x1bn",
       "",
       true,
       true,
       25,
       25},
      {"G on with F on: the working rows",
       false,
       {25, 43},
       true,
       false,
       43,
       "g\x1bn",
       "",
       true,
       true,
       43,
       43},
      {"G on with F off: still 25",
       false,
       {25, 43},
       false,
       false,
       43,
       "g\x1bn",
       "",
       false,
       true,
       43,
       25},
      {"F off takes G along, back to 25",
       false,
       {25, 43},
       true,
       true,
       43,
       "f\x1bn",
       "",
       false,
       false,
       43,
       25},
      {"F on with G on: the working rows",
       false,
       {25, 50},
       false,
       true,
       50,
       "f\x1bn",
       "",
       true,
       true,
       50,
       50},
  };
  for (const VideoCase& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigRig r;
    App& app = r.t.app;
    app.start.nohi = c.nohi;
    app.start.usable_rows = c.usable;
    app.set.scr_max_rez = c.rez;
    app.set.max_rez_gui = c.gui;
    app.set.vid_default = c.vid;
    if (c.rez && c.gui) {
      SetMode(app, c.vid);
      app.scr.main_on_display = false;
      ShowMain(app);
    }
    r.Type(c.keys);
    ASSERT_TRUE(r.Run());
    if (!c.popup.empty()) {
      EXPECT_TRUE(r.ScreenHad(c.popup));
    }
    EXPECT_EQ(app.set.scr_max_rez, c.rez_after);
    EXPECT_EQ(app.set.max_rez_gui, c.gui_after);
    EXPECT_EQ(app.set.vid_default, c.vid_after);
    EXPECT_EQ(app.scr.lines, c.lines_after);
    // The configuration screen on the screen it ended on.
    EXPECT_EQ(r.Value(0, 34, 1), "[");
    EXPECT_EQ(r.t.keys.Pending(), 0u);
  }
}

// C off overwrites the clock field; C on opens the clock settings.
TEST(ConfigTest, TheClockKeyClearsTheFieldOrOpensTheClockSettings) {
  ConfigRig r;
  App& app = r.t.app;
  app.set.clock = true;
  r.Type("c");      // off
  r.Type("c");      // on again: the clock box
  r.Type("dmtsc");  // SHORT weekday and month, 12 hours, no seconds, no chime
  r.Type("x\x1b");  // a refused key, then back
  r.Type("\x1bn");
  ASSERT_TRUE(r.Run());
  EXPECT_EQ(app.set.clock_format, (ClockFormat{'S', 'S', 12, 0, 0}));
  EXPECT_TRUE(app.set.clock);
  EXPECT_EQ(r.LoTones(), 1);
  // After "c" (off), before the next key: the field of 205s.
  ASSERT_GE(r.screens.size(), 2u);
  const std::string top = r.screens[1].substr(0, 80);
  EXPECT_EQ(top.substr(32, 47), std::string(47, static_cast<char>(205)));
  EXPECT_TRUE(r.ScreenHad("Clock / Calendar"));
}

// The cursor bar colours: F and B with their ranges, the sample drawn in
// the colours, and the screen under the box back afterwards.
TEST(ConfigTest, TheCursorBarColoursAndTheirSample) {
  ConfigRig r;
  App& app = r.t.app;
  r.Type("q");
  r.Type("f16\r 3\r");  // 16 is no foreground
  r.Type("b8\r 4\r");   // 8 is no background
  r.Type("\x1b");
  uint8_t sample_attr = 0;
  bool box_gone = false;
  r.t.keys.before_key = [&](const std::string& key) {
    r.seen.push_back(r.Line(1));
    for (int row = 1; row <= 25 && key == "\x1b" && sample_attr == 0; ++row) {
      const size_t at = r.t.screen.RowText(row).find(" \xFE SAMPLE TEXT \xFE ");
      if (at != std::string::npos) {
        sample_attr = r.t.At(row, static_cast<int>(at) + 1).attr;
      }
    }
    if (key == "n") box_gone = r.Screen().find("SAMPLE") == std::string::npos;
  };
  r.Type("\x1bn");
  ASSERT_TRUE(r.Run());
  EXPECT_EQ(app.set.cbar_fore, 3);
  EXPECT_EQ(app.set.cbar_back, 4);
  EXPECT_TRUE(r.Saw("Error: '16' is not a valid setting!"));
  EXPECT_TRUE(r.Saw("Error: '8' is not a valid setting!"));
  EXPECT_TRUE(r.Saw("Enter foreground color [range 0-15]"));
  EXPECT_TRUE(r.Saw("Enter background color [range 0-7]"));
  EXPECT_TRUE(r.Saw("Press F or B \xFE ESC to save and exit"));
  EXPECT_EQ(sample_attr, 0x43);
  EXPECT_TRUE(box_gone);
}

// The pull-down menu colours: each letter its setting, with the range of
// a foreground or a background; the menus use them at once.
TEST(ConfigTest, ThePullDownColoursEachLetterItsSetting) {
  ConfigRig r;
  App& app = r.t.app;
  r.Type("r");
  r.Type("a1\rb2\rc3\rd4\re5\rf6\rg7\rh8\ri1\r");
  r.Type("\x1b\x1bn");
  ASSERT_TRUE(r.Run());
  const Settings& s = app.set;
  EXPECT_EQ(
      (std::vector<int>{s.pbar_text_fore, s.pbar_text_back, s.pbar_sel_fore,
                        s.pbar_sel_back, s.pbox_border, s.pbox_text_fore,
                        s.pbox_text_back, s.pbox_sel_fore, s.pbox_sel_back}),
      (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 1}));
  EXPECT_TRUE(r.Saw("Enter box border color [range 0-15]"));
  // Before the ESC that leaves it: every number in its brackets.
  std::string last;
  for (const std::string& screen : r.screens) {
    if (screen.find("Pull-Down Menu Colors") != std::string::npos) {
      last = screen;
    }
  }
  const std::vector<std::string> rows = [&] {
    std::vector<std::string> out;
    for (size_t at = 0; at < last.size(); at = last.find('\n', at) + 1) {
      out.push_back(last.substr(at, last.find('\n', at) - at));
    }
    return out;
  }();
  ASSERT_GE(rows.size(), 17u);
  EXPECT_EQ(rows[8].substr(33, 4), "[ 1]");   // A, row 9
  EXPECT_EQ(rows[16].substr(33, 4), "[ 1]");  // I, row 17
  // The configuration screen is drawn again afterwards.
  EXPECT_EQ(r.screens.back().find("Pull-Down Menu Colors"), std::string::npos);
  EXPECT_NE(r.screens.back().find("Configuration"), std::string::npos);
}

// The BBS colour table: the arrows choose an entry, F, B and K change its
// foreground, background and blinking.
TEST(ConfigTest, TheColourTableEntryByEntry) {
  ConfigRig r;
  App& app = r.t.app;
  r.Type("p");
  r.Ext(kLeft);  // at entry 0: the low tone
  r.Ext(kRight);
  r.Type("6");  // entry 2
  r.Type("f9\rb3\rk");
  r.Type("\x1b\x1bn");
  // The sample in the colours of the entry, before K and after it.
  std::vector<uint8_t> samples;
  r.t.keys.before_key = [&](const std::string& key) {
    r.seen.push_back(r.Line(1));
    if (key != "k" && (key != "\x1b" || samples.size() != 1)) return;
    for (int row = 1; row <= 25; ++row) {
      const size_t at = r.t.screen.RowText(row).find(" \xFE SAMPLE TEXT \xFE ");
      if (at != std::string::npos) {
        samples.push_back(r.t.At(row, static_cast<int>(at) + 1).attr);
      }
    }
  };
  ASSERT_TRUE(r.Run());
  EXPECT_EQ(samples, (std::vector<uint8_t>{0x39, 0xB9}));
  EXPECT_EQ(app.set.color[2], 0x80 | 0x30 | 9);
  EXPECT_EQ(app.set.color[1], kDefaultColors[1]);
  EXPECT_EQ(r.LoTones(), 1);
  EXPECT_TRUE(r.Saw("Use LEFT/RIGHT arrows to select color to edit"));
}

// Help from a sub-editor paints the whole screen; the sub-editor comes
// back over the configuration screen, its fields where they belong.
TEST(ConfigTest, TheSubEditorsComeBackWholeAfterHelp) {
  struct HelpCase {
    const char* keys;   // opening the sub-editor
    const char* title;  // its title, on the screen again
    const char* help;   // a line of its help text
  };
  const HelpCase cases[] = {
      {"r", "Pull-Down Menu Colors", "the box border"},
      {"q", "Cursor Bar Colors", "foreground colour of the cursor bar"},
      {"p", "BRIQansi Colors", "blinking on/off"},
      {"cc", "Clock / Calendar", "the hourly chime on or off"},
  };
  for (const HelpCase& c : cases) {
    SCOPED_TRACE(c.title);
    ConfigRig r;
    r.t.app.set.clock = true;
    r.Type(c.keys);
    r.Ext(kF1);
    r.Type("\x1b");  // the help text
    r.Type("\x1b");  // the sub-editor
    r.Type(std::string(c.keys) == "cc" ? "\x1bn" : "\x1b");
    ASSERT_TRUE(r.Run());
    EXPECT_EQ(r.t.keys.Pending(), 0u);
    EXPECT_TRUE(r.ScreenHad(c.help));
    // Before the ESC that closes the sub-editor.
    const size_t keys = std::string(c.keys).size() + 3;
    ASSERT_GE(r.screens.size(), keys);
    const std::string& back = r.screens[keys - 1];
    EXPECT_NE(back.find(c.title), std::string::npos);
    EXPECT_EQ(back.find(c.help), std::string::npos);
    if (std::string(c.keys) == "r") {
      EXPECT_EQ(back.substr(8 * 81 + 33, 4), "[ 4]");  // A on row 9
    } else {
      EXPECT_NE(back.find("Configuration"), std::string::npos);
    }
  }
}

// Help from the main screen paints the whole screen; the editor comes
// back whole.
TEST(ConfigTest, HelpAndBackRepaintsTheEditor) {
  ConfigRig r;
  r.Ext(kF1);
  r.Type("\x1b");  // leaves the help text
  r.Type("\x1b");
  ASSERT_TRUE(r.Run());
  EXPECT_TRUE(r.ScreenHad("Each letter changes one setting"));
  EXPECT_EQ(r.screens.back().find("Each letter"), std::string::npos);
  EXPECT_NE(r.screens.back().find("Configuration"), std::string::npos);
}

}  // namespace
}  // namespace vx2::test
