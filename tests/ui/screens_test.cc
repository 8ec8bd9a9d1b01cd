/*
 * Checks the full-screen routines: mode changes, the main frame, message lines, centred text,
 * pop-up boxes and the title screen. Screen blocks are either written to a resource file by
 * LoadScreens and found by name, or handed to PopUp inline behind a zero byte. The routines paint
 * into the test screen held by TestApp, while its key source, clock and speaker let the tests
 * observe waits and tones. Tests that need painted messages or pop-ups leave console mode first,
 * because in console mode Message writes a console line instead.
 */
#include "ui/screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rescomp/bin_format.h"
#include "support/test_app.h"
#include "ui/resource_file.h"
#include "ui/title_screen.h"

namespace vx2 {
namespace {

using test::TestApp;

// Every cell different, with blinking and non-blinking attributes.
void FillPattern(CellScreen& s) {
  // Both formulas depend on row and column, so a cell restored to the wrong place or with a lost
  // attribute bit shows up in a comparison. The attribute uses the whole byte, including the top
  // bit that stands for blinking.
  for (int r = 1; r <= s.Rows(); ++r) {
    for (int c = 1; c <= CellScreen::kCols; ++c) {
      s.Set(r, c,
            Cell{static_cast<uint8_t>('a' + (r * 3 + c) % 26),
                 static_cast<uint8_t>((r * 37 + c * 11) & 0xFF)});
    }
  }
}

std::string Payload(int width, int height, const std::string& cells) {
  return std::string(1, static_cast<char>(width)) + static_cast<char>(height) +
         cells;
}

// An App whose start directory holds a resource file of these screens
// (and no installed copy to fall back on).
void LoadScreens(TestApp& t,
                 const std::vector<std::pair<std::string, std::string>>& s) {
  // Payloads here need at least the width and height bytes, since both are read by index and the
  // rest is taken from offset 2.
  std::vector<rescomp::Block> blocks;
  for (const auto& [name, payload] : s) {
    // Blocks are stored with the prefix "scr_data_", while lookups such as GetGUI(t.app, "tagged")
    // use the bare name.
    blocks.push_back({"scr_data_" + name,
                      rescomp::ScreenPayload(static_cast<uint8_t>(payload[0]),
                                             static_cast<uint8_t>(payload[1]),
                                             payload.substr(2))});
  }
  t.app.gui.installed.clear();
  t.dir.Write("VEXA2GUI.BIN", rescomp::BuildBin(blocks));
  // The table is read from the file just written, so this call has to come last.
  LoadATable(t.app);
}

// ---------------------------------------------------------------- SetMode

TEST(SetModeTest, RowsSuffixAndFallBack) {
  struct Case {
    int max_rows;
    int from;
    int request;
    int lines;
  };
  // Columns are the display's limit, the starting height, the requested height and the resulting
  // height. A request for 50 rows on a display limited to 43 gives 25, not the nearest height that
  // would fit.
  const Case cases[] = {
      {50, 25, 43, 43}, {50, 25, 50, 50}, {50, 50, 25, 25},
      {25, 25, 50, 25},  // the display cannot show 50 rows
      {43, 25, 50, 25}, {43, 25, 43, 43}, {50, 25, 30, 25},  // not a text mode
      {50, 43, 43, 43},                                      // already there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << "->" << c.request);
    TestApp t;
    t.screen.Reset(c.from);
    t.display.max_rows = c.max_rows;
    // Filled after Reset, because the pattern covers the current number of rows. Without it the
    // checks for blank corners would prove nothing, above all in the case where the height does
    // not change.
    FillPattern(t.screen);
    SetMode(t.app, c.request);
    EXPECT_EQ(t.app.scr.lines, c.lines);
    EXPECT_EQ(t.app.scr.suffix, "_" + std::to_string(c.lines));
    EXPECT_EQ(t.screen.Rows(), c.lines);
    // Cleared in white on black.
    EXPECT_EQ(t.At(1, 1), (Cell{' ', MakeAttr(15, 0)}));
    EXPECT_EQ(t.At(c.lines, 80), (Cell{' ', MakeAttr(15, 0)}));
  }
}

// --------------------------------------------------------------- ShowMain

TEST(ShowMainTest, PaintsOnceAndEndsConsoleMode) {
  for (const bool max_rez_gui : {false, true}) {
    TestApp t;
    LoadScreens(t, {{"main_25", Payload(2, 1, "|hbM2")},
                    {"main_43", Payload(2, 1, "|hbM4")}});
    // Starting at 43 rows makes both passes meaningful: with max_rez_gui off ShowMain must go back
    // to 25, with it on the height must stay.
    SetMode(t.app, 43);
    t.app.set.max_rez_gui = max_rez_gui;
    const int rows = max_rez_gui ? 43 : 25;
    ShowMain(t.app);
    EXPECT_FALSE(t.app.scr.console_mode);
    EXPECT_TRUE(t.app.scr.main_on_display);
    EXPECT_EQ(t.app.scr.lines, rows);
    // The frame of the height's own block.
    EXPECT_EQ(t.Text(1, 1, 2), max_rez_gui ? "M4" : "M2");
    EXPECT_EQ(t.At(1, 1).attr, MakeAttr(7, 1));
    // The rule on row 3 spans columns 3 to 77, which is 75 cells, and the cells on either side
    // stay blank.
    EXPECT_EQ(t.Text(3, 3, 75), std::string(75, static_cast<char>(196)));
    EXPECT_EQ(t.At(3, 3).attr, MakeAttr(14, 1));
    EXPECT_EQ(t.At(3, 77).attr, MakeAttr(14, 1));
    EXPECT_EQ(t.At(3, 2).ch, ' ');
    EXPECT_EQ(t.At(3, 78).ch, ' ');
    EXPECT_EQ(t.At(rows, 13).ch, 254);  // PAUSE is on by default
    // No packet yet: no free-space field.
    EXPECT_EQ(t.At(1, 4).ch, ' ');

    // Already on display: nothing is painted again.
    PrintAt(t.app, 3, 3, 7, 0, "X");
    ShowMain(t.app);
    EXPECT_EQ(t.At(3, 3).ch, 'X');
  }
}

TEST(ShowMainTest, FreeSpaceOfThePacketDirectory) {
  TestApp t;
  t.app.pkt.dir = t.dir.path() + "/";
  ShowMain(t.app);
  EXPECT_EQ(t.At(1, 4), (Cell{'/', MakeAttr(0, 7)}));
  // The directory is a real one, so its free space differs between machines. Looking for " MB"
  // accepts both the decimal picture and the one for very large values.
  EXPECT_NE(t.Text(1, 14, 9).find(" MB"), std::string::npos);
}

// ---------------------------------------------------------------- Message

TEST(MessageTest, RowsOfEveryHeight) {
  struct Case {
    int lines;
    int row1;
    int row2;
  };
  // Messages 1 and 2 use the fourth and third row above the last one: 25 - 4 = 21 and 25 - 3 = 22.
  for (const Case& c : {Case{25, 21, 22}, Case{43, 39, 40}, Case{50, 46, 47}}) {
    SCOPED_TRACE(c.lines);
    TestApp t;
    // A fresh TestApp is in console mode, where the message would go to the console and not to
    // these rows.
    t.FullScreen();
    SetMode(t.app, c.lines);
    FillPattern(t.screen);
    // Columns 5 and 75 border the 69-column field of columns 6 to 74; their patterned cells reveal
    // any write outside it.
    const Cell before5 = t.At(c.row1, 5);
    const Cell before75 = t.At(c.row1, 75);
    Message(t.app, 1, "Use cursor pad keys");
    Message(t.app, 2, "F1 for help", true);
    EXPECT_EQ(t.Text(c.row1, 6, 69),
              "Use cursor pad keys" + std::string(50, ' '));
    // (69 - 11) / 2 = 29 blanks before the centred text.
    EXPECT_EQ(t.Text(c.row2, 6, 69),
              std::string(29, ' ') + "F1 for help" + std::string(29, ' '));
    for (int col = 6; col <= 74; ++col) {
      EXPECT_EQ(t.At(c.row1, col).attr, MakeAttr(11, 1)) << col;
    }
    EXPECT_EQ(t.At(c.row1, 5), before5);
    EXPECT_EQ(t.At(c.row1, 75), before75);
    // The cursor waits behind the text of the last message.
    EXPECT_EQ(t.screen.CursorRow(), c.row2);
    // The field starts at column 6, so 29 blanks and 11 characters leave the cursor at column 46.
    EXPECT_EQ(t.screen.CursorCol(), 6 + 29 + 11);
  }
}

TEST(MessageTest, CutAt69AndEmptyCentredClears) {
  TestApp t;
  t.FullScreen();
  FillPattern(t.screen);
  const Cell before75 = t.At(21, 75);
  std::string long_text;
  // Eighty characters exceed the field by 11, and the repeating alphabet shows which end was cut.
  for (int i = 0; i < 80; ++i) long_text.push_back('A' + i % 26);
  Message(t.app, 1, long_text, true);
  EXPECT_EQ(t.Text(21, 6, 69), long_text.substr(0, 69));
  EXPECT_EQ(t.At(21, 75), before75);
  // 6 + 69 = 75: the cursor stops just behind the field even though the text was longer.
  EXPECT_EQ(t.screen.CursorCol(), 75);

  // An empty text still pads the whole field, which makes it the way to wipe a message line.
  Message(t.app, 1, "", true);
  EXPECT_EQ(t.Text(21, 6, 69), std::string(69, ' '));
  EXPECT_EQ(t.At(21, 75), before75);
}

TEST(MessageTest, BellPrefixesSoundAndAreNotShown) {
  struct Case {
    std::string text;
    std::vector<int> tones;  // frequencies recorded
    std::string shown;
  };
  const std::vector<int> bleep = {1000,  32767, 1250,  32767, 1500,
                                  32767, 1750,  32767, 2000,  32767};
  // Two leading bells select the ten-entry bleep and one selects the 125 Hz tone. At most two are
  // taken off, so the third bell of "Three" is painted as a character.
  const Case cases[] = {
      {"\a\aWarning", bleep, "Warning"},
      {"\aError: x", {125}, "Error: x"},
      {"\a\a\aThree", bleep, "\aThree"},
      {"Plain", {}, "Plain"},
  };
  for (const bool sound : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.shown);
      TestApp t;
      t.FullScreen();
      t.app.set.sound = sound;
      Message(t.app, 1, c.text);
      std::vector<int> got;
      for (const auto& tone : t.speaker.tones) got.push_back(tone.hz);
      // With sound off nothing reaches the speaker, but the prefix must still be removed from the
      // shown text.
      EXPECT_EQ(got, sound ? c.tones : std::vector<int>{});
      EXPECT_EQ(t.Text(21, 6, c.shown.size()), c.shown);
    }
  }
}

