/*
 * Runs the help texts, the topic lists and the main help against a resource file built for the
 * test, with a scripted key source. Load writes the blocks and reads the table, and has to come
 * before any help call. The viewers leave their drawing on the screen, so most checks read it
 * after the call has returned. Where a viewer should still be open, the keys are left to run out:
 * the KeysExhausted exception then stops the program at that point with the screen as the user
 * would see it.
 */
#include "ui/help_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rescomp/bin_format.h"
#include "support/test_app.h"
#include "ui/menu_blocks.h"
#include "ui/resource_file.h"
#include "ui/screens.h"

namespace vx2 {
namespace {

using test::TestApp;

const std::string kEsc = "\x1b";
const std::string kEnter = "\r";
constexpr int kUp = 72, kDown = 80, kPgUp = 73, kPgDn = 81, kHome = 71,
              kEndKey = 79;
// In code page 437 these codes are the arrows at the two ends of the scroll bar.
const char kArrowUp = 24, kArrowDown = 25;

// The text of a line is its own number, so the first visible line tells how far the window has
// scrolled.
std::vector<std::string> Numbered(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

// The list of installed files is emptied first, so that the file written here is the one used.
// LoadATable has to follow the write, as it reads the table of the new file.
void Load(TestApp& t, const std::vector<rescomp::Block>& blocks) {
  t.app.gui.installed.clear();
  t.dir.Write("VEXA2GUI.BIN", rescomp::BuildBin(blocks));
  LoadATable(t.app);
}

// The first line shown in the help text window (row 5), by its number.
std::string TopLine(const TestApp& t) { return t.Text(5, 3, 10); }

// On 25 rows the window holds 20 lines, so the last possible top line is n - 19: 11 for 30 lines,
// 41 for 60. A page that would go too far is cut to the limit in silence; only a key that cannot
// move at all, or an unknown one, sounds a tone. With 60 lines three page downs go 1, 21, 41 and
// then sound. The digits work like the arrow and paging keys on the number pad.
TEST(ExtHelpTest, PagingKeys) {
  struct Case {
    const char* what;
    int lines;
    std::vector<std::string> keys;  // before ESC
    std::string top;                // the first line shown afterwards
    int tones;
  };
  // An extended key is a zero byte followed by its scan code.
  auto ext = [](int scan) {
    return std::string(1, '\0') + static_cast<char>(scan);
  };
  const Case cases[] = {
      {"exactly a window: nothing moves",
       20,
       {ext(kDown), ext(kPgDn), ext(kEndKey), ext(kUp), ext(kHome), ext(kPgUp)},
       "line 1    ",
       6},
      {"down and up", 30, {ext(kDown), "2", "8"}, "line 2    ", 0},
      {"page down is 20 lines, at most n - h", 30, {"3"}, "line 11   ", 0},
      {"page down twice stops at the end",
       60,
       {"3", "3", "3"},
       "line 41   ",
       1},
      {"page up from 5 goes to 1",
       60,
       {"2", "2", "2", "2", "9"},
       "line 1    ",
       0},
      {"page up from the end is 20 lines", 60, {"1", "9"}, "line 21   ", 0},
      {"end then home", 60, {"1", "7"}, "line 1    ", 0},
      {"end", 60, {ext(kEndKey)}, "line 41   ", 0},
      {"an unknown key", 60, {"x"}, "line 1    ", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestApp t;
    t.FullScreen();
    Load(t, {test::HelpText("pl", "Packet selection", Numbered(c.lines))});
    for (const std::string& k : c.keys) t.keys.Key(k);
    t.keys.Key(kEsc);
    // The help code is given in capitals while the block was built with pl, so the case of the
    // code must not matter.
    EXPECT_TRUE(ExtHelp(t.app, "PL"));
    EXPECT_EQ(TopLine(t), c.top);
    EXPECT_EQ(t.speaker.tones.size(), static_cast<size_t>(c.tones));
    EXPECT_FALSE(t.app.scr.main_on_display);
    EXPECT_EQ(t.Text(2, 18, 16), "Packet selection");
    // The scroll bar only when there is more than a window.
    EXPECT_EQ(t.At(5, 80).ch == kArrowUp, c.lines > 20);
  }
}

// Lines are 76 columns wide, 3 to 78. Shorter ones are padded and rows without text are filled
// with blanks, so that nothing of an earlier screen shows through; the 90 characters are cut, not
// wrapped.
TEST(ExtHelpTest, ShortTextIsPaddedAndLongLinesCut) {
  TestApp t;
  t.FullScreen();
  Load(t, {test::HelpText("sf", "Search form",
                          {"first", "", std::string(90, 'x')})});
  t.keys.Key(kEsc);
  EXPECT_TRUE(ExtHelp(t.app, "sf"));
  EXPECT_EQ(t.Text(5, 3, 76), "first" + std::string(71, ' '));
  EXPECT_EQ(t.Text(7, 3, 77), std::string(76, 'x') + t.Text(7, 79, 1));
  EXPECT_EQ(t.Text(24, 3, 76), std::string(76, ' '));
  EXPECT_EQ(t.At(8, 3).attr, MakeAttr(15, 1));
}

TEST(ExtHelpTest, TallScreensShowMoreLinesAndTheBarReachesTheBottom) {
  TestApp t;
  t.FullScreen();
  SetMode(t.app, 50);
  ASSERT_EQ(t.app.scr.lines, 50);
  Load(t, {test::HelpText("types", "Item types", Numbered(100))});
  t.keys.Key("1");
  t.keys.Key(kEsc);
  EXPECT_TRUE(ExtHelp(t.app, "types"));
  EXPECT_EQ(TopLine(t), "line 56   ");  // 100 - 44
  EXPECT_EQ(t.Text(49, 3, 8), "line 100");
  EXPECT_EQ(t.At(49, 80).ch, kArrowDown);
}

// Fills the whole screen first, row 12 with the letter m, to show that the message box puts back
// what it covered.
TEST(ExtHelpTest, MissingCodeShowsTheFramedMessageAndLeavesTheScreen) {
  TestApp t;
  t.FullScreen();
  Load(t, {test::HelpText("pl", "x", {"y"})});
  for (int r = 1; r <= 25; ++r)
    PrintAt(t.app, r, 1, 7, 0, std::string(80, 'a' + r));
  const std::string row12 = t.Text(12);
  // No key is queued here, and the key source gives up with an exception after a number of vain
  // requests. The high limit lets the message wait until its own time is over.
  t.keys.patience = 1000000;
  const int64_t start = t.clock.Peek();
  EXPECT_FALSE(ExtHelp(t.app, "NoSuch"));
  EXPECT_EQ(t.speaker.tones.size(), 1u);  // the low tone of the pop-up
  EXPECT_EQ(t.Text(12), row12);
  EXPECT_GE(t.clock.Peek() - start, 15000);  // it waited its 15 seconds
}

TEST(ExtHelpTest, FramedMessageNamesTheMissingBlock) {
  TestApp t;
  t.FullScreen();
  Load(t, {test::HelpText("pl", "x", {"y"})});
  CellScreen seen = t.screen;
  // The message has vanished again when ExtHelp returns, so the screen is copied at the moment the
  // key is asked for.
  t.keys.before_key = [&](const std::string&) { seen = t.screen; };
  t.keys.Key("x");  // ends the message early
  const int64_t start = t.clock.Peek();
  EXPECT_FALSE(ExtHelp(t.app, "nd"));
  const std::string msg = "Error: 'HELP_TEXT_ND' not found in VEXA2GUI.BIN!";
  // Width m + 8, height 4, centred: columns 12..67, rows 11..14.
  const int left = (81 - static_cast<int>(msg.size()) - 8 + 1) / 2;
  EXPECT_EQ(seen.RowText(12).substr(static_cast<size_t>(left + 2), msg.size()),
            msg);
  EXPECT_EQ(seen.At(12, left + 3).attr, MakeAttr(14, 1));
  EXPECT_EQ(seen.At(11, left).ch, 219);
  EXPECT_EQ(seen.At(14, left + 2).attr, MakeAttr(15, 0));  // the shadow
  EXPECT_LT(t.clock.Peek() - start, 15000);
}

// A block that exists but has no lines also returns false, but silently: the tone and the message
// belong to a missing block.
TEST(ExtHelpTest, EmptyTextShowsNothing) {
  TestApp t;
  t.FullScreen();
  Load(t, {test::HelpText("pl", "x", {})});
  EXPECT_FALSE(ExtHelp(t.app, "pl"));
  EXPECT_TRUE(t.speaker.tones.empty());
}

// As many topics as the main help has positions.
std::vector<std::string> FourteenTopics() {
  std::vector<std::string> topics;
  for (int i = 1; i <= 14; ++i) topics.push_back("Topic " + std::to_string(i));
  return topics;
}

// End puts the bar on topic 14 and four steps up reach topic 10, whose position opens a help text
// and not a list. The exception comes while that text waits for a key, so it is still on the
// screen.
TEST(MainHelpTest, TopicTenOpensItsTextDirectly) {
  TestApp t;
  t.FullScreen();
  Load(t, {test::HelpIndex(FourteenTopics()),
           test::HelpText("about", "About this program", {"Made for you."})});
  t.keys.Ext(kEndKey);  // topic 14
  t.keys.Ext(kUp);
  t.keys.Ext(kUp);
  t.keys.Ext(kUp);
  t.keys.Ext(kUp);  // topic 10
  t.keys.Key(kEnter);
  t.keys.patience = 1;
  EXPECT_THROW(MainHelp(t.app), test::KeysExhausted);
  EXPECT_EQ(t.Text(2, 18, 18), "About this program");
  EXPECT_EQ(t.Text(5, 3, 13), "Made for you.");
}

// The list has seven rows here, 10 to 16. Moving down one gives row 11 the bar colours from the
// settings and must set row 10 back to the normal colours.
TEST(MainHelpTest, ListShowsTopicsAndEscLeaves) {
  TestApp t;
  t.FullScreen();
  Load(t, {test::HelpIndex(FourteenTopics())});
  t.keys.Ext(kDown);
  t.keys.Key(kEsc);
  MainHelp(t.app);
  EXPECT_EQ(t.Text(10, 5, 26), " Topic 1                  ");
  EXPECT_EQ(t.Text(16, 5, 26), " Topic 7                  ");
  EXPECT_EQ(t.At(11, 6).attr,
            MakeAttr(t.app.set.cbar_fore, t.app.set.cbar_back));
  EXPECT_EQ(t.At(10, 6).attr, MakeAttr(15, 1));
  EXPECT_EQ(t.At(10, 4).ch, kArrowUp);  // 14 topics, 7 rows: a scroll bar
  EXPECT_EQ(t.At(16, 4).ch, kArrowDown);
}

// Rows 9 to 42 hold 34 of the 40 commands, so the list needs a scroll bar.
TEST(TopicListTest, FiftyLinesShowThirtyFourCommandsWithTheirBar) {
  TestApp t;
  t.FullScreen();
  SetMode(t.app, 50);
  std::vector<test::HelpCommand> commands;
  for (int i = 1; i <= 40; ++i) {
    // The four fields are the command's name, its key, the code of its help text and the
    // description shown on the message line.
    commands.push_back({"Command " + std::to_string(i),
                        "Alt+" + std::to_string(i), "c" + std::to_string(i),
                        "Does thing " + std::to_string(i)});
  }
  Load(t, {test::HelpTopic("selpack", commands)});
  t.keys.Ext(kDown);
  t.keys.Key(kEsc);
  TopicList(t.app, 2, "HELP: Packets");
  EXPECT_EQ(t.Text(9, 18, 32), " Command 1                      ");
  EXPECT_EQ(t.Text(42, 18, 12), " Command 34 ");
  EXPECT_EQ(t.Text(10, 51, 12), " Alt+2      ");
  EXPECT_EQ(t.At(9, 63).ch, kArrowUp);
  EXPECT_EQ(t.At(42, 63).ch, kArrowDown);
  // The title centred on row 7: (81 - 13) / 2 = 34.
  EXPECT_EQ(t.Text(7, 34, 13), "HELP: Packets");
  // The bar moved to command 2 and its description is on message line 1.
  EXPECT_NE(t.Text(BottomRow(t.app.scr, 21)).find("Does thing 2"),
            std::string::npos);
}

// The code LoadNew finds the block loadnew, so upper and lower case are treated alike. Exit has an
// empty code and therefore no text to open; the bar has to move to the second command first.
TEST(TopicListTest, EnterOpensTheCommandsTextAndComesBackToTheList) {
  TestApp t;
  t.FullScreen();
  Load(t, {test::HelpTopic(
               "exit", {{"Exit", "Alt+X", "", "Leaves"},
                        {"Load another", "Alt+K", "LoadNew", "Asks first"}}),
           test::HelpText("loadnew", "Loading another packet", {"Text."})});
  t.keys.Ext(kDown);
  t.keys.Key(kEnter);
  t.keys.patience = 1;
  // Escape closes only the text. The list then asks for another key, finds none and throws, which
  // proves that it was open again.
  EXPECT_THROW(
      {
        t.keys.Key(kEsc);
        TopicList(t.app, 14, "HELP: Exit");
      },
      test::KeysExhausted);
  // Back on the list after the text, with the bar where it was.
  EXPECT_EQ(t.Text(10, 18, 14), " Load another ");
  EXPECT_EQ(t.At(10, 19).attr,
            MakeAttr(t.app.set.cbar_fore, t.app.set.cbar_back));
  // (81 - 10) / 2 = 35.5: halves go to the even column.
  EXPECT_EQ(t.Text(7, 36, 10), "HELP: Exit");
}

// What each position of the main help opens: a help text of its own or
// a topic list.
TEST(TopicListTest, EveryPositionOpensItsOwnHelp) {
  const char* const texts[] = {"keysum", "about", "comopt", "types"};
  const char* const topics[] = {"selpack", "selitem", "view",    "tagmenu",
                                "search",  "delete",  "restore", "extract",
                                "config",  "exit"};
  std::vector<rescomp::Block> blocks;
  for (const char* code : texts) {
    blocks.push_back(test::HelpText(code, std::string("Text ") + code, {"x"}));
  }
  for (const char* name : topics) {
    blocks.push_back(
        test::HelpTopic(name, {{std::string("Cmd ") + name, "K", "", "x"}}));
  }
  // Positions 1, 10, 11 and 13 open a text, the others a list. The order must match the topics of
  // the main help, as only the position links the two.
  const std::vector<std::string> opens = {
      "Text keysum", "Cmd selpack", "Cmd selitem", "Cmd view",    "Cmd tagmenu",
      "Cmd search",  "Cmd delete",  "Cmd restore", "Cmd extract", "Text about",
      "Text comopt", "Cmd config",  "Text types",  "Cmd exit"};
  for (int p = 1; p <= 14; ++p) {
    SCOPED_TRACE(p);
    TestApp t;
    t.FullScreen();
    Load(t, blocks);
    // No key is queued, so the call stops at its first wait with the opening screen drawn.
    t.keys.patience = 1;
    EXPECT_THROW(TopicList(t.app, p), test::KeysExhausted);
    const std::string& want = opens[static_cast<size_t>(p - 1)];
    const bool text = want.rfind("Text", 0) == 0;
    // A text shows its title on row 2 from column 18, a list its first command on row 9 from
    // column 19, after one blank.
    EXPECT_EQ(text ? t.Text(2, 18, static_cast<int>(want.size()))
                   : t.Text(9, 19, static_cast<int>(want.size())),
              want);
  }
}

// The program's own help lists its topics in the order of their positions,
// each named for what its position opens.
TEST(MainHelpTest, TheTopicsOfTheResourceFileAreInTheirOrder) {
  TestApp t;
  t.FullScreen();
  // Uses the resource file from the build directory in place of one written by the test, so this
  // checks the real help text.
  t.app.gui.installed = {std::string(VX2_BINARY_DIR) + "/VEXA2GUI.BIN"};
  LoadATable(t.app);
  SetMode(t.app, 50);  // every topic on one page
  t.keys.Key(kEsc);
  MainHelp(t.app);
  const std::vector<std::string> names = {"Key summary",
                                          "Selecting a packet",
                                          "Selecting items",
                                          "Viewing items",
                                          "Tag menu",
                                          "Searching",
                                          "Deleting items",
                                          "Restoring items",
                                          "Extracting items",
                                          "About VEXA-II",
                                          "Command line options",
                                          "Configuration",
                                          "Item types",
                                          "Loading and exiting"};
  for (size_t i = 0; i < names.size(); ++i) {
    std::string shown = t.Text(10 + static_cast<int>(i), 6, 24);
    // Cuts the padding on the right. For a blank row find_last_not_of gives npos, and npos + 1
    // wraps to 0, so the whole string is erased and the comparison fails with an empty name.
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(shown, names[i]) << "position " << i + 1;
  }
}

// No key is queued, so the three calls have to return without waiting for one, and they do so
// without a tone.
TEST(TopicListTest, MissingOrEmptyTopicDoesNotOpen) {
  TestApp t;
  t.FullScreen();
  Load(t, {test::HelpTopic("view", {})});
  TopicList(t.app, 4);   // a count of 0
  TopicList(t.app, 3);   // no block
  TopicList(t.app, 15);  // no such position
  EXPECT_TRUE(t.speaker.tones.empty());
}

}  // namespace
}  // namespace vx2
