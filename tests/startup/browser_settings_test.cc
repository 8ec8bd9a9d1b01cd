// The settings keys of the browser: the toggles and the optional-lines
// value, the screen sizes, and writing BRIQ.INI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/browser_harness.h"
#include "ui/screens.h"

namespace vx2 {
namespace {

using test::BrowserRig;
namespace bk = browser_keys;

// The status line shows character 254 beside a setting that is on and a blank when it is off.
constexpr char kMark = static_cast<char>(254);

// Each toggle is tried from both states, so a key that could only switch its setting on would
// fail. The pointer to member lets one loop body set and read whichever setting the row names.
TEST(BrowserSettingsTest, TogglesFlipTheirSettingAndItsStatusMark) {
  struct Case {
    int scan;
    bool Settings::*setting;
    int status_col;
  };
  const Case cases[] = {
      {bk::kAltO, &Settings::opt_lines, 55},
      {bk::kAltP, &Settings::pause, 13},
      {bk::kAltS, &Settings::sound, 25},
  };
  for (const Case& c : cases) {
    for (bool before : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.scan << " from " << before);
      BrowserRig h;
      h.WritePacket(test::Emails(2));
      h.t.app.set.*c.setting = before;
      h.Ext(c.scan);
      // Run takes its keys from a queue filled beforehand, so the keys that leave the browser have
      // to be queued last.
      h.ExitKeys();
      h.Run();
      EXPECT_EQ(h.t.app.set.*c.setting, !before);
      EXPECT_EQ(h.t.Text(25, c.status_col, 1),
                before ? " " : std::string(1, kMark));
    }
  }
}

TEST(BrowserSettingsTest, OptLinesValueIsOneDigit) {
  struct Case {
    const char* typed;
    int value;
  };
  // The value starts at 3. Typing 7 replaces it, Enter alone keeps the 3, and in "x0" the letter
  // is ignored and 0 is stored, so a typed 0 differs from an empty entry.
  const Case cases[] = {{"7\r", 7}, {"\r", 3}, {"x0\r", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    BrowserRig h;
    h.WritePacket(test::Emails(2));
    h.t.app.set.opt_val = 3;
    h.Type(std::string(1, bk::kCtrlO) + c.typed);
    h.ExitKeys();
    h.Run();
    EXPECT_EQ(h.t.app.set.opt_val, c.value);
    // The value is read from two columns, so a single digit has a blank before it, as in " 7".
    EXPECT_EQ(h.t.Text(25, 68, 2), " " + std::to_string(c.value));
  }
}

// Both screen-size tests share this row: the state before the key, then the state expected after
// it. vid_default is the stored height and lines the height in use; they can differ, for example
// while high resolution is off.
struct RowsCase {
  const char* what;
  std::vector<int> usable;
  bool max_rez;
  // When false, the browser's screen stays at 25 rows even if the stored height changes.
  bool max_rez_gui;
  int vid_default;
  int lines;  // rows on the screen before the key
  int vid_after;
  int lines_after;
  bool max_rez_after;
};

// Ctrl+V moves vid_default to the next entry of usable_rows and wraps after the last: 25, 43, 50,
// 25. With {25, 50} it goes from 25 straight to 50. While scr_max_rez is false the key changes
// nothing.
TEST(BrowserSettingsTest, NextScreenSize) {
  const RowsCase cases[] = {
      {"only 25 rows", {25}, true, true, 25, 25, 25, 25, true},
      {"high resolution off", {25, 43, 50}, false, true, 25, 25, 25, 25, false},
      {"25 to 43", {25, 43, 50}, true, true, 25, 25, 43, 43, true},
      {"43 to 50", {25, 43, 50}, true, true, 43, 43, 50, 50, true},
      {"50 wraps to 25", {25, 43, 50}, true, true, 50, 50, 25, 25, true},
      {"43 missing", {25, 50}, true, true, 25, 25, 50, 50, true},
      {"the browser stays at 25",
       {25, 43, 50},
       true,
       false,
       25,
       25,
       43,
       25,
       true},
  };
  for (const RowsCase& c : cases) {
    SCOPED_TRACE(c.what);
    BrowserRig h;
    h.WritePacket(test::Emails(2));
    App& app = h.t.app;
    app.start.usable_rows = c.usable;
    app.set.scr_max_rez = c.max_rez;
    app.set.max_rez_gui = c.max_rez_gui;
    app.set.vid_default = c.vid_default;
    SetMode(app, c.lines);
    h.Type(std::string(1, bk::kCtrlV));
    h.ExitKeys();
    h.Run();
    EXPECT_EQ(app.set.vid_default, c.vid_after);
    EXPECT_EQ(app.scr.lines, c.lines_after);
    EXPECT_EQ(app.set.scr_max_rez, c.max_rez_after);
    // The status line shows the working rows on the last row.
    EXPECT_EQ(h.t.Text(app.scr.lines, 48, 3),
              " " + std::to_string(c.max_rez_after ? c.vid_after : 25));
  }
}

// Alt+V flips scr_max_rez. Switching it on takes the screen to the stored height, so vid_default
// 43 turns 25 rows into 43, unless max_rez_gui holds the browser at 25. Switching it off returns
// to 25 rows. If 25 is the only usable height, the setting stays off.
TEST(BrowserSettingsTest, ToggleHighResolution) {
  const RowsCase cases[] = {
      {"only 25 rows", {25}, false, true, 43, 25, 43, 25, false},
      {"on", {25, 43, 50}, false, true, 43, 25, 43, 43, true},
      {"off", {25, 43, 50}, true, true, 50, 50, 50, 25, false},
      {"on, the browser stays at 25",
       {25, 43, 50},
       false,
       false,
       43,
       25,
       43,
       25,
       true},
  };
  for (const RowsCase& c : cases) {
    SCOPED_TRACE(c.what);
    BrowserRig h;
    h.WritePacket(test::Emails(2));
    App& app = h.t.app;
    app.start.usable_rows = c.usable;
    app.set.scr_max_rez = c.max_rez;
    app.set.max_rez_gui = c.max_rez_gui;
    app.set.vid_default = c.vid_default;
    SetMode(app, c.lines);
    h.Ext(bk::kAltV);
    h.ExitKeys();
    h.Run();
    EXPECT_EQ(app.scr.lines, c.lines_after);
    EXPECT_EQ(app.set.scr_max_rez, c.max_rez_after);
  }
}

// A window made taller after the start: the rows it fits now are measured
// again, so Alt+V and Ctrl+V find the taller modes; /NOHI still keeps 25.
TEST(BrowserSettingsTest, AWindowMadeTallerOffersTheTallerModes) {
  for (const bool nohi : {false, true}) {
    SCOPED_TRACE(nohi ? "/NOHI" : "");
    BrowserRig h;
    h.WritePacket(test::Emails(2));
    App& app = h.t.app;
    app.start.nohi = nohi;
    h.t.display.max_rows = 25;  // as the program found it at the start
    app.start.usable_rows = {25};
    app.set.scr_max_rez = false;
    app.set.vid_default = 25;
    app.set.max_rez_gui = true;
    int typed = 0;
    // The hook runs as each key arrives, but only the first one resizes the display, so the growth
    // happens while the browser is already running.
    h.t.keys.before_key = [&](const std::string&) {
      if (++typed == 1) h.t.display.Resize(50);
    };
    h.Ext(bk::kAltO);  // the window grows as it is typed
    // The second Alt+O undoes the first, leaving opt_lines as it was.
    h.Ext(bk::kAltO);
    h.Ext(bk::kAltV);
    // Alt+V has switched high resolution on with 25 still stored, so this Ctrl+V steps to 43, the
    // height expected below. Under /NOHI both keys leave 25 rows.
    h.Type(std::string(1, bk::kCtrlV));
    h.ExitKeys();
    h.Run();
    const std::vector<int> usable =
        nohi ? std::vector<int>{25} : std::vector<int>{25, 43, 50};
    EXPECT_EQ(app.start.usable_rows, usable);
    EXPECT_EQ(app.set.scr_max_rez, !nohi);
    EXPECT_EQ(app.scr.lines, nohi ? 25 : 43);
  }
}

TEST(BrowserSettingsTest, NohiKeepsTwentyFiveRows) {
  // Ctrl+V arrives as text and has no scan code here, so 0 stands for it.
  for (int scan : {bk::kAltV, 0}) {
    BrowserRig h;
    h.WritePacket(test::Emails(2));
    App& app = h.t.app;
    app.start.nohi = true;
    app.start.usable_rows = {25};
    app.set.max_rez_gui = true;
    if (scan != 0) {
      h.Ext(scan);
    } else {
      h.Type(std::string(1, bk::kCtrlV));
    }
    h.ExitKeys();
    h.Run();
    EXPECT_EQ(app.scr.lines, 25);
    EXPECT_FALSE(app.set.scr_max_rez);
    EXPECT_EQ(app.set.vid_default, 25);
  }
}

// Alt+W asks its questions only while safety is on; with safety off it writes the file and makes
// the backup unasked. Normally the first answer allows the write and the second the backup. /NOINI
// adds a question, so "yyn" writes without a backup and "yn" stops before writing.
TEST(BrowserSettingsTest, WriteSettings) {
  struct Case {
    const char* what;
    bool safety;
    bool noini;
    const char* answers;
    bool written;
    bool backup;
  };
  const Case cases[] = {
      {"with a backup", true, false, "yy", true, true},
      {"without a backup", true, false, "yn", true, false},
      {"no", true, false, "n", false, false},
      {"/NOINI, continue", true, true, "yyn", true, false},
      {"/NOINI, stop", true, true, "yn", false, false},
      {"safety off", false, true, "", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BrowserRig h;
    h.WritePacket(test::Emails(2));
    // The old file has no [VEXA2] section, so finding one afterwards proves that the file was
    // written.
    const std::string old = "[OTHER]\r\nKEY=1\r\n";
    h.t.dir.Write("BRIQ.INI", old);
    h.t.app.set.safety = c.safety;
    h.t.app.start.noini = c.noini;
    h.Ext(bk::kAltW);
    h.Type(c.answers);
    h.Ext(bk::kAltX);
    // With safety on, Alt+X asks before leaving and needs this answer; with it off, the extra key
    // would stay in the queue and fail the check on Pending().
    if (c.safety) h.Type("y");
    h.Run();
    // An empty queue shows that exactly as many questions were asked as the case has answers.
    EXPECT_EQ(h.t.keys.Pending(), 0u);
    EXPECT_EQ(h.t.dir.Read("BRIQ.INI").find("[VEXA2]") != std::string::npos,
              c.written);
    EXPECT_EQ(h.t.dir.Exists("BRIQ_INI.VX2"), c.backup);
    if (c.backup) {
      EXPECT_EQ(h.t.dir.Read("BRIQ_INI.VX2"), old);
    }
  }
}

}  // namespace
}  // namespace vx2
