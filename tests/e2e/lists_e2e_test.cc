// The packet summary and the item selection list in a real terminal on
// the demo BBS: a whole type tagged in the summary shows as tagged in the
// item list, and ESC, with the demo's pull-down menus on, opens the menus
// and leaves each view from them.
#include <gtest/gtest.h>

#include <ctime>
#include <set>
#include <string>

#include "e2e/demo_e2e.h"
#include "e2e/terminal_screen.h"
#include "mkdemo/demo_bbs.h"
#include "support/test_app.h"
#include "support/tmux_session.h"

namespace vx2::test {
namespace {

constexpr int kCursorBack = 7;  // the demo's cursor bar: on light grey

class ListsE2eTest : public DemoE2eTest {
 protected:
  // The demo's packet list comes up with the bar on P1.NET.
  void OpenP1() {
    StartOnTheDemo();
    ASSERT_EQ(screen.Field(9, 36, 12), "P1.NET") << tmux.Screen();
    tmux.Keys("Enter");
    WaitForBrowser();
  }
  // ESC opens the view's menus; ESC in the menus leaves the view.
  void LeaveThroughTheMenus() {
    tmux.Escape();
    ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
      return screen.Text(1, 73, 6) == " Help ";
    })) << tmux.Screen();
    tmux.Escape();
    WaitForBrowser();
  }
};

TEST_F(ListsE2eTest, ATypeTaggedInTheSummaryIsTaggedInTheItemList) {
  OpenP1();

  tmux.Keys("M-m");
  ASSERT_TRUE(tmux.WaitForText("Use cursor pad keys to view list"))
      << tmux.Screen();
  ASSERT_NE(screen.Row(6).find("Packet Summary"), std::string::npos);
  // The second row is the demo's e-mail of type 2/0.
  tmux.Keys("Down");
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return screen.Cell(12, 20).back == kCursorBack;
  })) << tmux.Screen();
  ASSERT_EQ(screen.Field(12, 5, 10), "      2/0");
  const std::string count = screen.Field(12, 26, 9);
  ASSERT_FALSE(count.empty());
  const int mails = std::stoi(count);
  ASSERT_GT(mails, 1);
  EXPECT_EQ(screen.Field(17, 23, 15), "0");
  tmux.Keys("C-t");
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return screen.Field(17, 23, 15) == std::to_string(mails);
  })) << tmux.Screen();
  LeaveThroughTheMenus();

  tmux.Keys("M-i");
  ASSERT_TRUE(tmux.WaitForText("Use cursor pad keys to select item"))
      << tmux.Screen();
  // Every e-mail of type 2/0 is tagged, no other item is: page by page.
  std::set<int> items, tagged;
  for (int page = 0; page < 8; ++page) {
    for (int row = 9; row <= 15; ++row) {
      const int item = std::stoi(screen.Field(row, 11, 10));
      const bool mail = screen.Field(row, 23, 9) == "2/0";
      EXPECT_EQ(screen.Text(row, 6, 1), mail ? "T" : " ")
          << "item " << item << "\n"
          << tmux.Screen();
      items.insert(item);
      if (mail) tagged.insert(item);
    }
    const std::string last = screen.Field(15, 11, 10);
    if (last.find("52") != std::string::npos) break;
    tmux.Keys("PgDn");
    ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
      return screen.Field(15, 11, 10) != last;
    })) << tmux.Screen();
  }
  EXPECT_EQ(items.size(), 52u);
  EXPECT_EQ(static_cast<int>(tagged.size()), mails);
  LeaveThroughTheMenus();

  // The packet is left as it was: its filler counts as deleted.
  ExitFromP1WithoutRewrite();
}

}  // namespace
}  // namespace vx2::test