TEST(MessageTest, ConsoleModeWritesAConsoleLine) {
  TestApp t;
  Message(t.app, 1, "\aError: " + std::string("Unable to open"));
  EXPECT_EQ(t.console.out, "Error: Unable to open\n");
  // The bell is turned into a speaker tone and taken out of the console text, so it is not sent to
  // the terminal as a character.
  EXPECT_EQ(t.speaker.tones.size(), 1u);
  EXPECT_EQ(t.Text(21), std::string(80, ' '));
}

// ----------------------------------------------------------------- Center

TEST(CenterTest, HalvesGoToTheEvenColumn) {
  // The start column is (81 - length) / 2, with halves rounded to the even neighbour: 35.5 becomes
  // 36 but 34.5 becomes 34. Ordinary rounding up would fail the 12-character case.
  const std::pair<std::string, int> cases[] = {
      {std::string(10, 'x'), 36},  // (81 - 10) / 2 = 35.5
      {std::string(12, 'x'), 34},  // 34.5
      {std::string(11, 'x'), 35},
      {std::string(13, 'x'), 34},  // 34 exactly
      {std::string(1, 'x'), 40},
      {std::string(80, 'x'), 1},  // 0.5 rounds to column 0: the edge
  };
  for (const auto& [text, col] : cases) {
    SCOPED_TRACE(text.size());
    TestApp t;
    Center(t.app, 5, 14, 1, text);
    EXPECT_EQ(t.Text(5, col, static_cast<int>(text.size())), text);
    EXPECT_EQ(t.At(5, col).attr, MakeAttr(14, 1));
    // Text that starts at column 1 has no cell to its left to check.
    if (col > 1) {
      EXPECT_EQ(t.At(5, col - 1).ch, ' ');
    }
  }
}

