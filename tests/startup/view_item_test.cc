/*
 * Types keys into the browser over packets written for each case and judges from the screen what
 * Enter opened: the text viewer, a data panel, a question or a message. A before_key hook samples
 * the screen as each key arrives, before that key takes effect, so sample 0 precedes the first key
 * and sample 1 shows what it did. The packet, the hook and the whole key script must be in place
 * before Run, which plays the script to its end. The script therefore has to match the prompts
 * exactly, one key for each pause, question or view to leave.
 */
#include "startup/view_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/file_access.h"
#include "startup/browser_harness.h"

namespace vx2 {
namespace {

using test::BrowserRig;

// What the screen showed when each key was typed.
struct Seen {
  bool viewer = false;  // the summary box of the text viewer
  std::string line1;    // message line 1
};

class ViewItemTest : public ::testing::Test {
 protected:
  ViewItemTest() {
    h.t.keys.before_key = [this](const std::string&) {
      // The character 201 in the top left cell is the mark by which these tests tell the viewer
      // from the browser and the panels.
      seen.push_back({h.t.At(1, 1).ch == 201, h.t.Text(21, 6, 69)});
    };
  }
  // Leaves main_type at the fixture's default; tests of other kinds of item set it afterwards.
  static fixture::Item Mail(std::string text, uint16_t method = 0) {
    fixture::Item i;
    i.text = std::move(text);
    i.method = method;
    return i;
  }
  bool ViewerSeen() const {
    for (const Seen& s : seen) {
      if (s.viewer) return true;
    }
    return false;
  }
  bool LineSeen(const std::string& text) const {
    for (const Seen& s : seen) {
      if (s.line1.find(text) != std::string::npos) return true;
    }
    return false;
  }

