#include "startup/init.h"

#include <gtest/gtest.h>

#include "support/test_app.h"
#include "ui/exit.h"

namespace vx2 {
namespace {

using test::TestApp;

struct PasswordCase {
  const char* typed;
  bool accepted;
};

TEST(InitTest, SystemPasswordIsComparedExactly) {
  const PasswordCase cases[] = {
      {"Secret1", true},
      {"SECRET1", false},  // the right text in another letter case
      {"secret1", false},
      {"Secret", false},
  };
  for (const PasswordCase& c : cases) {
    TestApp t;
    t.FullScreen();
    t.app.set.use_sys_pass = true;
    t.app.host.sys_pass = "Secret1";
    t.keys.Type(std::string(c.typed) + "\r");
    t.keys.Key("x");  // ends the pause after a refusal
    bool ended = false;
    try {
      CheckSystemPassword(t.app);
    } catch (const ProgramExit& e) {
      ended = true;
      EXPECT_EQ(e.code, 0);
    }
    EXPECT_EQ(ended, !c.accepted) << c.typed;
    // The entry is never shown: the field holds stars only.
    EXPECT_EQ(t.Text(21).find(c.typed), std::string::npos) << c.typed;
    if (!c.accepted) {
      // Ended with the screen restored: the closing box is drawn.
      EXPECT_NE(t.screen.RowText(2).find("VEXA-II"), std::string::npos);
    }
  }
}

TEST(InitTest, VideoModesFollowTheTerminalAndNohi) {
  struct Case {
    int max_rows;
    bool nohi;
    int vid_default;
    bool max_rez;
    std::vector<int> usable;
    int working;
    bool max_rez_after;
  };
  const Case cases[] = {
      {50, false, 50, true, {25, 43, 50}, 50, true},
      {43, false, 50, true, {25, 43}, 25, false},
      {50, true, 43, true, {25}, 25, false},
      {25, false, 25, false, {25}, 25, false},
  };
  for (const Case& c : cases) {
    TestApp t;
    t.display.max_rows = c.max_rows;
    t.app.start.nohi = c.nohi;
    t.app.set.vid_default = c.vid_default;
    t.app.set.scr_max_rez = c.max_rez;
    FindVideoModes(t.app);
    EXPECT_EQ(t.app.start.usable_rows, c.usable);
    EXPECT_EQ(t.app.set.vid_default, c.working);
    EXPECT_EQ(t.app.set.scr_max_rez, c.max_rez_after);
  }
}

TEST(InitTest, SettingsFileUpkeep) {
  {  // no BRIQ.INI: a new one with the current values, no question
    TestApp t;
    t.FullScreen();
    KeepSettingsFile(t.app);
    EXPECT_NE(t.dir.Read("BRIQ.INI").find("[VEXA2]"), std::string::npos);
    EXPECT_FALSE(t.dir.Exists("BRIQ_INI.VX2"));
  }
  {  // outdated, SAFETY off: rewritten with a backup, without a question
    TestApp t;
    t.FullScreen();
    t.app.set.safety = false;
    t.dir.Write("BRIQ.INI", "[BBS]\r\nNAME=x\r\n");
    KeepSettingsFile(t.app);
    EXPECT_NE(t.dir.Read("BRIQ.INI").find("[VEXA2]"), std::string::npos);
    EXPECT_EQ(t.dir.Read("BRIQ_INI.VX2"), "[BBS]\r\nNAME=x\r\n");
  }
  {  // /NOINI with an existing file: left alone
    TestApp t;
    t.FullScreen();
    t.app.start.noini = true;
    t.dir.Write("BRIQ.INI", "[BBS]\r\n");
    KeepSettingsFile(t.app);
    EXPECT_EQ(t.dir.Read("BRIQ.INI"), "[BBS]\r\n");
  }
}

}  // namespace
}  // namespace vx2
