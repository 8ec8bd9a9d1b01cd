// The fixture of the end-to-end tests on the demo BBS: a fresh demo in a
// temporary directory, the program started on it in a real terminal, and
// the waits for the packet list and the browser.
#ifndef VX2_TESTS_E2E_DEMO_E2E_H_
#define VX2_TESTS_E2E_DEMO_E2E_H_

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>

#include "e2e/terminal_screen.h"
#include "mkdemo/demo_bbs.h"
#include "support/test_app.h"
#include "support/tmux_session.h"

namespace vx2::test {

inline const std::string kPacketListHint =
    "Use cursor pad keys to select packet";
inline const std::string kBrowserHint =
    "Use cursor pad keys to step through packet";

class DemoE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(demo::BuildDemoBbs(dir.path(), std::time(nullptr)).ok);
  }

  // Starts the program on the demo BBS in a terminal of 80 columns and
  // `rows` rows and waits for the packet list.
  void StartOnTheDemo(int rows = 25) {
    ASSERT_TRUE(tmux.Start(kProgram, dir.path(), 80, rows));
    ASSERT_TRUE(tmux.WaitForText(kPacketListHint, kStartTimeout))
        << tmux.Screen();
  }
  void WaitForBrowser() {
    ASSERT_TRUE(tmux.WaitForText(kBrowserHint)) << tmux.Screen();
  }
  // Alt+X on the demo's P1.NET, whose blanked item counts as deleted:
  // declining the rewrite ends the program with code 0.
  void ExitFromP1WithoutRewrite() { ExitWithoutRewrite("1 item"); }
  // The same on a packet with `deleted` ("3 items") counting as deleted.
  void ExitWithoutRewrite(const std::string& deleted) {
    tmux.Keys("M-x");
    ASSERT_TRUE(tmux.WaitForText(deleted + " will be PERMANENTLY deleted!"))
        << tmux.Screen();
    tmux.Type("y");
    ASSERT_TRUE(tmux.WaitForText("Do you want to rewrite the packet? [Y/n]"))
        << tmux.Screen();
    tmux.Type("n");
    ASSERT_TRUE(tmux.WaitForExit(std::chrono::seconds(20))) << tmux.Screen();
    EXPECT_EQ(tmux.ExitStatus(), 0);
  }

  TempDir dir;
  TmuxSession tmux;
  TerminalScreen screen{tmux};
};

}  // namespace vx2::test

#endif  // VX2_TESTS_E2E_DEMO_E2E_H_
