// Reading the program's screen in a real terminal: rows, cells and the
// header panel's item number, for the end-to-end tests of the browser.
#ifndef VX2_TESTS_E2E_TERMINAL_SCREEN_H_
#define VX2_TESTS_E2E_TERMINAL_SCREEN_H_

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/tmux_session.h"

namespace vx2::test {

inline const std::string kProgram = std::string(VX2_BINARY_DIR) + "/vexa2";

// The start-up pauses (title screen, console lines) and a sanitised build
// on a busy machine: the first screen gets a generous time-out.
inline constexpr std::chrono::seconds kStartTimeout{30};

// Waits for the packet list, then Alt+X and "y" to "exit to DOS?": the
// program ends in order, with code 0.
inline void ExitFromThePacketList(TmuxSession& tmux) {
  ASSERT_TRUE(
      tmux.WaitForText("Use cursor pad keys to select packet", kStartTimeout))
      << tmux.Screen();
  tmux.Keys("M-x");
  ASSERT_TRUE(tmux.WaitForText("Are you sure you want to exit to DOS?"))
      << tmux.Screen();
  tmux.Type("y");
  ASSERT_TRUE(tmux.WaitForExit(std::chrono::seconds(20))) << tmux.Screen();
  EXPECT_EQ(tmux.ExitStatus(), 0);
}

// A view of the terminal's screen with rows and columns counted from 1.
class TerminalScreen {
 public:
  explicit TerminalScreen(TmuxSession& tmux) : tmux_(tmux) {}

  std::string Row(int row) {
    const std::vector<std::string> lines = tmux_.Lines();
    return row <= static_cast<int>(lines.size()) ? lines[row - 1] : "";
  }
  TermCell Cell(int row, int col) {
    const auto cells = tmux_.Cells();
    if (row > static_cast<int>(cells.size())) return {};
    if (col > static_cast<int>(cells[row - 1].size())) return {};
    return cells[row - 1][col - 1];
  }
  // The characters of count cells from a column.
  std::string Text(int row, int col, int count) {
    const auto cells = tmux_.Cells();
    std::string out;
    if (row > static_cast<int>(cells.size())) return out;
    for (int c = col; c < col + count; ++c) {
      if (c <= static_cast<int>(cells[row - 1].size())) {
        out += cells[row - 1][c - 1].ch;
      }
    }
    return out;
  }
  // Text() without the blanks at its end.
  std::string Field(int row, int col, int count) {
    std::string text = Text(row, col, count);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  // Waits until the header panel shows "n of count" (on its row 9 of a
  // 25-row screen; 18 on 43 rows, 21 on 50), in columns 18 to 38.
  bool WaitForItem(int n, int count, int row = 9) {
    const std::string want = std::to_string(n) + " of " + std::to_string(count);
    return tmux_.WaitFor(
        [&](const std::string&) { return Field(row, 18, 21) == want; });
  }
  bool WaitForCell(int row, int col, const std::string& ch) {
    return tmux_.WaitFor(
        [&](const std::string&) { return Cell(row, col).ch == ch; });
  }

 private:
  TmuxSession& tmux_;
};

}  // namespace vx2::test

#endif  // VX2_TESTS_E2E_TERMINAL_SCREEN_H_
