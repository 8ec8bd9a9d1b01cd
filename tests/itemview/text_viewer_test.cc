#include "itemview/text_viewer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "files/file_access.h"
#include "items/item_types.h"
#include "itemview/text_viewer_rig.h"
#include "netdata/node_database.h"
#include "platform/cell_screen.h"
#include "platform/error_numbers.h"
#include "select/item_flags.h"

namespace vx2 {
namespace {

using fixture::Item;
using Rows = std::vector<std::pair<std::string, std::string>>;
using test::ViewerRig;

Item Typed(uint16_t main_type, uint16_t minor_type, std::string text,
           uint16_t method = 0) {
  Item i;
  i.main_type = main_type;
  i.minor_type = minor_type;
  i.method = method;
  i.text = std::move(text);
  return i;
}

// A text with its zero bytes: the whole literal but its final zero.
template <size_t N>
std::string Bytes(const char (&s)[N]) {
  return std::string(s, N - 1);
}

struct BoxCase {
  const char* name;
  Item item;
  Rows box;
  std::vector<std::string> body;
};

TEST(TextViewerTest, SummaryBoxesAndBodies) {
  const std::string skipped(44, 'x');
  const BoxCase cases[] = {
      {"e-mail",
       Typed(2, 0,
             Bytes("Hello\0Alice #1 @1\r\nDate line\r\nBody one\r\n"
                   "Body two\r\n")),
       {{"Item #", "1 of 1 [Type 2/0]"},
        {"To", "#1 @2 Demo"},
        {"Title", "Hello"},
        {"Author", "Alice #1 @1"},
        {"Date", "Date line"}},
       {"Body one", "Body two"}},
      {"e-mail by name",
       Typed(7, 0, Bytes("Bob\0Hi Bob\0Alice@1\r\nToday\r\nText\r\n")),
       {{"Item #", "1 of 1 [Type 7/0]"},
        {"To", "Bob"},
        {"Title", "Hi Bob"},
        {"Author", "Alice@1"},
        {"Date", "Today"}},
       {"Text"}},
      {"post by name",
       Typed(26, 0,
             Bytes("GENERAL\0All\0Topic\0Carol@1\r\nMonday\r\nPost body\r\n")),
       {{"Item #", "1 of 1 [Type 26/0]"},
        {"Post", "Demo SubType GENERAL"},
        {"Title", "Topic"},
        {"Author", "Carol@1"},
        {"Date", "Monday"},
        {"To", "#1 @2"}},
       {"Post body"}},
      {"add response, not under automatic control",
       Typed(18, 7, "\x03"),
       {{"Item #", "1 of 1 [Type 18/7]"},
        {"To", "#1 @2 Demo"},
        {"Add", "Demo SubType 7"},
        {"System", "@1"}},
       {"That sub is not under automatic control."}},
      {"add response, unknown code",
       Typed(18, 7, "\x09"),
       {{"Item #", "1 of 1 [Type 18/7]"},
        {"To", "#1 @2 Demo"},
        {"Add", "Demo SubType 7"},
        {"System", "@1"}},
       {"[Unknown response code 9]"}},
      {"add response with its subtype name",
       Typed(18, 0, Bytes("ABC\0\0")),
       {{"Item #", "1 of 1 [Type 18/0]"},
        {"To", "#1 @2 Demo"},
        {"Add", "Demo SubType ABC"},
        {"System", "@1"}},
       {"You have been added to the sub."}},
      {"add request with its header lines",
       Typed(18, 0, Bytes("RETRO\0\x01Join\0Ann #4 @1\r\nMon\r\nPlease\r\n")),
       {{"Item #", "1 of 1 [Type 18/0]"},
        {"To", "#1 @2 Demo"},
        {"Add", "Demo SubType RETRO"},
        {"System", "@1"},
        {"Date", "Mon"}},
       {"Please"}},
      {"short message, method 0",
       Typed(15, 0, "Hello there\r\n"),
       {{"Item #", "1 of 1 [Type 15/0]"}, {"SSM", "From Demo 1@1 To 1@2"}},
       {"Hello there"}},
      {"short message, method 3",
       Typed(15, 0, skipped + "Visible\r\n", 3),
       {{"Item #", "1 of 1 [Type 15/0, Method 3]"},
        {"Name", "(label)"},
        {"From", "#1 @1"},
        {"To", "#1 @2"}},
       {"Visible"}},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerRig v;
    v.Load({c.item});
    v.Type(" ");
    EXPECT_EQ(v.View(1), -1);
    ASSERT_EQ(v.shots.size(), 1u);
    Rows expected = c.box;
    for (auto& row : expected) {
      if (row.second == "(label)") row.second = ItemName(v.t.app, 1, 15, 0);
    }
    EXPECT_EQ(ViewerRig::Box(v.First()), expected);
    EXPECT_EQ(ViewerRig::Body(v.First()), c.body);
    // The box in its frame colour, the values in theirs.
    EXPECT_EQ(v.First().At(1, 1).ch, 201);
    EXPECT_EQ(v.First().At(2, 1).attr, v.t.app.set.color[7]);
    EXPECT_EQ(v.First().At(2, 3).attr, v.t.app.set.color[4]);
  }
}

TEST(TextViewerTest, AQorNetUpItemNamesItsRecordAndSkipsIt) {
  fixture::QorRecord record;
  record.kind = 2;
  record.kind_number = 3;
  const fixture::Bytes bytes = record.Encode();
  ViewerRig v;
  v.Load({Typed(27, 0,
                std::string(bytes.begin(), bytes.end()) + "Node list\r\n")});
  v.Type(" ");
  v.View(1);
  EXPECT_EQ(ViewerRig::Box(v.First()), (Rows{{"Item #", "1 of 1 [Type 27/0]"},
                                             {"QORnet", "BBSLIST.3"},
                                             {"To", "#1 @2"}}));
  EXPECT_EQ(ViewerRig::Body(v.First()), std::vector<std::string>{"Node list"});
}

TEST(TextViewerTest, AResponseCountsEightLinesAndShowsItsMessageOnce) {
  ViewerRig v;
  v.Load({Typed(18, 7, "\x03")});
  v.Type(" ");
  v.View(1);
  EXPECT_EQ(v.totals.at(0), 8);
  int found = 0;
  for (int r = 1; r < 25; ++r) {
    found += ViewerRig::Row(v.First(), r) ==
             "That sub is not under automatic control.";
  }
  EXPECT_EQ(found, 1);
}

TEST(TextViewerTest, NodeNamesInTheBoxes) {
  ViewerRig v;
  fixture::NodeRecord home, far;
  home.node = 1;
  home.name = "Home Base";
  far.node = 2;
  far.name = "Far Away";
  v.t.dir.Write("net/BBSDATA.NET", fixture::NodeList({home, far}));
  ASSERT_TRUE(ReadNet(v.t.app, v.t.dir.path() + "/net/"));
  Item one = Typed(3, 0, "x\r\n", 1);
  one.To({2});
  Item routed = Typed(2, 0, Bytes("T\0A@1@3\r\nD\r\nB\r\n"));
  Item ticks = Typed(2, 0, Bytes("T\0A``x\r\nD\r\nB\r\n"));
  Item missing = Typed(2, 0, Bytes("T\0A@1@3\r\nD\r\nB\r\n"));
  missing.from_node = 9;
  v.Load({one, routed, ticks, missing});
  v.Type("6666 ");
  v.View(1);
  ASSERT_EQ(v.shots.size(), 5u);
  // A one-entry list: the entry and its name.
  EXPECT_EQ(ViewerRig::Box(v.shots[0]).at(3),
            std::make_pair(std::string("To"), std::string("@2 [Far Away]")));
  EXPECT_EQ(
      ViewerRig::Box(v.shots[0]).at(2),
      std::make_pair(std::string("From"), std::string("#1 @1 [Home Base]")));
  // A sender line with its own route, one with "``", and an unknown node.
  EXPECT_EQ(ViewerRig::Box(v.shots[1]).at(3).second, "A@1@3");
  EXPECT_EQ(ViewerRig::Box(v.shots[2]).at(3).second, "A``x");
  EXPECT_EQ(ViewerRig::Box(v.shots[3]).at(3).second,
            "A@1@3 <<< nonexistent >>>");
}

TEST(TextViewerTest, ItemsWithoutTextGetTheirPanel) {
  struct Case {
    const char* name;
    Item item;
    const char* message;
  } cases[] = {
      {"text length 0", Typed(2, 0, ""), "It has no text segment!"},
      {"add request with text", Typed(16, 0, Bytes("ABC\0")),
       "It has no text segment!"},
      {"negative length",
       [] {
         Item i = Typed(2, 0, "abc");
         i.text_length = -5;
         return i;
       }(),
       "It is not properly formatted!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerRig v;
    v.Load({c.item, Typed(2, 0, Bytes("T\0S\r\nD\r\nB\r\n"))});
    v.Type("x");  // any other key leaves the panel
    EXPECT_EQ(v.View(1), -1);
    EXPECT_EQ(v.item, 1);
    EXPECT_EQ(v.LoTones(), 1);
    const CellScreen& s = v.First();
    EXPECT_EQ(s.RowText(9).substr(22, 6), "1 of 2");
    EXPECT_EQ(s.At(9, 23).attr, MakeAttr(11, 1));
    EXPECT_EQ(s.At(9, 25).attr, MakeAttr(14, 1));
    EXPECT_NE(s.RowText(14).find(c.message), std::string::npos);
  }
  ViewerRig v;
  v.Load({Typed(16, 0, Bytes("ABC\0"))});
  v.Type("x");
  v.View(1);
  EXPECT_EQ(v.First().RowText(10).substr(22, 18), "16/0 [SubType ABC]");
  EXPECT_EQ(v.First().RowText(11).substr(22, 7), "4 Bytes");
}

TEST(TextViewerTest, HeaderLinesEndedByLineFeedsReadLikeCrLf) {
  const std::string crlf = Bytes("Title\0Sender@1\r\nThe date\r\nBody\r\n");
  const char* forms[] = {"\n", "\n\n"};
  ViewerRig base;
  base.Load({Typed(2, 0, crlf)});
  base.Type(" ");
  base.View(1);
  for (const char* end : forms) {
    SCOPED_TRACE(std::string(end).size());
    std::string text =
        Bytes("Title\0Sender@1") + end + "The date" + end + "Body" + end;
    ViewerRig v;
    v.Load({Typed(2, 0, text)});
    v.Type(" ");
    v.View(1);
    EXPECT_EQ(ViewerRig::Box(v.First()), ViewerRig::Box(base.First()));
    EXPECT_EQ(ViewerRig::Body(v.First()), ViewerRig::Body(base.First()));
  }
  // A lone CR in place of the title's zero byte.
  ViewerRig v;
  v.Load({Typed(2, 0, "Title\rSender@1\nThe date\nBody\n")});
  v.Type(" ");
  v.View(1);
  EXPECT_EQ(ViewerRig::Box(v.First()), ViewerRig::Box(base.First()));
  EXPECT_EQ(ViewerRig::Body(v.First()), std::vector<std::string>{"Body"});
}

TEST(TextViewerTest, AZeroByteAfterTheDateLineMovesTheBodyStart) {
  ViewerRig v;
  v.Load({Typed(2, 0, Bytes("T\0S@1\r\nD\r\nHidden\0Body\r\n")),
          Typed(2, 0, Bytes("T\0S@1\r\nD\r\nFirst\r\nBody\r\n"))});
  v.Type("6 ");
  v.View(1);
  EXPECT_EQ(ViewerRig::Body(v.shots.at(0)), std::vector<std::string>{"Body"});
  EXPECT_EQ(ViewerRig::Body(v.shots.at(1)),
            (std::vector<std::string>{"First", "Body"}));
}

TEST(TextViewerTest, OptionalLines) {
  const std::string text = Bytes(
      "T\0S@1\r\nD\r\nA\r\n\x04"
      "1one\r\n\x04"
      "3three\r\n"
      "\x04"
      "0FidoAddr: 1:2/3\r\nZ\r\n");
  struct Case {
    bool opt_lines;
    int opt_val;
    std::vector<std::string> body;
  } cases[] = {
      {false, 0, {"A", "Z"}},
      {true, 2, {"A", "three", "Z"}},
      {true, 0, {"A", "one", "three", "Z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opt_val);
    ViewerRig v;
    v.t.app.set.opt_lines = c.opt_lines;
    v.t.app.set.opt_val = c.opt_val;
    v.Load({Typed(2, 0, text)});
    v.Type(" ");
    v.View(1);
    EXPECT_EQ(ViewerRig::Body(v.First()), c.body);
    // The FidoAddr line is never shown, and names the destination.
    EXPECT_EQ(ViewerRig::Box(v.First()).at(1),
              std::make_pair(std::string("FIDO"), std::string("To 1:2/3")));
    EXPECT_EQ(v.currents.at(0), v.totals.at(0));
  }
}

TEST(TextViewerTest, CentredLinesAndLineEnds) {
  ViewerRig v;
  v.Load({Typed(2, 0,
                Bytes("T\0S@1\r\nD\r\n\x02"
                      "Middle\r\nTrail   \x01\r\n"))});
  v.Type(" ");
  v.View(1);
  const std::vector<std::string> body = ViewerRig::Body(v.First());
  ASSERT_EQ(body.size(), 2u);
  EXPECT_EQ(body[0], std::string(37, ' ') + "Middle");
  EXPECT_EQ(body[1], "Trail");
  EXPECT_EQ(v.First().At(9 + 1, 6).ch, ' ');
}

// An e-mail of n numbered body lines.
Item LongMail(int n) {
  std::string text = Bytes("T\0S@1\r\nD\r\n");
  for (int i = 1; i <= n; ++i) text += "Line " + std::to_string(i) + "\r\n";
  return Typed(2, 0, text);
}

TEST(TextViewerTest, PauseStopsAtEveryScreenFull) {
  // The box takes 8 lines; the page is full after 23 rows.
  ViewerRig v;
  v.Load({LongMail(60)});
  v.Type("\r\r ");
  EXPECT_EQ(v.View(1), -1);
  ASSERT_EQ(v.currents.size(), 3u);
  EXPECT_EQ(v.currents[0], 23);
  EXPECT_EQ(v.currents[1], 46);
  EXPECT_EQ(v.currents[2], 68);  // the end
  EXPECT_EQ(v.totals[2], 68);
  EXPECT_EQ(ViewerRig::Row(v.shots[0], 23), "Line 15");
  // The pause mark blinks at a full page.
  EXPECT_EQ(v.shots[0].At(25, 4).ch, 254);
  EXPECT_EQ(v.shots[0].At(25, 4).attr, MakeAttr(12 + 16, 1));

  ViewerRig off;
  off.t.app.set.pause = false;
  off.Load({LongMail(60)});
  off.Type(" ");
  off.View(1);
  ASSERT_EQ(off.currents.size(), 1u);
  EXPECT_EQ(off.currents[0], 68);
  // The last line stays on the last row of the text area.
  EXPECT_EQ(ViewerRig::Row(off.shots[0], 24), "Line 60");
  EXPECT_EQ(ViewerRig::Row(off.shots[0], 23), "Line 59");
}

// While the text scrolls, "?" and F1 show the viewer's help; another
// extended key does not.
TEST(TextViewerTest, HelpKeysWhileTheTextScrolls) {
  const struct {
    int scan;  // 0: "?"
    bool help;
  } cases[] = {{0, true}, {59, true}, {60, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scan);
    ViewerRig v;
    v.t.clock.step_ms = 10;  // the viewer looks at the keys between lines
    v.t.app.set.pause = false;
    v.Load({LongMail(200)});
    bool help_seen = false;
    v.t.keys.before_key = [&](const std::string&) {
      for (int r = 1; r <= 25; ++r) {
        help_seen = help_seen || v.t.screen.RowText(r).find("Item Text Keys") !=
                                     std::string::npos;
      }
    };
    if (c.scan == 0) {
      v.Type("?");
    } else {
      v.Ext(c.scan);
    }
    if (c.help) v.Type("x");  // ends the help's pause
    v.t.keys.KeyAfter(1000, " ");
    EXPECT_EQ(v.View(1), -1);
    EXPECT_EQ(help_seen, c.help);
    EXPECT_EQ(v.t.keys.Pending(), 0u);
  }
}

TEST(TextViewerTest, ATallerViewerScreenWithMaxResolution) {
  ViewerRig v;
  v.t.app.set.scr_max_rez = true;
  v.t.app.set.vid_default = 43;
  v.Load({LongMail(60)});
  v.Type(" ");
  v.View(1);
  EXPECT_EQ(v.shots.at(0).Rows(), 43);
  EXPECT_EQ(v.currents.at(0), 41);
  // Back to the browser's rows afterwards.
  EXPECT_EQ(v.t.screen.Rows(), 25);
  EXPECT_EQ(v.t.app.scr.lines, 25);
}

// A window made too small for the 50-row viewer while a page waits: the
// page is printed again on the 25 rows left, ending where it ended, and the
// text goes on from there.
TEST(TextViewerTest, AWindowMadeSmallerGetsTheSamePageOnItsRows) {
  struct Case {
    const char* what;
    int lines;                   // of the item
    int last_row50;              // where the page ends on 50 rows
    int last_row25;              // and on 25
    std::string last_on_page;    // on the 50-row page and the 25-row one
    std::string first_on_page;   // row 1 of the 25-row page
    std::string last_next_page;  // after Enter
  } cases[] = {
      // A full page leaves the cursor on the row after its last line.
      {"at a full screen", 100, 48, 23, "Line 40", "Line 18", "Line 63"},
      {"at the end of the text", 30, 38, 24, "Line 30", "Line 7", "Line 30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewerRig v;
    v.t.app.set.scr_max_rez = true;
    v.t.app.set.vid_default = 50;
    v.Load({LongMail(c.lines)});
    v.t.keys.before_key = [&v](const std::string&) {
      v.shots.push_back(v.t.screen);
      if (v.shots.size() == 1) v.t.display.Resize(25);
    };
    // Alt+S as the window shrinks, typed again on the screen the shrink
    // left (the taller screen's rows moved into the 25-row layout), then
    // on the page printed anew; Enter for the next page.
    v.Ext(31);
    v.Ext(31);
    v.Type("\r ");
    EXPECT_EQ(v.View(1), -1);
    ASSERT_EQ(v.shots.size(), 4u);
    EXPECT_EQ(v.shots[0].Rows(), 50);
    EXPECT_EQ(ViewerRig::Row(v.shots[0], c.last_row50), c.last_on_page);
    const CellScreen& small = v.shots[2];
    ASSERT_EQ(small.Rows(), 25);
    EXPECT_EQ(ViewerRig::Row(small, 1), c.first_on_page);
    EXPECT_EQ(ViewerRig::Row(small, c.last_row25), c.last_on_page);
    EXPECT_EQ(ViewerRig::Row(v.shots[3], c.last_row25), c.last_next_page);
    EXPECT_TRUE(v.t.app.set.sound);
    EXPECT_EQ(v.t.app.scr.lines, 25);
  }
}

TEST(TextViewerTest, HeartColourEndsWithItsLineAndMusicAddsNoRow) {
  ViewerRig v;
  v.Load({Typed(2, 0,
                Bytes("T\0S@1\r\nD\r\n\x03"
                      "2Yellow\r\n\x1b[M CDE\x0e\r\n"
                      "Plain\r\n"))});
  v.Type(" ");
  v.View(1);
  const CellScreen& s = v.First();
  EXPECT_EQ(ViewerRig::Row(s, 9), "Yellow");
  EXPECT_EQ(s.At(9, 1).attr, v.t.app.set.color[2]);
  EXPECT_EQ(ViewerRig::Row(s, 10), "Plain");
  EXPECT_EQ(s.At(10, 1).attr, v.t.app.set.color[0]);
  EXPECT_EQ(v.currents.at(0), v.totals.at(0));
  EXPECT_EQ(v.t.speaker.music.size(), 1u);  // SOUND is on
}

TEST(TextViewerTest, SteppingAndItsWrap) {
  ViewerRig v;
  v.Load({LongMail(1), LongMail(2), LongMail(3)});
  v.Ext(75);    // Left on item 1: the last item
  v.Type("6");  // Right on the last: item 1
  v.Type("4");
  v.Type(" ");
  EXPECT_EQ(v.View(1), -1);
  EXPECT_EQ(v.item, 3);
  EXPECT_EQ(v.t.app.pkt.current, 3);
  ASSERT_EQ(v.shots.size(), 4u);
  EXPECT_EQ(ViewerRig::Box(v.shots[1]).at(0).second, "3 of 3 [Type 2/0]");
  EXPECT_EQ(ViewerRig::Box(v.shots[2]).at(0).second, "1 of 3 [Type 2/0]");
  EXPECT_EQ(ViewerRig::Box(v.shots[3]).at(0).second, "3 of 3 [Type 2/0]");
}

TEST(TextViewerTest, ASingleItemDoesNotStep) {
  ViewerRig v;
  v.Load({LongMail(2)});
  v.Ext(75);
  v.Ext(77);
  v.Type("46 ");
  EXPECT_EQ(v.View(1), -1);
  EXPECT_EQ(v.shots.size(), 5u);  // every key reached the end of the text
  EXPECT_EQ(v.item, 1);
  // Alt+G has nothing to go to.
  ViewerRig g;
  g.Load({LongMail(2)});
  g.Ext(34);
  g.Type(" ");
  g.View(1);
  EXPECT_EQ(g.LoTones(), 1);

  for (int scan : {75, 77}) {
    ViewerRig p;
    p.Load({Typed(2, 0, "")});
    p.Ext(scan);  // leaves the no-text panel
    EXPECT_EQ(p.View(1), -1);
    EXPECT_EQ(p.t.keys.Pending(), 0u);
  }
}

TEST(TextViewerTest, TagKeysAndTheirPopUps) {
  ViewerRig v;
  v.Load({LongMail(1), LongMail(1), LongMail(1)});
  // Tag, tag again, untag, untag again; each pop-up ends with a key.
  v.Type(
      "tx"
      "Tx"
      "ux"
      "Ux"
      " ");
  v.View(2);
  EXPECT_EQ(v.t.app.counts.tagged, 0);
  // "already_tagged" and "not_tagged" sound the tone, the others do not.
  EXPECT_EQ(v.LoTones(), 2);
  ASSERT_GE(v.shots.size(), 2u);
  EXPECT_NE(v.shots[1].RowText(13).find("Item tagged."), std::string::npos);
}

TEST(TextViewerTest, TaggedAndSearchHitSteps) {
  ViewerRig v;
  v.Load({LongMail(1), LongMail(1), LongMail(1), LongMail(1)});
  // No tags and no search: the pop-ups.
  v.Ext(157);
  v.Type("x");
  v.Ext(116);
  v.Type("x");
  // Item 4 tagged here: Alt+] and Alt+[ find it, the only one.
  v.Type("t");
  v.Type("x");
  v.Ext(27);
  v.Ext(26);
  v.Type(" ");
  EXPECT_EQ(v.View(4), -1);
  EXPECT_EQ(v.item, 4);
  EXPECT_NE(v.shots.at(1).RowText(13).find("No"), std::string::npos);
  EXPECT_EQ(v.t.app.counts.tagged, 1);

  ViewerRig w;
  w.Load({LongMail(1), LongMail(1), LongMail(1), LongMail(1)});
  SetTag(w.t.app, 3, kFlagTagged, TagMode::kSet);
  SetTag(w.t.app, 1, kFlagHit, TagMode::kSet);
  w.t.app.search.main_op = 4;  // every e-mail matches
  w.t.app.search.main_value = 2;
  w.Ext(157);  // next tagged: 3
  w.Ext(157);  // again: itself, the only one
  w.Ext(116);  // next hit: 4
  // The search looks at the keyboard and drops what it finds: the next key
  // comes after it.
  w.t.keys.KeyAfter(5, " ");
  w.View(2);
  ASSERT_EQ(w.shots.size(), 4u);
  EXPECT_EQ(ViewerRig::Box(w.shots[1]).at(0).second, "3 of 4 [Type 2/0]");
  EXPECT_EQ(ViewerRig::Box(w.shots[3]).at(0).second, "4 of 4 [Type 2/0]");
  EXPECT_EQ(w.item, 4);
}

// Ctrl+Left and Ctrl+Right search with the search form, as the browser
// does: a hit flag left by an older search does not count, and the items
// walked over get their flags anew.
TEST(TextViewerTest, SearchHitStepsSearchWithTheForm) {
  std::vector<Item> items;
  for (int i = 1; i <= 7; ++i) {
    Item mail = LongMail(1);
    mail.minor_type = static_cast<uint16_t>(i == 1 || i == 2 || i == 7);
    items.push_back(mail);
  }
  ViewerRig v;
  v.Load(items);
  v.t.app.search.minor_op = 4;  // minor type 1: items 1, 2 and 7
  v.t.app.search.minor_value = 1;
  // The last search went over items 1 and 2; item 5 kept a flag from one
  // before it.
  for (int32_t hit : {1, 2, 5}) SetTag(v.t.app, hit, kFlagHit, TagMode::kSet);
  v.Ext(116);  // Ctrl+Right from 4: 7, not 5
  // The search drops the keys typed while it runs: these come after it.
  v.t.keys.KeyAfter(5, ExtKey(115));  // Ctrl+Left from 7: 2
  v.t.keys.KeyAfter(5, " ");
  EXPECT_EQ(v.View(4), -1);
  ASSERT_EQ(v.shots.size(), 3u);
  EXPECT_EQ(ViewerRig::Box(v.shots[1]).at(0).second, "7 of 7 [Type 2/1]");
  EXPECT_EQ(ViewerRig::Box(v.shots[2]).at(0).second, "2 of 7 [Type 2/1]");
  EXPECT_EQ(v.item, 2);
  IndexRecord five;
  ASSERT_EQ(ReadIndex(v.t.app, 5, &five), 0);
  EXPECT_EQ(five.flags & kFlagHit, 0);  // walked over: not a hit
  EXPECT_EQ(v.t.app.counts.hits, 3);    // 1, 2 and 7
}

TEST(TextViewerTest, ToggleKeysHelpJumpAndRestart) {
  ViewerRig v;
  v.Load({LongMail(1), LongMail(2), LongMail(3)});
  v.Ext(25);  // Alt+P
  v.Ext(31);  // Alt+S
  v.Type("?x");
  v.Ext(34);  // Alt+G
  v.Type("3\r");
  v.Type("r ");
  v.View(1);
  EXPECT_FALSE(v.t.app.set.pause);
  EXPECT_FALSE(v.t.app.set.sound);
  EXPECT_EQ(v.item, 3);
  ASSERT_GE(v.shots.size(), 4u);
  EXPECT_EQ(v.shots[1].At(25, 16).ch, 254);  // the sound mark, still on
  EXPECT_EQ(v.shots[2].At(25, 16).ch, ' ');  // now off
}

TEST(TextViewerTest, EscLeavesLikeTheSpaceBar) {
  for (bool menus : {false, true}) {
    ViewerRig v;
    v.t.app.set.use_pull_down = menus;
    v.Load({LongMail(1), LongMail(1)});
    v.Type("\x1b");
    EXPECT_EQ(v.View(2), -1);
    EXPECT_EQ(v.item, 2);
  }
}

TEST(TextViewerTest, ThePacketIsReadLineByLineWhileShownAndByteWiseAfter) {
  ViewerRig v;
  v.Load({LongMail(1)});
  char mode = 0;
  v.t.keys.before_key = [&](const std::string&) {
    mode = FFile(v.t.app, v.t.app.pkt.packet_fn)->Mode();
  };
  v.Type(" ");
  v.View(1);
  EXPECT_EQ(mode, 'I');
  ASSERT_NE(FFile(v.t.app, v.t.app.pkt.packet_fn), nullptr);
  EXPECT_EQ(FFile(v.t.app, v.t.app.pkt.packet_fn)->Mode(), 'B');
}

TEST(TextViewerTest, FailuresShowTheirPanelsAndReturnZero) {
  {
    // The packet cannot be reopened for reading lines.
    ViewerRig v;
    v.Load({LongMail(1)});
    v.t.files.FailOpen("P1.NET", err::kFileNotFound, 1);
    v.t.app.set.max_retry = 0;
    v.Type("x");
    EXPECT_EQ(v.View(1), 0);
    EXPECT_NE(v.shots.back().RowText(13).find("Unable to read this item."),
              std::string::npos);
    EXPECT_EQ(v.t.app.pkt.packet_fn, 0);
    EXPECT_EQ(v.t.app.pkt.index_fn, 0);
  }
  {
    // The item cannot be read.
    ViewerRig v;
    v.Load({LongMail(1)});
    FClose(v.t.app, v.t.app.pkt.packet_fn);
    v.t.app.pkt.packet_fn = 0;
    v.Type("x");
    EXPECT_EQ(v.View(1), 0);
    EXPECT_NE(v.shots.at(0).RowText(13).find("Unable to read this item."),
              std::string::npos);
  }
  {
    // The packet cannot be reopened for byte access on the way out.
    ViewerRig v;
    v.Load({LongMail(1)});
    v.t.keys.before_key = [&](const std::string& key) {
      v.shots.push_back(v.t.screen);
      if (key == " ") v.t.files.FailOpen("P1.NET", err::kFileNotFound, -1);
    };
    v.t.app.set.max_retry = 0;
    v.Type(" x");
    EXPECT_EQ(v.View(1), 0);
    EXPECT_EQ(v.t.app.pkt.packet_fn, 0);
    EXPECT_EQ(v.item, 1);
    std::string screen;
    for (int r = 1; r <= 25; ++r) screen += v.shots.back().RowText(r);
    EXPECT_NE(screen.find("Error: Unable to reopen packet!"),
              std::string::npos);
    EXPECT_NE(screen.find("Press any key..."), std::string::npos);
  }
}

// A packet that the network software removed while it was shown is
// never made again, empty, by the viewer's reopening of it.
TEST(TextViewerTest, ARemovedPacketIsNotCreatedAgain) {
  for (const char* when : {"before", "while shown"}) {
    SCOPED_TRACE(when);
    ViewerRig v;
    v.Load({LongMail(1)});
    const std::string packet = v.t.dir.File("P1.NET");
    v.t.app.set.max_retry = 0;
    if (std::string(when) == "before") {
      ASSERT_EQ(::unlink(packet.c_str()), 0);
      v.Type("x");
    } else {
      v.t.keys.before_key = [&](const std::string& key) {
        if (key == " ") ::unlink(packet.c_str());
      };
      v.Type(" x");
    }
    EXPECT_EQ(v.View(1), 0);
    EXPECT_FALSE(std::filesystem::exists(packet));
  }
}

TEST(TextViewerTest, PagingAHugeItemReadsThePacketOnce) {
  std::string text = Bytes("T\0S@1\r\nD\r\n");
  while (text.size() < (1u << 20)) text += std::string(70, 'x') + "\r\n";
  ViewerRig v;
  v.Load({Typed(2, 0, text)});
  const int before = v.t.files.reads();
  // Forty pages, then leave.
  v.Type(std::string(40, '\r') + " ");
  v.View(1);
  EXPECT_EQ(v.currents.back(), 40 * 23 + 23);
  EXPECT_LT(v.t.files.reads() - before, 40);  // 1 MB in pieces, once
}

}  // namespace
}  // namespace vx2
