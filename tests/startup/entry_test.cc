#include "startup/entry.h"

#include <gtest/gtest.h>

#include "support/test_app.h"
#include "ui/exit.h"

namespace vx2 {
namespace {

using test::TestApp;

struct EntryRun {
  int code = -1;
  std::string console;
  int terminal_checks = 0;
};

// Runs the program's entry on stand-ins, in a directory without a BBS.
EntryRun RunEntry(const std::string& tail, bool terminal = true) {
  TestApp t;
  if (!terminal) {
    t.display.on_check_terminal = [] { throw ProgramExit{kExitFailure}; };
  }
  EntryRun run;
  try {
    RunProgram(t.app, tail);
  } catch (const ProgramExit& e) {
    run.code = e.code;
  }
  run.console = t.console.out;
  run.terminal_checks = t.display.terminal_checks;
  return run;
}

TEST(EntryTest, ExitStatusOfEachWayTheStartEnds) {
  struct Case {
    const char* tail;
    int code;
    const char* shown;  // a text the console holds
  };
  const Case cases[] = {
      // The help asked for, in each of its forms.
      {"?", kExitOk, "/LOMEM - Conserves memory"},
      {"help", kExitOk, "/LOMEM - Conserves memory"},
      {"--help", kExitOk, "/LOMEM - Conserves memory"},
      {"/LOG /HELP", kExitOk, "/LOMEM - Conserves memory"},
      // The help shown because the command line is wrong.
      {"X", kExitUsage, "/LOMEM - Conserves memory"},
      {"--bogus", kExitUsage, "/LOMEM - Conserves memory"},
      {"/BOGUS", kExitUsage, "/LOMEM - Conserves memory"},
      {"/LOG /XYZ", kExitUsage, "/LOMEM - Conserves memory"},
      {"/LOG extra", kExitUsage, "/LOMEM - Conserves memory"},
      {"/PATH=", kExitUsage, "/LOMEM - Conserves memory"},
      {"/PATH=. /PATH=.", kExitUsage, "/LOMEM - Conserves memory"},
      {"/VER", kExitOk, "Build 144"},
      {"/LOG --version", kExitOk, "Build 144"},
      {"/PATH=nowhere", kExitFailure,
       "Error: Alternate path nowhere/ does not exist!"},
      // No CONFIG.DAT in the directory.
      {"/LOG", kExitFailure, "Error: Unable to locate or open "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    const EntryRun run = RunEntry(c.tail);
    EXPECT_EQ(run.code, c.code);
    EXPECT_NE(run.console.find(c.shown), std::string::npos) << run.console;
    const bool help = run.console.find("/LOMEM -") != std::string::npos;
    // Every help screen says what the statuses mean.
    EXPECT_EQ(run.console.find("Exit status: 0") != std::string::npos, help);
    // Only a start that goes on needs the terminal.
    EXPECT_EQ(run.terminal_checks,
              c.code == kExitFailure && std::string(c.tail) == "/LOG" ? 1 : 0);
  }
}

TEST(EntryTest, AnUnusableTerminalEndsTheStartBeforeAnyFileIsRead) {
  const EntryRun run = RunEntry("/LOG", false);
  EXPECT_EQ(run.code, kExitFailure);
  EXPECT_EQ(run.terminal_checks, 1);
  EXPECT_NE(run.console.find("VEXA-II v1.11"), std::string::npos);
  EXPECT_EQ(run.console.find("Reading"), std::string::npos) << run.console;
  EXPECT_EQ(run.console.find("File sharing"), std::string::npos);
}

}  // namespace
}  // namespace vx2