TEST(CenterTest, Character14IsRemoved) {
  TestApp t;
  // The removal must come before the centring: 10 remaining characters start at column 36, whereas
  // counting 12 would give column 34.
  Center(t.app, 5, 15, 1,
         "\x0e"
         "ABCDEFGHIJ"
         "\x0e");
  EXPECT_EQ(t.Text(5, 36, 10), "ABCDEFGHIJ");
}

// ------------------------------------------------------------------ PopUp

// Keys that photograph the screen when the pop-up first waits.
class SnapshotKeys : public KeySource {
 public:
  explicit SnapshotKeys(const CellScreen& s) : screen_(s) {}
  std::string Poll(int) override {
    ++polls;
    // Later polls leave the first picture alone, so it shows the box before PopUp puts the old
    // cells back.
    if (shot.empty()) shot = screen_.Cells();
    return key;
  }
  std::vector<Cell> shot;
  std::string key = "x";
  int polls = 0;

 private:
  const CellScreen& screen_;
};

// Builds a second App on the services of the TestApp, with SnapshotKeys in place of its key
// source. Tests must pass p.app, not p.t.app, to have the screen photographed. The member order
// matters: keys refers to t.screen, and app refers to both, so t comes first and app last.
struct PopUpApp {
  PopUpApp()
      : keys(t.screen),
        app(Platform{t.screen, t.display, keys, t.clock, t.speaker, t.console,
                     t.files, t.env}) {
    // Keeps the clock from painting into row 1, which would spoil the comparison of the whole
    // screen.
    app.set.clock = false;
    app.scr.console_mode = false;
  }
  Cell Shot(int row, int col) const {
    // Cells lie row by row, 80 to a row, while row and col count from 1. The picture must have
    // been taken before this is called.
    return keys.shot[static_cast<size_t>(row - 1) * 80 + (col - 1)];
  }
  TestApp t;
  SnapshotKeys keys;
  App app;
};

