// The start-up in a real terminal: the console lines, the exit codes and
// the refusals, as a sysop sees them.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <map>
#include <string>

#include "e2e/terminal_screen.h"
#include "mkdemo/demo_bbs.h"
#include "support/test_app.h"
#include "support/tmux_session.h"

namespace vx2::test {
namespace {

struct TermRun {
  int code;
  std::string screen;
};

// Runs the program with the arguments in dir and waits for it to end.
TermRun RunInTerminal(const std::string& dir, const std::string& args,
                      const std::map<std::string, std::string>& env = {}) {
  TmuxSession tmux;
  EXPECT_TRUE(tmux.Start(kProgram + " " + args, dir, 80, 25, env));
  EXPECT_TRUE(tmux.WaitForExit(std::chrono::seconds(30)));
  return {tmux.ExitStatus(), tmux.Screen()};
}

class StartupE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
  TempDir dir;
};

TEST_F(StartupE2eTest, WithoutConfigDatTheProgramEndsWithCodeOne) {
  const TermRun run = RunInTerminal(dir.path(), "");
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.screen.find("Error: Unable to locate or open " + dir.path() +
                            "/CONFIG.DAT!"),
            std::string::npos)
      << run.screen;
}

TEST_F(StartupE2eTest, VersionLineEndsInTheBuildNumber) {
  const TermRun run = RunInTerminal(dir.path(), "/ver");
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.screen.find("VEXA-II v1.11"), std::string::npos);
  EXPECT_NE(run.screen.find("Build 144"), std::string::npos) << run.screen;
}

TEST_F(StartupE2eTest, TheUsualHelpAndVersionOptions) {
  const TermRun version = RunInTerminal(dir.path(), "--version");
  EXPECT_EQ(version.code, 0);
  EXPECT_NE(version.screen.find("Build 144"), std::string::npos)
      << version.screen;
  EXPECT_EQ(version.screen.find("/LOMEM"), std::string::npos);
  const TermRun help = RunInTerminal(dir.path(), "--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.screen.find("/LOMEM - Conserves memory"), std::string::npos)
      << help.screen;
}

// A terminal that cannot place the cursor would show only the last row of
// the screen: it is refused after the console lines, as a non-terminal is.
TEST_F(StartupE2eTest, ATerminalWithoutCursorControlIsRefused) {
  ASSERT_TRUE(demo::BuildDemoBbs(dir.path(), std::time(nullptr)).ok);
  const TermRun run = RunInTerminal(dir.path(), "", {{"TERM", "dumb"}});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.screen.find("VEXA-II needs a terminal that can place the "
                            "cursor; TERM=dumb cannot."),
            std::string::npos)
      << run.screen;
}

TEST_F(StartupE2eTest, AWordAloneShowsTheHelpScreen) {
  const TermRun run = RunInTerminal(dir.path(), "X");
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.screen.find("/LOMEM - Conserves memory by not loading "
                            "BBSDATA.NET."),
            std::string::npos)
      << run.screen;
  EXPECT_NE(run.screen.find("configuration and operating instructions."),
            std::string::npos);
}

TEST_F(StartupE2eTest, AMissingAlternatePathIsRefused) {
  const TermRun run = RunInTerminal(dir.path(), "/PATH=PACKETS");
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.screen.find("Error: Alternate path PACKETS/ does not exist!"),
            std::string::npos)
      << run.screen;
}

TEST_F(StartupE2eTest, ADamagedResourceFileEndsTheProgram) {
  dir.Write("VEXA2GUI.BIN", std::string("VX2GUI\0\0\x05\x00junk", 14));
  const TermRun run = RunInTerminal(dir.path(), "");
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.screen.find("VEXA2GUI.BIN appears to be corrupt"),
            std::string::npos)
      << run.screen;
}

TEST_F(StartupE2eTest, InvalidSettingsLinesAreNamedOnTheConsole) {
  dir.Write("BRIQ.INI",
            "[VEXA2]\r\nCBAR_BACK = 8\r\nNOSUCHKEY = 1\r\nSOUND = OFF\r\n");
  const TermRun run = RunInTerminal(dir.path(), "");
  EXPECT_NE(run.screen.find("Invalid line 'CBAR_BACK = 8' in BRIQ.INI"),
            std::string::npos)
      << run.screen;
  EXPECT_NE(run.screen.find("Invalid line 'NOSUCHKEY = 1' in BRIQ.INI"),
            std::string::npos);
}

}  // namespace
}  // namespace vx2::test
