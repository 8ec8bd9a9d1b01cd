// The settings file in a real terminal: a BRIQ.INI with bad lines is
// brought up to date at start-up, after a backup when the sysop asks.
#include <gtest/gtest.h>

#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/demo_e2e.h"
#include "e2e/terminal_screen.h"
#include "mkdemo/demo_bbs.h"
#include "support/test_app.h"
#include "support/tmux_session.h"

namespace vx2::test {
namespace {

// The keys of the [VEXA2] section in the order they are written, one
// group of the file per line.
constexpr const char* kKeyOrder =
    "DROP_BAD_NODE PAUSE SOUND STICKY_LIST USE_EXT_REGIONS USE_NEW_FLAGS "
    "USE_PULL_DOWN "
    "CLOCK CLOCK_FORMAT "
    "MAX_REZ_GUI SCR_MAX_REZ VID_DEFAULT "
    "CBAR_BACK CBAR_FORE "
    "PBAR_SEL_BACK PBAR_SEL_FORE PBAR_TEXT_BACK PBAR_TEXT_FORE PBOX_BORDER "
    "PBOX_SEL_BACK PBOX_SEL_FORE PBOX_TEXT_BACK PBOX_TEXT_FORE "
    "COLOR[0] COLOR[1] COLOR[2] COLOR[3] COLOR[4] COLOR[5] COLOR[6] COLOR[7] "
    "COLOR[8] COLOR[9] "
    "OPT_LINES OPT_VAL "
    "AUTO_REPAIR SAFETY USE_SYS_PASS "
    "MAX_RETRY OFFSET_DATA_PATH OFFSET_GFILES_PATH OFFSET_SYS_NUM "
    "OFFSET_SYS_PASS OFFSET_TEMP_PATH";

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Replaces the one line that starts with `start` (after its indent).
std::string ReplaceLine(std::string text, const std::string& start,
                        const std::string& line) {
  const size_t at = text.find(start);
  EXPECT_NE(at, std::string::npos) << start;
  if (at == std::string::npos) return text;
  const size_t begin = text.rfind('\n', at) + 1;
  const size_t end = text.find("\r\n", at);
  return text.replace(begin, end - begin, line);
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

using SettingsE2eTest = DemoE2eTest;

TEST_F(SettingsE2eTest, InvalidLinesRewriteTheSectionAfterABackup) {
  // The demo's file with a colour out of range, a key of no option, and
  // one value changed from its default so that it shows it was read.
  std::string ini = dir.Read("BRIQ.INI");
  ini = ReplaceLine(ini, "CBAR_BACK ", "    CBAR_BACK          = 8 ");
  ini = ReplaceLine(ini, "MAX_RETRY ",
                    "    MAX_RETRY          = 5 \r\n    NOSUCHKEY = 1");
  ini = ReplaceLine(ini, "SOUND ", "    SOUND              = OFF");
  dir.Write("BRIQ.INI", ini);

  ASSERT_TRUE(tmux.Start(kProgram, dir.path(), 80, 25));
  ASSERT_TRUE(tmux.WaitForText("Preparing to update BRIQ.INI", kStartTimeout))
      << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForText("Create a backup [BRIQ_INI.VX2]? [Y/n]"))
      << tmux.Screen();
  tmux.Type("y");
  ASSERT_TRUE(tmux.WaitForText("Use cursor pad keys to select packet"))
      << tmux.Screen();
  tmux.Keys("M-x");
  ASSERT_TRUE(tmux.WaitForText("Are you sure you want to exit to DOS?"))
      << tmux.Screen();
  tmux.Type("y");
  ASSERT_TRUE(tmux.WaitForExit(std::chrono::seconds(20))) << tmux.Screen();
  EXPECT_EQ(tmux.ExitStatus(), 0);

  // The backup holds the old file as it was.
  ASSERT_TRUE(dir.Exists("BRIQ_INI.VX2"));
  EXPECT_EQ(dir.Read("BRIQ_INI.VX2"), ini);
  EXPECT_FALSE(dir.Exists("_BRIQINI.$$$"));

  // The other sections keep their lines; the [VEXA2] section holds every
  // option once, in order, and the bad lines are gone.
  const std::string written = dir.Read("BRIQ.INI");
  const size_t section = ini.find("[VEXA2]\r\n");
  ASSERT_EQ(written.substr(0, section), ini.substr(0, section));
  const std::string doors = ini.substr(ini.find("[DOORS]"));
  ASSERT_GE(written.size(), doors.size());
  EXPECT_EQ(written.substr(written.size() - doors.size()), doors);

  const std::vector<std::string> lines =
      SplitLines(written.substr(section, written.find("[DOORS]") - section));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "[VEXA2]");
  std::vector<std::string> keys;
  for (const std::string& line : lines) {
    const size_t eq = line.find('=');
    if (line.rfind("    ", 0) != 0 || line[4] == ';' ||
        eq == std::string::npos) {
      continue;
    }
    std::string key = line.substr(4, eq - 4);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    keys.push_back(key);
  }
  EXPECT_EQ(keys.size(), 44u);
  EXPECT_EQ(keys, Words(kKeyOrder));
  EXPECT_EQ(written.find("NOSUCHKEY"), std::string::npos);
  EXPECT_EQ(written.find("= 8 \r\n    CBAR_FORE"), std::string::npos);
  EXPECT_NE(written.find("    SOUND              = OFF\r\n"),
            std::string::npos);
  EXPECT_NE(written.find("    CBAR_FORE          = 1 \r\n"), std::string::npos);
}

}  // namespace
}  // namespace vx2::test