TEST(PopUpTest, BoxCentredThenScreenRestoredWithBlink) {
  // Row 1: "HELLO" in white on blue. Row 2: a transparent cell, "ab" in
  // blinking yellow, a transparent cell, "c". Row 3: "XYZ" and the cells
  // run out.
  const std::string cells =
      std::string("|pbHELLO") + "\xff|Oeab\xff" + "c" + "XYZ";
  const std::string payload = Payload(5, 3, cells);
  struct Case {
    int lines;
    int top;
  };
  // The tops agree with (lines - 3) / 2 + 1 in whole numbers: 22 / 2 + 1 = 12, 40 / 2 + 1 = 21 and
  // 47 / 2 + 1 = 24.
  for (const Case& c : {Case{25, 12}, Case{43, 21}, Case{50, 24}}) {
    SCOPED_TRACE(c.lines);
    PopUpApp p;
    SetMode(p.app, c.lines);
    FillPattern(p.t.screen);
    p.t.screen.SetColor(3, 2);
    // A cursor and colour unlike those the box uses, so the checks at the end can tell whether
    // PopUp restored them.
    p.t.screen.Locate(c.lines - 3, 17);
    const std::vector<Cell> before = p.t.screen.Cells();
    const int64_t start = p.t.clock.Peek();

    // The leading zero byte marks the rest as the payload itself; without it the string would be
    // taken as a block name.
    PopUp(p.app, std::string(1, '\0') + payload);

    ASSERT_FALSE(p.keys.shot.empty());
    const int top = c.top;
    const int left = 38;  // (81 - 5) / 2 + 0.5
    const uint8_t white = MakeAttr(15, 1);
    // The code "Oe" means 30 on 4. It stays in force over the row ends, so the c and the XYZ of
    // the next row blink too.
    const uint8_t blink = MakeAttr(30, 4);
    auto under = [&](int r, int col) {
      return before[static_cast<size_t>(r - 1) * 80 + (col - 1)];
    };
    EXPECT_EQ(p.Shot(top, left - 1), under(top, left - 1));
    EXPECT_EQ(p.Shot(top, left), (Cell{'H', white}));
    EXPECT_EQ(p.Shot(top, left + 4), (Cell{'O', white}));
    EXPECT_EQ(p.Shot(top, left + 5), under(top, left + 5));
    EXPECT_EQ(p.Shot(top + 1, left), under(top + 1, left));  // transparent
    EXPECT_EQ(p.Shot(top + 1, left + 1), (Cell{'a', blink}));
    EXPECT_EQ(p.Shot(top + 1, left + 2), (Cell{'b', blink}));
    EXPECT_EQ(p.Shot(top + 1, left + 3), under(top + 1, left + 3));
    EXPECT_EQ(p.Shot(top + 1, left + 4), (Cell{'c', blink}));
    EXPECT_EQ(p.Shot(top + 2, left), (Cell{'X', blink}));
    // Row 3 has three of its five cells, so columns 41 and 42 keep what was under the box.
    EXPECT_EQ(p.Shot(top + 2, left + 3), under(top + 2, left + 3));
    EXPECT_EQ(p.Shot(top - 1, left), under(top - 1, left));
    EXPECT_EQ(p.Shot(top + 3, left), under(top + 3, left));

    // Every cell back as it was, blink bits included; the caller's cursor
    // and colour too.
    EXPECT_EQ(p.t.screen.Cells(), before);
    EXPECT_EQ(p.t.screen.CursorRow(), c.lines - 3);
    EXPECT_EQ(p.t.screen.CursorCol(), 17);
    EXPECT_EQ(p.t.screen.Attr(), MakeAttr(3, 2));
    // The key ended the wait at once.
    EXPECT_LT(p.t.clock.Peek() - start, 1000);
    EXPECT_EQ(p.keys.polls, 1);
    // A payload has no name of the quiet pop-ups: the low tone.
    ASSERT_EQ(p.t.speaker.tones.size(), 1u);
    EXPECT_EQ(p.t.speaker.tones[0].hz, 125);
  }
}

