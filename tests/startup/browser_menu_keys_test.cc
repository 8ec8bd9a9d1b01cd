// Every entry of the browser's pull-down menus sends the key its label
// names, and the browser acts on that key. The menus are walked as the
// program's resource file has them, so that every entry added there is
// held to the same rule; an entry without a label offers nothing and
// sends no key the browser acts on.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/key_source.h"
#include "startup/browser_state.h"
#include "support/test_app.h"
#include "ui/pull_down.h"
#include "ui/resource_file.h"

namespace vx2 {
namespace {

// The scan codes of Alt+letter: the rows of the keyboard.
int AltScan(char letter) {
  const std::string rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  const int first[] = {16, 30, 44};
  for (int r = 0; r < 3; ++r) {
    const size_t at = rows[r].find(letter);
    if (at != std::string::npos) return first[r] + static_cast<int>(at);
  }
  return 0;
}

// The key a menu label names, as GetKey returns it; "" for a label that
// names no key. Labels are in code page 437 (27 and 26 are the arrows).
std::string KeyOfLabel(const std::string& label) {
  static const std::map<std::string, std::string> kNamed = {
      {"Enter", "\r"},
      {"Space", " "},
      {"ESC", "\x1b"},
      {"Up", ExtKey(72)},
      {"Down", ExtKey(80)},
      {"Left", ExtKey(75)},
      {"Right", ExtKey(77)},
      {"PgUp", ExtKey(73)},
      {"PgDn", ExtKey(81)},
      {"Home", ExtKey(71)},
      {"End", ExtKey(79)},
      {"Ins", ExtKey(82)},
      {"Del", ExtKey(83)},
      {"Ctrl+\x1b", ExtKey(115)},
      {"Ctrl+\x1a", ExtKey(116)},
      {"Alt+\x1b", ExtKey(155)},
      {"Alt+\x1a", ExtKey(157)},
      {"Alt+[", ExtKey(26)},
      {"Alt+]", ExtKey(27)},
  };
  if (const auto it = kNamed.find(label); it != kNamed.end()) {
    return it->second;
  }
  if (label.size() >= 2 && label[0] == 'F') {
    const int n = std::stoi(label.substr(1));
    if (n >= 1 && n <= 10) return ExtKey(58 + n);
  }
  if (label.size() == 5 && label.rfind("Alt+", 0) == 0 && AltScan(label[4])) {
    return ExtKey(AltScan(label[4]));
  }
  if (label.size() == 6 && label.rfind("Ctrl+", 0) == 0 && label[5] >= 'A' &&
      label[5] <= 'Z') {
    return std::string(1, static_cast<char>(label[5] - 'A' + 1));
  }
  if (label.size() == 1) return label;
  return "";
}

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

TEST(BrowserMenuKeysTest, EveryEntrySendsTheKeyItsLabelNames) {
  test::TestApp t;
  t.app.gui.installed = {std::string(VX2_BINARY_DIR) + "/VEXA2GUI.BIN"};
  LoadATable(t.app);
  int entries = 0;
  for (int menu = 1; menu <= 9; ++menu) {
    SCOPED_TRACE(MenuName(menu));
    PullDownMenu m;
    ASSERT_TRUE(LoadPD(t.app, menu, &m));
    for (const PullDownEntry& e : m.entries) {
      if (e.separator) continue;
      SCOPED_TRACE(Trim(e.text));
      const std::string label = Trim(e.label);
      if (label.empty()) {
        EXPECT_FALSE(BrowserKeyWorks(t.app, e.key));
        continue;
      }
      ++entries;
      const std::string named = KeyOfLabel(label);
      ASSERT_NE(named, "") << "the label " << label << " names no key";
      EXPECT_EQ(e.key, named) << label;
      EXPECT_TRUE(BrowserKeyWorks(t.app, e.key)) << label;
    }
  }
  EXPECT_GT(entries, 0);
}

// The key names the walk above reads, one of each kind.
TEST(BrowserMenuKeysTest, LabelsNameTheirKeys) {
  EXPECT_EQ(KeyOfLabel("Alt+K"), ExtKey(37));
  EXPECT_EQ(KeyOfLabel("Alt+M"), ExtKey(50));
  EXPECT_EQ(KeyOfLabel("Alt+W"), ExtKey(17));
  EXPECT_EQ(KeyOfLabel("Ctrl+D"), "\x04");
  EXPECT_EQ(KeyOfLabel("F10"), ExtKey(68));
  EXPECT_EQ(KeyOfLabel("Ctrl+\x1b"), ExtKey(115));
  EXPECT_EQ(KeyOfLabel("5"), "5");
  EXPECT_EQ(KeyOfLabel("Alt+?"), "");
}

// What a sysop reads in a menu and would try: keys the browser has, and
// the keys of operations that are not part of the program yet.
TEST(BrowserMenuKeysTest, KeysTheBrowserActsOn) {
  test::TestApp t;
  EXPECT_TRUE(BrowserKeyWorks(t.app, ExtKey(37)));  // Alt+K
  EXPECT_TRUE(BrowserKeyWorks(t.app, " "));
  EXPECT_FALSE(BrowserKeyWorks(t.app, "Q"));
  EXPECT_FALSE(BrowserKeyWorks(t.app, std::string(1, '\0')));
  t.app.set.use_pull_down = false;
  EXPECT_TRUE(BrowserKeyWorks(t.app, "\x1b"));  // load a new packet
}

}  // namespace
}  // namespace vx2
