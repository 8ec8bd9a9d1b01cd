/*
 * Builds small host configuration files byte by byte in a test directory, runs ReadHostConfig on
 * them and checks the host fields, the console lines and the settings it changes. Offsets,
 * environment variables, the instance number and the files have to be in place before the call,
 * since it reads them then. Each table case makes a fresh TestApp, so nothing carries over from
 * one case to the next.
 */
#include "config/host_config.h"

#include <gtest/gtest.h>

#include "support/test_app.h"
#include "ui/app.h"
#include "ui/exit.h"

namespace vx2 {
namespace {

const std::string kBullet(1, static_cast<char>(254));

// CONFIG.DAT built from field values at 1-based positions; the rest zero.
struct ConfigDat {
  // Written with = and parentheses because braces would make a list of two elements instead of
  // 1024 zero bytes.
  std::vector<uint8_t> bytes = std::vector<uint8_t>(1024, 0);

  // A text field of `width` bytes: the text, blanks up to `blanks`
  // characters, then zero bytes, as the BBS stores it.
  ConfigDat& Text(int position, const std::string& text, size_t width,
                  size_t blanks = 0) {
    // For Text(22, "Se cret", 21, 20) the 7 characters are filled with blanks to 20 and one zero
    // byte is added, and the result lands at indexes 21 to 41. Text longer than width is cut. The
    // copy is not bounds-checked, so the field must end within the 1024 bytes.
    std::string field = text;
    if (field.size() < blanks) field.resize(blanks, ' ');
    field.resize(width, '\0');
    std::copy(field.begin(), field.end(),
              bytes.begin() + static_cast<ptrdiff_t>(position - 1));
    return *this;
  }
  // Low byte first: Word(955, 0xBEEF) puts 0xEF at index 954 and 0xBE at index 955.
  ConfigDat& Word(int position, uint16_t value) {
    bytes[static_cast<size_t>(position - 1)] = static_cast<uint8_t>(value);
    bytes[static_cast<size_t>(position)] = static_cast<uint8_t>(value >> 8);
    return *this;
  }
};

// CONFIG.OVR with one 512-byte record per temporary directory.
std::string ConfigOvr(const std::vector<std::string>& temp_dirs) {
  std::string bytes;
  for (const std::string& dir : temp_dirs) {
    std::string record(512, '\0');
    // Replaces as many bytes as it inserts, so the record stays 512 bytes long as long as dir fits
    // in the 475 bytes from offset 37. The directory of instance 3 therefore starts at 2 * 512 +
    // 37 = 1061.
    record.replace(37, dir.size(), dir);
    bytes += record;
  }
  return bytes;
}

TEST(ReadHostConfig, ReadsEveryFieldAtTheDefaultOffsets) {
  test::TestApp t;
  t.dir.Write("CONFIG.DAT", ConfigDat()
                                .Text(22, "Se cret", 21, 20)
                                .Text(124, "GFILES", 81, 30)
                                .Text(205, "DATA\\", 81)
                                .Text(368, "TEMP", 81)
                                .Word(955, 0xBEEF)
                                .bytes);
  ReadHostConfig(t.app);
  // The blank inside the password survives while the padding after it is dropped.
  EXPECT_EQ(t.app.host.sys_pass, "Se cret");
  EXPECT_EQ(t.app.host.gfiles_dir, "GFILES/");
  EXPECT_EQ(t.app.host.data_dir, "DATA/");
  EXPECT_EQ(t.app.host.temp_dir, "TEMP/");
  // The two bytes differ and the value is above 0x7FFF, so swapped bytes or a signed reading would
  // show.
  EXPECT_EQ(t.app.host.sys_num, 0xBEEF);
  EXPECT_EQ(t.console.Lines(),
            (std::vector<std::string>{kBullet + " Reading " + t.dir.path() +
                                      "/CONFIG.DAT"}));
  // The password must not appear in anything written to the console.
  EXPECT_EQ(t.console.out.find("Se cret"), std::string::npos);
}

TEST(ReadHostConfig, FollowsTheOffsetSettings) {
  test::TestApp t;
  // Offsets count from 1, so offset_sys_num = 1 means the first two bytes of the file. "WRONG"
  // sits at the default position 205 to show that it is no longer read.
  t.app.set.offset_data_path = 500;
  t.app.set.offset_sys_num = 1;
  t.dir.Write("CONFIG.DAT", ConfigDat()
                                .Word(1, 77)
                                .Text(205, "WRONG", 81)
                                .Text(500, "RIGHT", 81)
                                .bytes);
  ReadHostConfig(t.app);
  EXPECT_EQ(t.app.host.data_dir, "RIGHT/");
  EXPECT_EQ(t.app.host.sys_num, 77);
}

TEST(ReadHostConfig, FieldsPastTheEndOfTheFileAreEmpty) {
  test::TestApp t;
  t.dir.Write("CONFIG.DAT", std::string(250, 'X'));
  ReadHostConfig(t.app);
  EXPECT_EQ(t.app.host.temp_dir, "");
  EXPECT_EQ(t.app.host.sys_num, 0);
  // A field cut off by the end of the file keeps the bytes that are there, 250 - 205 + 1 = 46 of
  // them, and still gets its slash. The temporary directory, at 368, starts past the end and stays
  // empty, without a slash.
  EXPECT_EQ(t.app.host.data_dir, std::string(46, 'X') + "/");  // 205..250
}

struct DirCase {
  std::string stored;    // the data directory as CONFIG.DAT holds it
  const char* drive_c;   // BRIQ_DRIVE_C, nullptr when unset
  std::string data_dir;  // as the program uses it
};

TEST(ReadHostConfig, TranslatesAndCompletesDirectories) {
  // BRIQ_DRIVE_C replaces the drive C: in either case of the letter; without it, or for another
  // drive, the letter is just dropped. The joins must not double a slash, so "C:\" with "/" gives
  // "/".
  const std::vector<DirCase> cases = {
      {"NET", nullptr, "NET/"},
      {"NET\\", nullptr, "NET/"},
      {"C:\\BBS\\DATA\\", nullptr, "/BBS/DATA/"},
      {"C:\\BBS\\DATA\\", "/srv/bbs", "/srv/bbs/BBS/DATA/"},
      {"c:\\BBS\\DATA", "/srv/bbs/", "/srv/bbs/BBS/DATA/"},
      {"C:DATA", "/srv/bbs", "/srv/bbs/DATA/"},
      {"C:\\", "/", "/"},
      {"D:\\BBS", "/srv/bbs", "/BBS/"},  // another drive, not set
      {"", "/srv/bbs", ""},
  };
  for (const DirCase& c : cases) {
    SCOPED_TRACE(c.stored + " with " + (c.drive_c ? c.drive_c : "no drive"));
    test::TestApp t;
    if (c.drive_c != nullptr) t.env.vars["BRIQ_DRIVE_C"] = c.drive_c;
    // Padding to 40 blanks makes the empty case a field of blanks, which must come out as "" and
    // not as "/".
    t.dir.Write("CONFIG.DAT", ConfigDat().Text(205, c.stored, 81, 40).bytes);
    ReadHostConfig(t.app);
    EXPECT_EQ(t.app.host.data_dir, c.data_dir);
  }
}

TEST(ReadHostConfig, OverrideRecordOfTheInstanceGivesTheTempDir) {
  struct Case {
    int instance;
    bool ovr;
    std::string temp_dir;
  };
  // When CONFIG.OVR exists it decides alone: instance 4 would need a fourth record, but the file
  // holds three, and the result is empty rather than the directory from CONFIG.DAT.
  const std::vector<Case> cases = {
      {3, true, "/T3/"},
      {1, true, "/T1/"},
      {4, true, ""},  // past the end of CONFIG.OVR
      {3, false, "/FROM/DAT/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.instance);
    test::TestApp t;
    t.app.start.instance = c.instance;
    t.dir.Write("CONFIG.DAT", ConfigDat().Text(368, "X:\\FROM\\DAT", 81).bytes);
    if (c.ovr) t.dir.Write("CONFIG.OVR", ConfigOvr({"\\T1", "", "C:\\T3"}));
    ReadHostConfig(t.app);
    EXPECT_EQ(t.app.host.temp_dir, c.temp_dir);
    const std::string announced =
        kBullet + " Reading " + t.dir.path() + "/CONFIG.OVR";
    // The file is announced exactly when it exists, which includes instance 4, whose record is not
    // in it.
    EXPECT_EQ(t.console.out.find(announced) != std::string::npos, c.ovr);
  }
}

TEST(ReadHostConfig, MissingConfigDatEndsWithCodeOne) {
  test::TestApp t;
  try {
    ReadHostConfig(t.app);
    // Reached only if ReadHostConfig returns; the exit arrives as a ProgramExit exception, so the
    // test can go on to check the console output.
    FAIL() << "the program went on";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 1);
  }
  EXPECT_EQ(t.console.Lines(),
            (std::vector<std::string>{"",
                                      "Error: Unable to locate or open " +
                                          t.dir.path() + "/CONFIG.DAT!",
                                      ""}));
}

struct RegionCase {
  const char* name;
  bool line;         // the settings file had a USE_EXT_REGIONS line
  bool setting;      // its value
  const char* file;  // a region file under the data directory, or ""
  bool expected;
  bool section_found;  // false: the settings file is to be updated
};

TEST(ReadHostConfig, DecidesExtendedRegions) {
  // Without a settings line the presence of REGIONS.201 decides, whatever the setting held before.
  // An explicit "off" stands even if the file exists. An explicit "on" without the file is turned
  // off, and only then is section_found cleared.
  const std::vector<RegionCase> cases = {
      {"no line, region file", false, false, "REGIONS/REGIONS.201", true, true},
      {"no line, region file in lower case", false, false,
       "regions/regions.201", true, true},
      {"no line, no region file", false, true, "", false, true},
      {"no line, another file", false, false, "REGIONS/AREAS.201", false, true},
      {"on, region file", true, true, "REGIONS/REGIONS.201", true, true},
      {"on, no region file", true, true, "", false, false},
      {"off, region file", true, false, "REGIONS/REGIONS.201", false, true},
  };
  for (const RegionCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestApp t;
    // Starts as true, so a false afterwards can only come from ReadHostConfig.
    t.app.ini.section_found = true;
    t.app.ini.ext_regions_line = c.line;
    t.app.set.use_ext_regions = c.setting;
    // The field holds 81 bytes and Text cuts what is longer, so the test directory's path plus
    // "/DATA" has to fit in that.
    t.dir.Write("CONFIG.DAT",
                ConfigDat().Text(205, t.dir.path() + "/DATA", 81).bytes);
    if (*c.file != '\0') t.dir.Write(std::string("DATA/") + c.file, "x");
    ReadHostConfig(t.app);
    EXPECT_EQ(t.app.set.use_ext_regions, c.expected);
    EXPECT_EQ(t.app.ini.section_found, c.section_found);
  }
}

}  // namespace
}  // namespace vx2