TEST(PopUpTest, WithoutAKeyWaitsTheFullTime) {
  TestApp t;
  t.FullScreen();
  FillPattern(t.screen);
  const std::vector<Cell> before = t.screen.Cells();
  const int64_t start = t.clock.Peek();
  PopUp(t.app, std::string(1, '\0') + Payload(3, 1, "abc"));
  // No key is queued, so the wait runs out by itself after 15 to 16 seconds of the test clock.
  EXPECT_GE(t.clock.Peek() - start, 15000);
  EXPECT_LT(t.clock.Peek() - start, 16000);
  EXPECT_EQ(t.screen.Cells(), before);
}

TEST(PopUpTest, MissingBlockReturnsAtOnceSilently) {
  TestApp t;
  t.FullScreen();
  FillPattern(t.screen);
  const std::vector<Cell> before = t.screen.Cells();
  const int64_t start = t.clock.Peek();
  PopUp(t.app, "nonet");  // no resource file: nothing found
  // An inline payload of no bytes, and then one with a width but no height, count as not found: no
  // tone, no wait and no change to the screen.
  PopUp(t.app, std::string(1, '\0'));
  PopUp(t.app, std::string(1, '\0') + "\x05");  // no height byte
  EXPECT_LT(t.clock.Peek() - start, 1000);
  EXPECT_TRUE(t.speaker.tones.empty());
  EXPECT_EQ(t.screen.Cells(), before);
}

