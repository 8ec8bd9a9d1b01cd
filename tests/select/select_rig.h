// A packet loaded through the pre-scan, the program's own search form and
// tag menu blocks, and keys typed as by hand, for the search and tag tests.
#ifndef VX2_TESTS_SELECT_SELECT_RIG_H_
#define VX2_TESTS_SELECT_SELECT_RIG_H_

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/fixtures.h"
#include "items/helpers.h"
#include "items/item_access.h"
#include "packet/scan.h"
#include "platform/key_source.h"
#include "rescomp/bin_format.h"
#include "rescomp/source_compiler.h"
#include "support/index_flags.h"
#include "support/test_app.h"
#include "ui/resource_file.h"
#include "ui/screens.h"

namespace vx2::test {

inline constexpr int kLoToneHz = 125;
// Empty polls before each typed key: the half-second pause after a yes/no
// answer drops keys that come sooner.
inline constexpr int kTypingGap = 80;

class SelectRig {
 public:
  SelectRig() {
    t.FullScreen();
    t.app.host.temp_dir = t.dir.path() + "/";
    t.app.gui.installed.clear();
    std::vector<rescomp::Block> blocks;
    for (const char* name :
         {"screens/main.vxs", "screens/itemheader.vxs",
          "screens/searchform.vxs", "screens/tagmenu.vxs", "help/search.vxs"}) {
      const std::string path =
          std::string(VX2_SOURCE_DIR) + "/resources/" + name;
      std::ifstream in(path, std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      std::string error;
      EXPECT_TRUE(rescomp::CompileSource(ss.str(), path, &blocks, &error))
          << error;
    }
    t.dir.Write("VEXA2GUI.BIN", rescomp::BuildBin(blocks));
    LoadATable(t.app);
    ShowMain(t.app);
  }

  void Load(const fixture::Packet& p) {
    t.dir.Write("P1.NET", p.bytes());
    t.app.pkt.host_node = 7;
    ASSERT_TRUE(Scan(t.app, t.dir.path() + "/", "P1.NET"));
  }
  // A packet of n plain e-mails of main type 2.
  void LoadEmails(int n) {
    fixture::Packet p;
    for (int i = 0; i < n; ++i) {
      fixture::Item item;
      item.text = "Item " + std::to_string(i + 1);
      p.Add(item);
    }
    Load(p);
  }

  // Each character a key, typed a while after the one before.
  void Type(const std::string& text) {
    for (const char c : text) t.keys.KeyAfter(kTypingGap, std::string(1, c));
  }
  void Ext(int scan) { t.keys.KeyAfter(kTypingGap, ExtKey(scan)); }

  // Runs an operation until it returns or the keys run out; true when it
  // returned. With few empty polls allowed a 15-second wait outlasts the
  // script, so the screen then shows what was on it during the wait.
  template <typename Op>
  bool Run(Op op, int patience = 200000) {
    t.keys.patience = patience;
    try {
      op();
      return true;
    } catch (const KeysExhausted&) {
      return false;
    }
  }

  uint8_t Flags(int32_t item) { return IndexFlags(t.app, item); }
  std::vector<int32_t> ItemsWith(uint8_t bit) {
    return test::ItemsWith(t.app, bit);
  }
  int LoTones() const {
    int n = 0;
    for (const auto& tone : t.speaker.tones) n += tone.hz == kLoToneHz;
    return n;
  }
  // Message line 1 or 2 of a 25-line screen.
  std::string Line(int n) const {
    std::string s = t.Text(20 + n, 6, 69);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }

  TestApp t;
};

}  // namespace vx2::test

#endif  // VX2_TESTS_SELECT_SELECT_RIG_H_
