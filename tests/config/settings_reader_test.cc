/*
 * Runs ReadINI on small BRIQ.INI files in a test directory and checks what it leaves behind: the
 * settings, the found flag of each option, the marks bad_line and section_found, and the lines on
 * the console. A table feeds it one option line at a time; other tests cover the reports, the
 * bounds of the section, repeats, a missing file and the noini switch. Several tests join it to
 * the writer: IniSection or WriteINI makes the text, and ReadINI must take it back without
 * complaint.
 */
#include "config/settings_reader.h"

#include <gtest/gtest.h>

#include <functional>

#include "config/settings_writer.h"
#include "support/test_app.h"

namespace vx2 {
namespace {

// One raw byte, 254, that starts the console lines compared here. The cast is there because char
// may be signed, and 254 then does not fit it.
const std::string kBullet(1, static_cast<char>(254));

// Takes the text as the reader reports it, not as the file has it: the key in capitals and the
// comment cut off.
std::string Invalid(const std::string& text) {
  return kBullet + " Invalid line '" + text + "' in BRIQ.INI";
}

// The key must be a real option. OptionIndex gives -1 for an unknown one, and the cast would turn
// that into an index far beyond the array.
bool Found(const App& app, const char* key) {
  return app.ini.found[static_cast<size_t>(OptionIndex(key))];
}

// Console lines that report invalid lines.
std::vector<std::string> InvalidLines(const test::TestApp& t) {
  // The console also gets the "Reading" line, so reports are picked by their text; they stay in
  // the order printed.
  std::vector<std::string> out;
  for (const std::string& l : t.console.Lines()) {
    if (l.find("Invalid line") != std::string::npos) out.push_back(l);
  }
  return out;
}

TEST(OptionTable, HoldsEveryOptionOnce) {
  // A key listed twice would give the same index for both of its places, so one of the two
  // comparisons would fail.
  for (int i = 0; i < kOptionCount; ++i) {
    EXPECT_EQ(OptionIndex(kOptions[static_cast<size_t>(i)].key), i);
  }
  // The subscript is part of the key: the colors are separate options, and COLOR[10], one past the
  // last, is no option at all.
  EXPECT_EQ(OptionIndex("COLOR[9]"), kOptionCount - 1);
  EXPECT_EQ(OptionIndex("COLOR[10]"), -1);
}

// The predicate is checked for refused lines too, where it states the value that must stand
// afterwards.
struct LineCase {
  std::string line;  // one line of the [VEXA2] section
  const char* key;   // the option it names ("" for none)
  bool accepted;
  std::function<bool(const Settings&)> holds;
};

// A refused value leaves the default, such as 5 for MAX_RETRY, except that OPT_VAL becomes 0.
// Surplus digits are dropped before the range is checked: CBAR_FORE = 155 is taken as 15, the top
// of its range, and OFFSET_DATA_PATH = 123456 as 1234. MAX_RETRY = 61 and COLOR[3] = 256 have no
// surplus digits and are refused as too large.
TEST(ReadINI, AcceptsOrRefusesEachValue) {
  const std::vector<LineCase> cases = {
      {"clock = on ; the clock at the top", "CLOCK", true,
       [](const Settings& s) { return s.clock; }},
      {"\tSOUND\t=\tOFF\t", "SOUND", true,
       [](const Settings& s) { return !s.sound; }},
      {"CBAR_FORE = 155", "CBAR_FORE", true,
       [](const Settings& s) { return s.cbar_fore == 15; }},
      {"CBAR_BACK = 8", "CBAR_BACK", false,
       [](const Settings& s) { return s.cbar_back == 7; }},
      {"PBOX_SEL_BACK = 10", "PBOX_SEL_BACK", false,
       [](const Settings& s) { return s.pbox_sel_back == 7; }},
      {"MAX_RETRY = 0", "MAX_RETRY", false,
       [](const Settings& s) { return s.max_retry == 5; }},
      {"MAX_RETRY = 61", "MAX_RETRY", false,
       [](const Settings& s) { return s.max_retry == 5; }},
      {"MAX_RETRY = 60", "MAX_RETRY", true,
       [](const Settings& s) { return s.max_retry == 60; }},
      {"MAX_RETRY = 1X", "MAX_RETRY", false,
       [](const Settings& s) { return s.max_retry == 5; }},
      {"OFFSET_DATA_PATH = 123456", "OFFSET_DATA_PATH", true,
       [](const Settings& s) { return s.offset_data_path == 1234; }},
      {"OFFSET_SYS_NUM = 0", "OFFSET_SYS_NUM", false,
       [](const Settings& s) { return s.offset_sys_num == 955; }},
      {"VID_DEFAULT = 30", "VID_DEFAULT", false,
       [](const Settings& s) { return s.vid_default == 25; }},
      {"VID_DEFAULT = 43", "VID_DEFAULT", true,
       [](const Settings& s) { return s.vid_default == 43; }},
      {"CLOCK_FORMAT = LONG, SHORT, 12, Y, N", "CLOCK_FORMAT", true,
       [](const Settings& s) {
         // LONG and SHORT are kept as their first letters, and the two switches as 255 and 0, not
         // 1 and 0.
         return s.clock_format == ClockFormat{'L', 'S', 12, 255, 0};
       }},
      {"CLOCK_FORMAT = n,none,24,off,TRUE", "CLOCK_FORMAT", true,
       [](const Settings& s) {
         return s.clock_format == ClockFormat{'N', 'N', 24, 0, 255};
       }},
      {"CLOCK_FORMAT = L,S,12,Y", "CLOCK_FORMAT", false,
       [](const Settings& s) { return s.clock_format == ClockFormat{}; }},
      {"CLOCK_FORMAT = L,S,13,Y,N", "CLOCK_FORMAT", false,
       [](const Settings& s) { return s.clock_format == ClockFormat{}; }},
      {"COLOR[3] = 256", "COLOR[3]", false,
       [](const Settings& s) { return s.color[3] == 5; }},
      {"color[3] = 255", "COLOR[3]", true,
       [](const Settings& s) { return s.color[3] == 255; }},
      {"AUTO_REPAIR = 2", "AUTO_REPAIR", true,
       [](const Settings& s) { return s.auto_repair == AutoRepair::kAsk; }},
      {"AUTO_REPAIR = yes", "AUTO_REPAIR", true,
       [](const Settings& s) { return s.auto_repair == AutoRepair::kYes; }},
      {"AUTO_REPAIR = FALSE", "AUTO_REPAIR", true,
       [](const Settings& s) { return s.auto_repair == AutoRepair::kNo; }},
      {"AUTO_REPAIR = MAYBE", "AUTO_REPAIR", false,
       [](const Settings& s) { return s.auto_repair == AutoRepair::kAsk; }},
      {"OPT_VAL = X", "OPT_VAL", false,
       [](const Settings& s) { return s.opt_val == 0; }},
      {"PAUSE = SOMETIMES", "PAUSE", false,
       [](const Settings& s) { return s.pause; }},
      {"PAGE_SIZE = 20", "", false, [](const Settings&) { return true; }},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    // A new app and directory for each case, so that a value or a found flag left by one line
    // cannot make the next case pass.
    test::TestApp t;
    // The default is 0 as well, so only another starting value can tell a reset from a setting
    // left alone.
    t.app.set.opt_val = 7;  // refused values of OPT_VAL give 0
    t.dir.Write("BRIQ.INI", "[VEXA2]\r\n" + c.line + "\r\n");
    ReadINI(t.app);
    EXPECT_TRUE(c.holds(t.app.set));
    // One accepted option leaves bad_line clear although the other 43 are missing; missing options
    // show in IniNeedsUpdate instead.
    EXPECT_EQ(t.app.ini.bad_line, !c.accepted);
    EXPECT_EQ(CountOpts(t.app), c.accepted ? 1 : 0);
    // The PAGE_SIZE case names no option, so there is no found flag to look up.
    if (*c.key != 0) {
      EXPECT_EQ(Found(t.app, c.key), c.accepted);
    }
    EXPECT_EQ(InvalidLines(t).size(), c.accepted ? 0u : 1u);
  }
}

// Reading goes on after a bad line, so all three are reported, in file order. A line without "="
// is quoted as it stands, and one with an empty key starts at its "=".
TEST(ReadINI, InvalidLineNamesKeyAndValue) {
  test::TestApp t;
  t.dir.Write("BRIQ.INI",
              "[VEXA2]\r\ncbar_back = 8 ; too high\r\nJUNK\r\n= 3\r\n");
  ReadINI(t.app);
  EXPECT_EQ(InvalidLines(t),
            (std::vector<std::string>{Invalid("CBAR_BACK = 8"), Invalid("JUNK"),
                                      Invalid("= 3")}));
}

TEST(ReadINI, AnnouncesTheFileAndStopsAtTheNextSection) {
  test::TestApp t;
  // The header behind a semicolon must not open the section, while the indented lower-case one
  // with a comment must. JUNK after [NEXT] would be reported if reading went on, and the console
  // is compared whole to show that it is not.
  t.dir.Write("BRIQ.INI",
              "[BBS]\r\nSOUND = OFF\r\n; [VEXA2]\r\n  [vexa2]  ; ours\r\n"
              "\r\nPAUSE = OFF\r\n[NEXT]\r\nCLOCK = ON\r\nJUNK\r\n");
  ReadINI(t.app);
  EXPECT_EQ(t.console.Lines(),
            (std::vector<std::string>{kBullet + " Reading " + t.dir.path() +
                                      "/BRIQ.INI"}));
  EXPECT_TRUE(t.app.ini.section_found);
  EXPECT_FALSE(t.app.ini.bad_line);
  EXPECT_TRUE(t.app.set.sound);   // before the section
  EXPECT_FALSE(t.app.set.pause);  // in it
  EXPECT_FALSE(t.app.set.clock);  // after it
  EXPECT_EQ(CountOpts(t.app), 1);
}

// The first value wins. The repeat prints nothing, so bad_line is its only trace; IniNeedsUpdate
// would be true here for the missing options alone.
TEST(ReadINI, RepeatedOptionIsIgnoredAndMarksTheFile) {
  test::TestApp t;
  t.dir.Write("BRIQ.INI", "[VEXA2]\nSOUND = OFF\nSOUND = ON\n");
  ReadINI(t.app);
  EXPECT_FALSE(t.app.set.sound);
  EXPECT_TRUE(t.app.ini.bad_line);
  EXPECT_TRUE(InvalidLines(t).empty());
  EXPECT_TRUE(IniNeedsUpdate(t.app));
}

TEST(ReadINI, FileWithoutSectionKeepsDefaultsAndNeedsUpdate) {
  test::TestApp t;
  // A copy of the app's own settings, not Settings{}: test apps run with the clock off, which
  // differs from the default.
  const Settings before = t.app.set;
  t.dir.Write("BRIQ.INI", "[BBS]\r\nSOUND = OFF\r\n");
  ReadINI(t.app);
  EXPECT_EQ(t.app.set, before);
  EXPECT_FALSE(t.app.ini.section_found);
  EXPECT_TRUE(IniNeedsUpdate(t.app));
}

TEST(ReadINI, MissingFileIsQuiet) {
  test::TestApp t;
  const Settings before = t.app.set;
  ReadINI(t.app);
  EXPECT_EQ(t.app.set, before);
  EXPECT_TRUE(t.console.out.empty());
  EXPECT_FALSE(t.app.ini.section_found);
}

TEST(ReadINI, NoIniSwitchAppliesNothing) {
  test::TestApp t;
  // The file holds a whole valid section with four values off their defaults, so applying any part
  // of it would show in the settings or in the count.
  Settings changed;
  changed.sound = false;
  changed.max_retry = 9;
  changed.use_ext_regions = true;
  changed.color[0] = 1;
  std::string text;
  for (const std::string& l : IniSection(changed)) text += l + "\r\n";
  t.dir.Write("BRIQ.INI", text);
  t.app.start.noini = true;
  const Settings before = t.app.set;
  ReadINI(t.app);
  EXPECT_EQ(t.app.set, before);
  EXPECT_EQ(CountOpts(t.app), 0);
  EXPECT_FALSE(t.app.ini.ext_regions_line);
}

TEST(ReadINI, WrittenSectionReadsBackWhole) {
  test::TestApp t;
  // Many values sit at the edge of what is accepted, such as 60 retries, a four-digit offset and
  // colors 0 and 255. The clock is on here but off in the test app, so equality also needs the
  // CLOCK line to be applied.
  Settings s;
  s.auto_repair = AutoRepair::kNo;
  s.cbar_back = 3;
  s.clock_format = {'L', 'S', 12, 0, 255};
  s.max_retry = 60;
  s.offset_sys_pass = 9999;
  s.opt_lines = true;
  s.opt_val = 9;
  s.safety = false;
  s.use_ext_regions = true;
  s.vid_default = 50;
  s.color = {0, 1, 2, 3, 4, 5, 6, 7, 8, 255};
  std::string text;
  for (const std::string& l : IniSection(s)) text += l + "\r\n";
  t.dir.Write("BRIQ.INI", text);
  ReadINI(t.app);
  EXPECT_EQ(t.app.set, s);
  EXPECT_EQ(CountOpts(t.app), kOptionCount);
  EXPECT_FALSE(IniNeedsUpdate(t.app));
  EXPECT_TRUE(t.app.ini.ext_regions_line);
  EXPECT_TRUE(InvalidLines(t).empty());
}

// A section header with a comment that holds a "[" of its own ends the
// [VEXA2] section for the reader as for the writer: after one update the
// file reads clean, and the other section keeps its lines.
TEST(ReadINI, ASectionHeaderWithACommentEndsTheSectionOnceUpdated) {
  test::TestApp t;
  const std::string doors = "[DOORS ; was [GAMES]\r\nDOOR1 = LORD\r\n";
  t.dir.Write("BRIQ.INI", "[VEXA2]\r\nSOUND = OFF\r\n" + doors);
  ReadINI(t.app);
  EXPECT_TRUE(IniNeedsUpdate(t.app));  // 43 options are missing
  EXPECT_TRUE(InvalidLines(t).empty());
  WriteINI(t.app, false);
  // Drops the output of the first reading, so that the check below sees only the second. The same
  // app is read into again, so found flags of the first reading must not make SOUND count as a
  // repeat.
  t.console.out.clear();
  ReadINI(t.app);
  EXPECT_FALSE(IniNeedsUpdate(t.app));
  EXPECT_TRUE(InvalidLines(t).empty());
  EXPECT_FALSE(t.app.set.sound);
  const std::string file = t.dir.Read("BRIQ.INI");
  // The tail is compared byte for byte, which shows that the odd header and its line were neither
  // taken into the section nor rewritten.
  EXPECT_EQ(file.substr(file.size() - doors.size()), doors);
}

}  // namespace
}  // namespace vx2