TEST(PopUpTest, BoxTallerThanTheScreenDoesNotCrash) {
  TestApp t;
  t.FullScreen();
  // Queued beforehand so that the pop-up ends without the long wait.
  t.keys.Key("x");
  FillPattern(t.screen);
  const std::vector<Cell> before = t.screen.Cells();
  // Thirty rows on a 25-row screen cannot be centred inside it, so both saving and painting must
  // cope with rows that do not exist.
  PopUp(t.app,
        std::string(1, '\0') + Payload(80, 30, std::string(80 * 30, '#')));
  EXPECT_EQ(t.screen.Cells(), before);
}

TEST(PopUpTest, ToneByName) {
  const std::string box = Payload(4, 1, "|pbOK!!");
  const std::vector<std::pair<std::string, std::string>> blocks = {
      {"tagged", box},       {"untagged", box}, {"editkeys", box},
      {"itemtexthelp", box}, {"nonet", box},    {"notags", box}};
  // The second value tells whether the low tone is expected. The capitals in "UNTAGGED" and
  // "NoTags" require the block lookup, and the choice of quiet names, to ignore case.
  const std::pair<std::string, bool> cases[] = {
      {"tagged", false},       {"UNTAGGED", false}, {"editkeys", false},
      {"itemtexthelp", false}, {"nonet", true},     {"NoTags", true},
  };
  for (const auto& [name, tone] : cases) {
    SCOPED_TRACE(name);
    TestApp t;
    LoadScreens(t, blocks);
    // A missing block is silent as well, so without this guard the quiet cases could pass with no
    // resource file loaded.
    ASSERT_FALSE(GetGUI(t.app, "tagged").empty());
    t.FullScreen();
    t.keys.Key("x");
    PopUp(t.app, name);
    // The key has been consumed, which proves that the box was really found and waited.
    EXPECT_EQ(t.keys.Pending(), 0u);
    EXPECT_EQ(t.speaker.tones.size(), tone ? 1u : 0u);
  }
}

// ------------------------------------------------------------- title screen

TEST(ShowLogoTest, BannerOn25RowsThenAPauseAKeyEnds) {
  for (const bool key : {true, false}) {
    SCOPED_TRACE(key);
    TestApp t;
    LoadScreens(t, {{"mainlogo", Payload(80, 2, "|oaLOGO")}});
    // Starting from 50 rows shows that ShowLogo itself changes to 25.
    t.screen.Reset(50);
    // The clock is switched on so that the blank row 1 below proves the title screen leaves it
    // out.
    t.app.set.clock = true;
    if (key) t.keys.Key("x");
    const int64_t start = t.clock.Peek();
    ShowLogo(t.app);
    EXPECT_EQ(t.app.scr.lines, 25);
    EXPECT_EQ(t.screen.Rows(), 25);
    ASSERT_EQ(kProductBanner.size(), 13u);
    const int col = 34;  // (81 - 13) / 2
    EXPECT_EQ(t.Text(16, col, static_cast<int>(kProductBanner.size())),
              kProductBanner);
    EXPECT_EQ(t.At(16, col).attr, MakeAttr(7, 0));
    EXPECT_EQ(t.At(16, col - 1).ch, ' ');
    EXPECT_EQ(t.Text(8, 1, 4), "LOGO");
    EXPECT_EQ(t.At(8, 1).attr, MakeAttr(14, 0));
    // Pushed to the terminal although the program is still in console
    // mode; no clock on the title screen.
    EXPECT_EQ(t.display.presents, 1);
    EXPECT_TRUE(t.app.scr.console_mode);
    EXPECT_EQ(t.Text(1), std::string(80, ' '));
    const int64_t waited = t.clock.Peek() - start;
    // A waiting key ends the pause early and is removed from the queue; otherwise the pause lasts
    // two to three seconds.
    if (key) {
      EXPECT_EQ(t.keys.Pending(), 0u);
      EXPECT_LT(waited, 500);
    } else {
      EXPECT_GE(waited, 2000);
      EXPECT_LT(waited, 3000);
    }
  }
}

}  // namespace
}  // namespace vx2
