#include "startup/browser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "itemview/header_panel.h"
#include "startup/browser_harness.h"

namespace vx2 {
namespace {

using test::BrowserRig;
namespace bk = browser_keys;

// A key as the browser reads it: an extended key's scan code, or text.
struct Key {
  int scan = 0;
  const char* text = "";
};

void Press(BrowserRig& h, const Key& key) {
  if (key.scan != 0) {
    h.Ext(key.scan);
  } else {
    h.Type(key.text);
  }
}

struct StepCase {
  int items;
  int start;
  Key key;
  int expected;
  int tones;  // error tones the key sounds
};

TEST(BrowserStepTest, KeysMoveThroughThePacket) {
  const StepCase cases[] = {
      // One item: stepping stays, the rest is refused.
      {1, 1, {bk::kUp}, 1, 0},
      {1, 1, {bk::kDown}, 1, 0},
      {1, 1, {bk::kAltG}, 1, 1},
      {1, 1, {bk::kHome}, 1, 1},
      {1, 1, {bk::kEnd}, 1, 1},
      // Up is the next item and wraps after the last; Down the other way.
      {8, 3, {bk::kUp}, 4, 0},
      {8, 3, {0, "+"}, 4, 0},
      {8, 3, {0, "8"}, 4, 0},
      {8, 8, {bk::kUp}, 1, 0},
      {8, 3, {bk::kDown}, 2, 0},
      {8, 3, {0, "-"}, 2, 0},
      {8, 3, {0, "2"}, 2, 0},
      {8, 1, {bk::kDown}, 8, 0},
      // Ten and a hundred at a time, kept within the packet.
      {200, 5, {bk::kLeft}, 1, 0},
      {200, 5, {0, "4"}, 1, 0},
      {200, 5, {bk::kPgDn}, 1, 0},
      {200, 5, {0, "3"}, 1, 0},
      {200, 5, {bk::kRight}, 15, 0},
      {200, 5, {0, "6"}, 15, 0},
      {200, 5, {bk::kPgUp}, 105, 0},
      {200, 5, {0, "9"}, 105, 0},
      {200, 150, {bk::kPgUp}, 200, 0},
      {200, 195, {bk::kRight}, 200, 0},
      {200, 200, {bk::kRight}, 200, 1},
      {200, 200, {bk::kPgUp}, 200, 1},
      {200, 1, {bk::kLeft}, 1, 1},
      {200, 1, {bk::kPgDn}, 1, 1},
      {200, 50, {bk::kHome}, 1, 0},
      {200, 50, {0, "7"}, 1, 0},
      {200, 50, {bk::kEnd}, 200, 0},
      {200, 50, {0, "1"}, 200, 0},
      {200, 200, {bk::kEnd}, 200, 1},
      // Keypad 5: the whole part of half the count + 0.5.
      {7, 1, {bk::kPad5}, 4, 0},
      {7, 1, {0, "5"}, 4, 0},
      {8, 1, {bk::kPad5}, 4, 0},
      {1, 1, {0, "5"}, 1, 0},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.items << " items, from " << c.start
                                      << ", key " << c.key.scan << c.key.text);
    BrowserRig h;
    h.WritePacket(test::Emails(c.items));
    if (c.start != 1) h.GoTo(c.start);
    Press(h, c.key);
    h.ExitKeys();
    h.Run();
    EXPECT_EQ(h.t.app.pkt.current, c.expected);
    EXPECT_EQ(h.LoTones(), c.tones);
    EXPECT_EQ(h.t.keys.Pending(), 0u);
  }
}

TEST(BrowserStepTest, GoToTakesTheNumberTyped) {
  BrowserRig h;
  h.WritePacket(test::Emails(20));
  h.GoTo(17);
  h.Ext(bk::kAltG);
  h.Type("\r");  // an empty field leaves the item
  h.ExitKeys();
  h.Run();
  EXPECT_EQ(h.t.app.pkt.current, 17);
  EXPECT_EQ(h.LoTones(), 0);
}

// The keys whose views are not part of the program yet, or whose view the
// browser was given none for, sound the error tone and change nothing; so
// does a key in no row of the table.
TEST(BrowserStepTest, KeysWithoutTheirViewsSoundTheErrorTone) {
  const Key keys[] = {
      {bk::kAltM},
      {bk::kAltI},
      {0, "z"},
      {bk::kAltK + 100},
  };
  for (const Key& key : keys) {
    SCOPED_TRACE(::testing::Message() << key.scan << key.text);
    BrowserRig h;
    h.WritePacket(test::Emails(3));
    h.t.app.set.use_pull_down = true;
    Press(h, key);
    h.ExitKeys();
    h.Run();
    EXPECT_EQ(h.LoTones(), 1);
    EXPECT_EQ(h.t.app.pkt.current, 1);
    EXPECT_EQ(h.ItemsWith(0xFF), std::vector<int32_t>{});
    EXPECT_EQ(h.load_calls, 1);
  }
}

// "No" to the exit question keeps the browser on its hint lines.
TEST(BrowserStepTest, NoToTheExitQuestionStays) {
  BrowserRig h;
  h.WritePacket(test::Emails(3));
  h.Ext(bk::kAltX);
  h.Type("n");
  h.Ext(bk::kUp);
  h.ExitKeys();
  h.Run();
  EXPECT_EQ(h.t.app.pkt.current, 2);
  ASSERT_FALSE(h.shown.empty());
  // Up showed item 2 with the hint lines back in place.
  EXPECT_EQ(h.shown.back().item, 2);
  EXPECT_EQ(h.shown.back().line1.substr(0, 42),
            "Use cursor pad keys to step through packet");
  EXPECT_EQ(h.shown.back().line2.substr(0, 27),
            "F1 for help \xFE ALT+X to exit");
}

// With the program's own header panel: each step shows the item it went
// to, with its tag and deleted marks.
TEST(BrowserStepTest, TheHeaderPanelFollowsTheCurrentItem) {
  BrowserRig h;
  h.WritePacket(test::Emails(3));
  h.ops.show_item = ShowItem;
  h.Type(" ");  // item 1 tagged
  h.Ext(bk::kUp);
  h.Ext(bk::kDel);  // item 2 deleted
  h.Ext(bk::kUp);
  h.Ext(bk::kDown);
  h.ExitKeysDeleted();
  h.Run();
  EXPECT_EQ(h.t.Text(9, 18, 6), "2 of 3");
  EXPECT_EQ(h.t.At(11, 38).ch, ' ');  // item 2 is not tagged
  EXPECT_EQ(h.t.At(11, 50).ch, 254);  // but deleted
}

}  // namespace
}  // namespace vx2
