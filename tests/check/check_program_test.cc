// The vx2check program as cron and scripts meet it: the exit statuses,
// --help and --version, a wrong command line, and the JSON read back by a
// second parser (Python's json module).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "check/check_bbs.h"
#include "check/check_helpers.h"
#include "support/test_app.h"

namespace vx2::check {
namespace {

using test::ProgramRun;
using test::RunCheckProgram;

// Each test builds its own fixture BBS in dir and keeps what it derives from it in scratch, so the
// program's working directory and the copied packets stay outside the BBS that is being checked.
class CheckProgramTest : public ::testing::Test {
 protected:
  // A directory holding only the named packets of the fixture BBS (and
  // its network's node list with `nodes`).
  std::string Only(const std::string& sub,
                   const std::vector<std::string>& packets, bool nodes = true) {
    const std::string out = scratch.path() + "/" + sub;
    std::filesystem::create_directories(out);
    // The network is the first four characters of the first name, "NET1" of "NET1/P1.NET", so the
    // list must not be empty, and only that network's node list is copied.
    const std::string net = packets.front().substr(0, 4);
    if (nodes) {
      std::filesystem::copy_file(bbs.Path(net + "/BBSDATA.NET"),
                                 out + "/BBSDATA.NET");
    }
    for (const std::string& p : packets) {
      // The part after the slash becomes the file name. copy_file throws when the target exists,
      // so each call within a test needs a sub of its own.
      std::filesystem::copy_file(bbs.Path(p),
                                 out + "/" + p.substr(p.find('/') + 1));
    }
    return out;
  }
  ProgramRun Check(const std::vector<std::string>& args) {
    return RunCheckProgram(args, scratch.path());
  }

  test::TempDir dir;
  test::TempDir scratch;
  // Declared after dir because its initializer uses dir.path(), and members are built in order of
  // declaration.
  test::CheckBbs bbs{dir.path()};
};

TEST_F(CheckProgramTest, ExitStatusTellsCleanDamagedAndUnreadable) {
  // A clean packet with one byte after its last item, which the network
  // software cannot read past either.
  const std::string stray = Only("stray", {"NET1/P1.NET"});
  // The temporary stream is closed at the end of this statement, so the byte is in the file before
  // the program runs; app mode keeps the packet's own bytes.
  std::ofstream(stray + "/P1.NET", std::ios::binary | std::ios::app) << 'x';
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
  };
  // Every Only() call runs while this list is built, before the first check. Status 2 outranks 1,
  // as the damaged and unreadable pair shows. P4.NET gives 1 with its node list and 0 without,
  // because destinations are judged only against a list.
  const std::vector<Case> cases = {
      {"clean", {Only("clean", {"NET1/P1.NET"})}, 0},
      {"damaged", {Only("damaged", {"NET1/P1.NET", "NET1/S17.HLD"})}, 1},
      {"one stray byte after the last item", {stray}, 1},
      {"unknown destinations", {Only("unknown", {"NET2/P4.NET"})}, 1},
      {"no node list, no destinations checked",
       {Only("nolist", {"NET2/P4.NET"}, false)},
       0},
      {"compressed", {Only("compressed", {"NET1/UNWANTED.NET"})}, 2},
      {"too small", {bbs.Path("NET1/P3.123")}, 2},
      {"damaged and unreadable", {bbs.Path("NET1/S17.HLD"), bbs.Path("x")}, 2},
      {"missing path", {scratch.path() + "/none"}, 2},
      {"the BBS", {dir.path()}, 2},
      {"unknown option", {"--fix", dir.path()}, 2},
      {"one job", {"-j", "1", Only("one", {"NET1/P1.NET"})}, 0},
      {"the most jobs", {"-j", "1024", Only("most", {"NET1/P1.NET"})}, 0},
      {"no jobs", {"-j", "0", dir.path()}, 2},
      {"too many jobs", {"-j", "1025", dir.path()}, 2},
      {"jobs not a number", {"-j", "many", dir.path()}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramRun run = Check(c.args);
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
  }
  // The error names the option on standard error, and standard output stays empty for a script
  // that reads it.
  const ProgramRun wrong = Check({"--fix"});
  EXPECT_NE(wrong.err.find("--fix"), std::string::npos) << wrong.err;
  EXPECT_EQ(wrong.out, "");
}

TEST_F(CheckProgramTest, HelpAndVersion) {
  const ProgramRun help = Check({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* text : {"Usage: vx2check", "--json", "--repair", "-j",
                           "--verbose", "Exit status:", "  2  "}) {
    EXPECT_NE(help.out.find(text), std::string::npos) << text << help.out;
  }
  // Compared whole, so a new release or build number has to be changed here too.
  const ProgramRun version = Check({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "vx2check 1.11 (VEXA-II release 1.11, Build 144)\n");
}

TEST_F(CheckProgramTest, TheJsonReadsBackWithPythonsJsonModule) {
  const ProgramRun run = Check({"--json", dir.path()});
  // Status 2 still comes with a full report on standard output; without that report the steps
  // below would have nothing to read.
  ASSERT_EQ(run.status, 2) << run.err;
  const std::string json_file = scratch.path() + "/report.json";
  { std::ofstream(json_file, std::ios::binary) << run.out; }
  const std::string script = scratch.path() + "/read.py";
  {
    // Packets are keyed by bare file name, so of two with the same name in different networks the
    // later one wins.
    std::ofstream(script) << R"(import json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
packets = {p["file"]: p for path in doc["paths"] for p in path["packets"]}
s17 = packets["S17.HLD"]
print(doc["exit_status"], s17["result"], s17["items"],
      [(d["offset"], d["length"], d["action"], d["item"])
       for d in s17["damage"]],
      s17["damage"][0]["lost_item"]["size"],
      packets["UNWANTED.NET"]["reason"], packets["P4.NET"][
          "unknown_destinations"]["nodes"][0]["node"],
      doc["summary"]["packets"])
)";
  }
  // Python exits non-zero on malformed JSON or a missing key, and its traceback is then shown from
  // py.err.
  const ProgramRun py =
      test::RunProgram("python3", {script, json_file}, scratch.path());
  ASSERT_EQ(py.status, 0) << py.err;
  // The two S17.HLD stretches, 5 and 30 bytes, make 35 damaged bytes.
  EXPECT_EQ(py.out,
            "2 repairable 4 [(93, 5, 'blank_previous', 1), (195, 30, 'blank', "
            "3)] 93 compressed 4444 11\n");
}

}  // namespace
}  // namespace vx2::check
