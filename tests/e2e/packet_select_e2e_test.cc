// Choosing a packet in a real terminal: the list of the demo BBS, the
// cursor bar, the keys, the packet loaded.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "e2e/demo_e2e.h"

namespace vx2::test {
namespace {

using PacketSelectE2eTest = DemoE2eTest;

TEST_F(PacketSelectE2eTest, ChooseAPacketWithTheCursorKeys) {
  StartOnTheDemo();
  ASSERT_TRUE(tmux.WaitForText("Select a Packet", std::chrono::seconds(20)))
      << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForText("Use cursor pad keys to select packet"));
  // The first entry under the cursor bar (CBAR_FORE 1 on CBAR_BACK 7), the
  // second white on blue.
  EXPECT_EQ(screen.Cell(9, 20).fore, 1);
  EXPECT_EQ(screen.Cell(9, 20).back, 7);
  EXPECT_EQ(screen.Cell(10, 20).fore, 15);
  EXPECT_EQ(screen.Cell(10, 20).back, 1);

  tmux.Keys("Down");
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return screen.Cell(10, 20).back == 7 && screen.Cell(9, 20).back == 1;
  })) << tmux.Screen();
  const std::string chosen = screen.Text(10, 36, 12);  // the file name
  ASSERT_NE(chosen[0], ' ');

  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitForText("Packet:")) << tmux.Screen();
  std::string file = chosen.substr(0, chosen.find(' '));
  EXPECT_TRUE(tmux.WaitFor([&](const std::string&) {
    return screen.Row(7).find(file) != std::string::npos;
  })) << tmux.Screen();

  tmux.Keys("M-x");
  ASSERT_TRUE(tmux.WaitForText("exit VEXA-II?")) << tmux.Screen();
  tmux.Type("y");
  ASSERT_TRUE(tmux.WaitForExit());
  EXPECT_EQ(tmux.ExitStatus(), 0);
}

TEST_F(PacketSelectE2eTest, EndAndHomeScrollTheList) {
  StartOnTheDemo();
  ASSERT_TRUE(tmux.WaitForText("Select a Packet", std::chrono::seconds(20)));
  const std::string first = screen.Row(9);
  tmux.Keys("End");
  // The page ends with the last entry and the cursor on it (row 17).
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return screen.Cell(17, 20).back == 7 && screen.Row(9) != first;
  })) << tmux.Screen();
  tmux.Keys("Home");
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) {
    return screen.Cell(9, 20).back == 7 && screen.Row(9) == first;
  })) << tmux.Screen();
  tmux.Keys("M-x");
  ASSERT_TRUE(tmux.WaitForText("exit to DOS?")) << tmux.Screen();
  tmux.Type("y");
  ASSERT_TRUE(tmux.WaitForExit());
  EXPECT_EQ(tmux.ExitStatus(), 0);
}

}  // namespace
}  // namespace vx2::test
