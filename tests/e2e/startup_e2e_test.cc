// The start-up in a real terminal: the console lines, the exit codes and
// the refusals, as a sysop sees them.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <map>
#include <string>

#include "check/check_helpers.h"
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

// What a run left on each stream: in a terminal (standard error goes to a
// file, so that the screen shows standard output alone), or with standard
// input and output that are not a terminal.
struct StreamRun {
  int code = -1;
  std::string out, err;
};

StreamRun RunWithStreams(const std::string& dir, const std::string& args,
                         const std::map<std::string, std::string>& env,
                         bool terminal) {
  TempDir scratch;
  StreamRun run;
  if (!terminal) {
    std::vector<std::string> words;
    if (!args.empty()) words.push_back(args);
    const ProgramRun p = RunProgram(kProgram, words, scratch.path(), dir);
    return {p.status, p.out, p.err};
  }
  const std::string err = scratch.File("err");
  TmuxSession tmux;
  EXPECT_TRUE(tmux.Start(kProgram + " " + args + " 2>" + Quoted(err), dir, 80,
                         25, env));
  EXPECT_TRUE(tmux.WaitForExit(std::chrono::seconds(30)));
  run.code = tmux.ExitStatus();
  run.out = tmux.Screen();
  run.err = ReadAll(err);
  return run;
}

// Every way the start can end without the full screen: its status, and
// the stream that says why. The console lines (help, version, the
// program's own errors) are standard output, as they always were; the
// refusals of the terminal, which the console cannot show, standard
// error.
TEST_F(StartupE2eTest, ExitStatusesAndTheirStreams) {
  ASSERT_TRUE(demo::BuildDemoBbs(dir.path(), std::time(nullptr)).ok);
  enum Stream { kOut, kErr };
  struct Case {
    const char* args;
    std::map<std::string, std::string> env;
    bool terminal;
    int code;
    Stream stream;
    const char* text;
  };
  const Case cases[] = {
      {"?", {}, true, 0, kOut, "/LOMEM - Conserves memory"},
      {"HELP", {}, true, 0, kOut, "Exit status: 0"},
      {"--help", {}, false, 0, kOut, "/LOMEM - Conserves memory"},
      {"/VER", {}, true, 0, kOut, "Build 144"},
      {"--version", {}, false, 0, kOut, "Build 144"},
      {"--bogus", {}, true, 2, kOut, "/LOMEM - Conserves memory"},
      {"/BOGUS", {}, true, 2, kOut, "/LOMEM - Conserves memory"},
      {"extra", {}, true, 2, kOut, "/LOMEM - Conserves memory"},
      {"/PATH=/nonexistent",
       {},
       true,
       1,
       kOut,
       "Error: Alternate path /nonexistent/ does not exist!"},
      {"",
       {{"TERM", "dumb"}},
       true,
       1,
       kErr,
       "VEXA-II needs a terminal that can place the cursor; TERM=dumb "
       "cannot."},
      {"",
       {{"TERM", "foo"}},
       true,
       1,
       kErr,
       "VEXA-II cannot use this terminal: unknown terminal type foo."},
      {"", {}, false, 1, kErr, "VEXA-II needs a terminal for its full screen."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.args) + (c.terminal ? "" : ", no terminal") +
                 (c.env.empty() ? "" : ", TERM=" + c.env.at("TERM")));
    const StreamRun run = RunWithStreams(dir.path(), c.args, c.env, c.terminal);
    EXPECT_EQ(run.code, c.code);
    const std::string& right = c.stream == kOut ? run.out : run.err;
    const std::string& other = c.stream == kOut ? run.err : run.out;
    EXPECT_NE(right.find(c.text), std::string::npos) << run.out << run.err;
    EXPECT_EQ(other.find(c.text), std::string::npos);
    // Nothing but the message on standard error; no start-up log before
    // a refusal.
    if (c.stream == kOut) {
      EXPECT_EQ(run.err, "");
    }
    EXPECT_EQ(run.out.find("Reading"), std::string::npos) << run.out;
  }
}

// Each switch that starts the program leads to the packet list; the exit
// from there is an orderly end, and nothing goes to standard error.
TEST_F(StartupE2eTest, EachSwitchStartsTheProgram) {
  ASSERT_TRUE(demo::BuildDemoBbs(dir.path(), std::time(nullptr)).ok);
  const std::string switches[] = {
      "/LOG", "/LOMEM", "/NOHI", "/NOINI",
      "/PATH=" + std::string(demo::kNet1Dir) + " /NOHI"};
  for (const std::string& args : switches) {
    SCOPED_TRACE(args);
    TempDir scratch;
    const std::string err = scratch.File("err");
    TmuxSession tmux;
    ASSERT_TRUE(tmux.Start(kProgram + " " + args + " 2>" + Quoted(err),
                           dir.path(), 80, 25));
    ExitFromThePacketList(tmux);
    EXPECT_EQ(ReadAll(err), "");
  }
}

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
// the screen: it is refused before the start-up reads a file, as a
// non-terminal is.
TEST_F(StartupE2eTest, ATerminalWithoutCursorControlIsRefused) {
  ASSERT_TRUE(demo::BuildDemoBbs(dir.path(), std::time(nullptr)).ok);
  const TermRun run = RunInTerminal(dir.path(), "", {{"TERM", "dumb"}});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.screen.find("VEXA-II needs a terminal that can place the "
                            "cursor; TERM=dumb cannot."),
            std::string::npos)
      << run.screen;
  EXPECT_EQ(run.screen.find("Reading"), std::string::npos) << run.screen;
}

// A word alone is a command line the program does not take: the help
// answers it, with the status of a usage error.
TEST_F(StartupE2eTest, AWordAloneShowsTheHelpScreen) {
  const TermRun run = RunInTerminal(dir.path(), "X");
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.screen.find("/LOMEM - Conserves memory by not loading "
                            "BBSDATA.NET."),
            std::string::npos)
      << run.screen;
  EXPECT_NE(run.screen.find("configuration and operating instructions."),
            std::string::npos);
}

TEST_F(StartupE2eTest, AMissingAlternatePathIsRefused) {
  const TermRun run = RunInTerminal(dir.path(), "/PATH=PACKETS");
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.screen.find("Error: Alternate path PACKETS/ does not exist!"),
            std::string::npos)
      << run.screen;
}

// Started without a locale (LANG unset, as from some cron or ssh set-ups),
// the screen still gets its line-drawing glyphs.
TEST_F(StartupE2eTest, WithoutALocaleTheFramesAreStillDrawn) {
  ASSERT_TRUE(demo::BuildDemoBbs(dir.path(), std::time(nullptr)).ok);
  TmuxSession tmux;
  ASSERT_TRUE(tmux.Start("env -u LANG -u LC_ALL -u LC_CTYPE " + kProgram,
                         dir.path(), 80, 25));
  ASSERT_TRUE(tmux.WaitForText("Select a Packet", kStartTimeout))
      << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("╟──────"), std::string::npos) << tmux.Screen();
  ExitFromThePacketList(tmux);
}

TEST_F(StartupE2eTest, ADamagedResourceFileEndsTheProgram) {
  dir.Write("VEXA2GUI.BIN", std::string("VX2GUI\0\0\x05\x00junk", 14));
  const TermRun run = RunInTerminal(dir.path(), "");
  EXPECT_EQ(run.code, 1);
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
