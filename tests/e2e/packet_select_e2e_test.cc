// Choosing a packet in a real terminal: the list of the demo BBS, the
// cursor bar, the keys, the packet loaded.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "mkdemo/demo_bbs.h"
#include "support/test_app.h"
#include "support/tmux_session.h"

namespace vx2::test {
namespace {

const std::string kProgram = std::string(VX2_BINARY_DIR) + "/vexa2";

class PacketSelectE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(demo::BuildDemoBbs(dir.path(), std::time(nullptr)).ok);
  }
  // A screen row as text, a cell with its colours.
  std::string Row(int row) {
    const auto lines = tmux.Lines();
    return row <= static_cast<int>(lines.size()) ? lines[row - 1] : "";
  }
  TermCell Cell(int row, int col) { return tmux.Cells()[row - 1][col - 1]; }
  // The characters of count cells from a column.
  std::string Text(int row, int col, int count) {
    const auto cells = tmux.Cells();
    std::string out;
    for (int c = col; c < col + count; ++c) out += cells[row - 1][c - 1].ch;
    return out;
  }

  TempDir dir;
  TmuxSession tmux;
};

TEST_F(PacketSelectE2eTest, ChooseAPacketWithTheCursorKeys) {
  ASSERT_TRUE(tmux.Start(kProgram, dir.path(), 80, 25));
  ASSERT_TRUE(tmux.WaitForText("Select a Packet", std::chrono::seconds(20)))
      << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForText("Use cursor pad keys to select packet"));
  // The first entry under the cursor bar (CBAR_FORE 1 on CBAR_BACK 7), the
  // second white on blue.
  EXPECT_EQ(Cell(9, 20).fore, 1);
  EXPECT_EQ(Cell(9, 20).back, 7);
  EXPECT_EQ(Cell(10, 20).fore, 15);
  EXPECT_EQ(Cell(10, 20).back, 1);

  tmux.Keys("Down");
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return Cell(10, 20).back == 7 && Cell(9, 20).back == 1;
  })) << tmux.Screen();
  const std::string chosen = Text(10, 36, 12);  // the file name
  ASSERT_NE(chosen[0], ' ');

  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitForText("Packet:")) << tmux.Screen();
  std::string file = chosen.substr(0, chosen.find(' '));
  EXPECT_TRUE(tmux.WaitFor([&](const std::string&) {
    return Row(7).find(file) != std::string::npos;
  })) << tmux.Screen();

  tmux.Keys("M-x");
  ASSERT_TRUE(tmux.WaitForText("exit VEXA-II?")) << tmux.Screen();
  tmux.Type("y");
  ASSERT_TRUE(tmux.WaitForExit());
  EXPECT_EQ(tmux.ExitStatus(), 0);
}

TEST_F(PacketSelectE2eTest, EndAndHomeScrollTheList) {
  ASSERT_TRUE(tmux.Start(kProgram, dir.path(), 80, 25));
  ASSERT_TRUE(tmux.WaitForText("Select a Packet", std::chrono::seconds(20)));
  const std::string first = Row(9);
  tmux.Keys("End");
  // The page ends with the last entry and the cursor on it (row 17).
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return Cell(17, 20).back == 7 && Row(9) != first;
  })) << tmux.Screen();
  tmux.Keys("Home");
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return Cell(9, 20).back == 7 && Row(9) == first;
  })) << tmux.Screen();
  tmux.Keys("M-x");
  ASSERT_TRUE(tmux.WaitForText("exit to DOS?")) << tmux.Screen();
  tmux.Type("y");
  ASSERT_TRUE(tmux.WaitForExit());
  EXPECT_EQ(tmux.ExitStatus(), 0);
}

}  // namespace
}  // namespace vx2::test
