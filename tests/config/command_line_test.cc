/*
 * Feeds option strings to the command line parser and compares the resulting flags and path with
 * expected values. The parser asks a callback about a path, and the tests answer with a fixed true
 * or false, so no directory has to exist. The version line, the instance number and the help
 * screen are checked separately, without going through the parser.
 */
#include "config/command_line.h"

#include <gtest/gtest.h>

namespace vx2 {
namespace {

struct Case {
  const char* tail;
  bool help;
  bool log;
  const char* path;
};

TEST(CommandLineTest, SwitchesAndHelpRequest) {
  // A path comes back with forward slashes and exactly one at the end: "nets\one\" gives
  // "nets/one/". With two /PATH= switches the first value is kept and help is asked for.
  const Case cases[] = {
      {"", false, false, ""},
      {"X", true, false, ""},  // a word alone asks for help
      {"/LOG", false, true, ""},
      {"  /log  ", false, true, ""},  // blanks removed, any case
      {"/LOG /XYZ", true, true, ""},  // an unknown switch
      {"/LOG foo", true, true, ""},   // a word after the last switch
      {"?", true, false, ""},
      {"/NOHI help", true, false, ""},
      {"/PATH=", true, false, ""},  // nothing after /PATH=
      {"/PATH=A /PATH=B", true, false, "A/"},
      {"/PATH=packets", false, false, "packets/"},  // case kept
      {"/PATH=/srv/bbs/Net /NOHI", false, false, "/srv/bbs/Net/"},
      {"/PATH=nets\\one\\ /LOG", false, true, "nets/one/"},
  };
  for (const Case& c : cases) {
    const CommandLine cl =
        ParseCommandLine(c.tail, [](const std::string&) { return true; });
    EXPECT_EQ(cl.help, c.help) << c.tail;
    EXPECT_EQ(cl.log, c.log) << c.tail;
    EXPECT_EQ(cl.path, c.path) << c.tail;
  }
}

TEST(CommandLineTest, AMissingPathStopsTheWalkWhereItStands) {
  const CommandLine cl = ParseCommandLine(
      "/PATH=nowhere /XYZ", [](const std::string&) { return false; });
  // Even a path reported as missing gets its closing slash, so "nowhere" becomes "nowhere/".
  EXPECT_TRUE(cl.missing_path);
  EXPECT_EQ(cl.path, "nowhere/");
}

TEST(CommandLineTest, VersionWinsWhateverElseIsThere) {
  const auto parse = [](const char* tail) {
    return ParseCommandLine(tail, [](const std::string&) { return true; });
  };
  EXPECT_TRUE(parse("/XYZ /ver junk").version);
  // The forms users of command-line programs type.
  EXPECT_TRUE(parse("--version").version);
  EXPECT_TRUE(parse("/LOG --Version").version);
  // The whole word has to match; a longer word that merely starts with it does not count.
  EXPECT_FALSE(parse("--versions").version);
  EXPECT_TRUE(parse("--help").help);
  EXPECT_FALSE(parse("--help").version);
  EXPECT_NE(VersionLine().rfind("Build 144"), std::string::npos);
  // "Build 144" is 9 characters long, so this requires it at the very end, where the check before
  // accepts it anywhere.
  EXPECT_EQ(VersionLine().substr(VersionLine().size() - 9), "Build 144");
}

// Only 1 to 999 is accepted, and everything else tried here gives 1. A number too large is not
// clamped: "1000" gives 1, not 999.
TEST(CommandLineTest, InstanceNumber) {
  const std::string seven = "7", zero = "0", big = "1000", bad = "A1",
                    empty = "", max = "999";
  EXPECT_EQ(InstanceFrom(nullptr), 1);
  EXPECT_EQ(InstanceFrom(&empty), 1);
  EXPECT_EQ(InstanceFrom(&seven), 7);
  EXPECT_EQ(InstanceFrom(&zero), 1);
  EXPECT_EQ(InstanceFrom(&big), 1);
  EXPECT_EQ(InstanceFrom(&bad), 1);
  EXPECT_EQ(InstanceFrom(&max), 999);
}

TEST(CommandLineTest, HelpScreenLines) {
  const auto lines = HelpScreen();
  // An assertion rather than an expectation, because the checks below index up to lines[13].
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0].substr(0, 9), "/LOG   - ");
  EXPECT_EQ(lines[4].substr(0, 9), "/NOHI  - ");
  EXPECT_EQ(lines[1], "         for debugging purposes.");
  EXPECT_EQ(lines[11], "");
  EXPECT_EQ(lines[13], "configuration and operating instructions.");
}

}  // namespace
}  // namespace vx2
