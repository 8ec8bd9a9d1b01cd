// The text viewer in a real terminal: the showcase e-mail of the demo BBS
// with its ANSI and BBS colours, opened with Enter from the browser.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "e2e/demo_e2e.h"

namespace vx2::test {
namespace {

class TextViewerE2eTest : public DemoE2eTest {
 protected:
  // The row (from 1) and column (from 1) where a text starts; 0, 0 when
  // it is not on the screen.
  std::pair<int, int> Find(const std::string& text) {
    const std::vector<std::string> lines = tmux.Lines();
    for (size_t r = 0; r < lines.size(); ++r) {
      const auto cells = tmux.Cells();
      if (r >= cells.size()) break;
      std::string row;
      std::vector<int> col_of;  // the column of each byte of row
      for (size_t c = 0; c < cells[r].size(); ++c) {
        for (char b : cells[r][c].ch) {
          row.push_back(b);
          col_of.push_back(static_cast<int>(c) + 1);
        }
      }
      const size_t at = row.find(text);
      if (at != std::string::npos) {
        return {static_cast<int>(r) + 1, col_of[at]};
      }
    }
    return {0, 0};
  }
};

TEST_F(TextViewerE2eTest, TheShowcaseMailInItsColours) {
  StartOnTheDemo();
  ASSERT_TRUE(tmux.WaitForText("Select a Packet", std::chrono::seconds(20)))
      << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForText("P1.NET")) << tmux.Screen();
  // Down to the packet P1.NET of BRIQnet; the list starts on row 9.
  const int row = Find("P1.NET").first;
  ASSERT_GE(row, 9) << tmux.Screen();
  for (int r = 9; r < row; ++r) tmux.Keys("Down");
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return screen.Cell(row, 20).back == 7;
  })) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitForText("Use cursor pad keys to step through packet",
                               std::chrono::seconds(20)))
      << tmux.Screen();

  tmux.Keys("Enter");  // the text of item 1
  ASSERT_TRUE(tmux.WaitForText("Agenda")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForText("Saturday sysop summit"));
  // ESC [1;33m: bright yellow; ESC [1;31m: bright red; the pipe code 14:
  // yellow; each on black.
  const auto agenda = Find("Agenda");
  EXPECT_EQ(screen.Cell(agenda.first, agenda.second).fore, 14);
  EXPECT_EQ(screen.Cell(agenda.first, agenda.second).back, 0);
  const auto retro = Find("RETRO");
  EXPECT_EQ(screen.Cell(retro.first, retro.second).fore, 12);
  const auto cable = Find("null-modem cable");
  EXPECT_EQ(screen.Cell(cable.first, cable.second).fore, 14);
  // ESC [0;37m after it: light grey again.
  EXPECT_EQ(screen.Cell(retro.first, retro.second + 6).fore, 7);
  // The summary box and the status line.
  EXPECT_EQ(screen.Cell(1, 1).ch, "\u2554");
  EXPECT_NE(tmux.Lines().back().find("Pause"), std::string::npos);
  // Escape sequences never reach the terminal as text.
  EXPECT_EQ(tmux.Screen().find("[1;33m"), std::string::npos);

  tmux.Type(" ");  // back to the browser
  ASSERT_TRUE(tmux.WaitForText("Use cursor pad keys to step through packet"))
      << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("Packet:"), std::string::npos);
  tmux.Keys("M-x");
  ASSERT_TRUE(tmux.WaitForText("exit VEXA-II?")) << tmux.Screen();
  tmux.Type("y");
  // The demo packet holds deleted items: leave it as it is.
  ASSERT_TRUE(tmux.WaitForText("rewrite the packet?")) << tmux.Screen();
  tmux.Type("n");
  ASSERT_TRUE(tmux.WaitForExit()) << tmux.Screen();
  EXPECT_EQ(tmux.ExitStatus(), 0);
}

}  // namespace
}  // namespace vx2::test