  BrowserRig h;
  std::vector<Seen> seen;
};

TEST(ViewItemStickyTest, StickyListKeepsTheItemTheViewerEndedOn) {
  for (bool sticky : {false, true}) {
    SCOPED_TRACE(sticky);
    BrowserRig rig;
    rig.WritePacket(test::Emails(3));
    rig.t.app.set.sticky_list = sticky;
    std::vector<bool> viewer;
    rig.t.keys.before_key = [&](const std::string&) {
      viewer.push_back(rig.t.At(1, 1).ch == 201);
    };
    rig.Type("\r6 ");  // view item 1, step to item 2, leave
    rig.ExitKeys();
    rig.Run();
    EXPECT_EQ(rig.t.app.pkt.current, sticky ? 2 : 1);
    // One sample for each key: Enter is typed on the browser, "6" and the space in the viewer, and
    // the two exit keys on the browser again.
    EXPECT_EQ(viewer, (std::vector<bool>{false, true, true, false, false}));
    // The packet is open for byte access again, the index too.
    ASSERT_NE(FFile(rig.t.app, rig.t.app.pkt.packet_fn), nullptr);
    EXPECT_EQ(FFile(rig.t.app, rig.t.app.pkt.packet_fn)->Mode(), 'B');
    EXPECT_NE(rig.t.app.pkt.index_fn, 0);
    // Still the first load: coming back from the viewer did not load the packet again.
    EXPECT_EQ(rig.load_calls, 1);
    EXPECT_EQ(rig.LoTones(), 0);
  }
}

TEST_F(ViewItemTest, ItemsWithoutTextGetTheMessageInstead) {
  fixture::Item request;
  request.main_type = 16;
  // The length is given so that the closing NUL belongs to the text; from the bare literal the
  // string would end after 7 characters.
  request.text = std::string("ABCDEFG\0", 8);  // a subtype only
  fixture::Packet p;
  p.Add(Mail("")).Add(request);
  h.WritePacket(p);
  // Enter brings the message and "x" ends its pause. Up then goes to the second item for the same
  // again, hence the two low tones expected.
  h.Type("\rx");
  h.Ext(test::bk::kUp);
  h.Type("\rx");
  h.ExitKeys();
  h.Run();
  EXPECT_FALSE(ViewerSeen());
  EXPECT_TRUE(LineSeen("This item has no text segment!"));
  EXPECT_EQ(h.LoTones(), 2);
  EXPECT_EQ(h.load_calls, 1);
}

TEST(ViewItemAskTest, AMethodOtherThanZeroAsksFirst) {
  for (const char* answer : {"n", "y"}) {
    SCOPED_TRACE(answer);
    BrowserRig rig;
    fixture::Packet p;
    fixture::Item encoded;
    encoded.text = "Encoded text";
    encoded.method = 7;
    p.Add(encoded);
    rig.WritePacket(p);
    bool viewer = false;
    std::vector<std::string> lines;
    rig.t.keys.before_key = [&](const std::string&) {
      viewer = viewer || rig.t.At(1, 1).ch == 201;
      lines.push_back(rig.t.Text(21, 6, 69));
    };
    rig.Type(std::string("\r") + answer);
    // Only "y" opens the viewer, which takes one more key to leave; after "n" a space would go to
    // the browser.
    if (answer[0] == 'y') rig.Type(" ");
    rig.ExitKeys();
    rig.Run();
    EXPECT_EQ(viewer, answer[0] == 'y');
    ASSERT_GE(lines.size(), 2u);
    // Sample 1 is taken as the answer is typed, so it holds the question. The cut at 43
    // characters, the question's length, drops the rest of the row.
    EXPECT_EQ(lines[1].substr(0, 43),
              "Item may not display properly!  Try anyway?");
  }
}

TEST_F(ViewItemTest, ExtendedDataItemsOpenTheirPanels) {
  fixture::Item linker;
  linker.main_type = 10;
  linker.text = std::string(120, 'L');
  fixture::Item file_link = Mail(std::string(60, 'F'), 555);
  file_link.main_type = 15;
  fixture::Item transfer = Mail(std::string(220, 'T'), 601);
  transfer.main_type = 15;
  fixture::Packet p;
  p.Add(linker).Add(file_link).Add(transfer);
  h.WritePacket(p);
  for (int k = 0; k < 3; ++k) {
    h.Type("\r\x1b");  // the panel, left with ESC
    h.Ext(test::bk::kUp);
  }
  h.ExitKeys();
  h.Run();
  EXPECT_FALSE(ViewerSeen());
  EXPECT_EQ(h.LoTones(), 0);
  int help_lines = 0;  // on 25 rows the file transfer's is on line 2
  // Each panel is open for just one key, its ESC, so a panel adds at most one: linker and file
  // link give 2.
  for (const Seen& s : seen) {
    help_lines += s.line1.starts_with("Press ENTER to view text");
  }
  EXPECT_EQ(help_lines, 2);
  EXPECT_EQ(h.load_calls, 1);
}

// Enter opens a record's panel only for a text long enough to hold the
// record; one byte less and the text is shown (after the question for a
// method other than 0).
TEST(ViewItemBoundsTest, APanelNeedsTheWholeRecord) {
  // The cases come in pairs around each limit: 96 and 97, 43 and 44, 207 and 208 bytes.
  const struct {
    uint16_t main_type, method;
    int length;
    bool panel;
  } cases[] = {
      {10, 0, 96, false},    {10, 0, 97, true},     {15, 555, 43, false},
      {15, 555, 44, true},   {15, 601, 207, false}, {15, 601, 208, true},
      {15, 602, 207, false}, {15, 602, 208, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.main_type << "/" << c.method << " " << c.length);
    BrowserRig rig;
    fixture::Item item;
    item.main_type = c.main_type;
    item.method = c.method;
    item.text = std::string(static_cast<size_t>(c.length), 'x');
    fixture::Packet p;
    p.Add(item);
    rig.WritePacket(p);
    bool viewer = false, panel = false;
    rig.t.keys.before_key = [&](const std::string&) {
      viewer = viewer || rig.t.At(1, 1).ch == 201;
      // Both message lines are searched, since the help line's row depends on the panel.
      panel = panel || rig.t.Text(21, 6, 24) == "Press ENTER to view text" ||
              rig.t.Text(22, 6, 24) == "Press ENTER to view text";
    };
    rig.Type("\r");
    if (c.panel) {
      rig.Type("\x1b");
    } else {
      // A text of 43 bytes with method 555 takes Enter, "y" and space; one of 96 bytes with method
      // 0 gets no question, so just Enter and space.
      if (c.method != 0) rig.Type("y");  // "Item may not display properly!"
      rig.Type(" ");
    }
    rig.ExitKeys();
    rig.Run();
    EXPECT_EQ(panel, c.panel);
    EXPECT_EQ(viewer, !c.panel);
    // No key left over shows that the script met the prompts it was written for.
    EXPECT_EQ(rig.t.keys.Pending(), 0u);
  }
}

}  // namespace
}  // namespace vx2
