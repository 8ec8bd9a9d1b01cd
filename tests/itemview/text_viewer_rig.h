// The item text viewer on a TestApp: the program's screen blocks, a packet
// of fixture items, scripted keys, and readers for the summary box and the
// body on screen.
#ifndef VX2_TESTS_ITEMVIEW_TEXT_VIEWER_RIG_H_
#define VX2_TESTS_ITEMVIEW_TEXT_VIEWER_RIG_H_

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/fixtures.h"
#include "items/fixture_packet.h"
#include "itemview/text_viewer.h"
#include "platform/key_source.h"
#include "rescomp/bin_format.h"
#include "rescomp/source_compiler.h"
#include "support/test_app.h"
#include "ui/resource_file.h"

namespace vx2::test {

inline constexpr int kViewerLoToneHz = 125;

// The program's own screen blocks, compiled from the resource sources.
inline std::string ViewerResources() {
  std::vector<rescomp::Block> blocks;
  for (const char* name : {"notextitem.vxs", "texterr.vxs", "popups.vxs",
                           "main.vxs", "itemheader.vxs"}) {
    const std::string path =
        std::string(VX2_SOURCE_DIR) + "/resources/screens/" + name;
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    EXPECT_TRUE(rescomp::CompileSource(ss.str(), path, &blocks, &error))
        << error;
  }
  return rescomp::BuildBin(blocks);
}

struct ViewerRig {
  ViewerRig() {
    // The clock stands still: the viewer then never looks at the keyboard
    // between lines, and every key of a script goes to a wait.
    t.clock.step_ms = 0;
    t.FullScreen();
    t.app.gui.installed.clear();
    t.dir.Write("VEXA2GUI.BIN", ViewerResources());
    LoadATable(t.app);
    t.app.pkt.net_name = "Demo";
    t.app.set.use_pull_down = false;
    t.keys.before_key = [this](const std::string&) {
      shots.push_back(t.screen);
      totals.push_back(t.app.out.total_lines);
      currents.push_back(t.app.out.current_line);
    };
  }
  void Load(const std::vector<fixture::Item>& items) {
    std::vector<PacketItem> p;
    for (const auto& i : items) p.push_back(PacketItem{i});
    LoadFixturePacket(t, p, 7);
  }
  // Shows an item; keys typed before are the operator's.
  int16_t View(int32_t n) {
    item = n;
    return ShowText(t.app, item);
  }
  // Keys: ordinary text, each character one key, and extended keys.
  void Type(const std::string& text) { t.keys.Type(text); }
  void Ext(int scan) { t.keys.Ext(scan); }

  static std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // The rows of the summary box on a screen: caption and value, from row
  // 2 to the bottom line.
  static std::vector<std::pair<std::string, std::string>> Box(
      const CellScreen& s) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int r = 2; r < s.Rows(); ++r) {
      if (s.At(r, 1).ch == 200) break;
      const std::string text = s.RowText(r);
      rows.emplace_back(Trim(text.substr(2, 6)), Trim(text.substr(11, 66)));
    }
    return rows;
  }
  // The screen when the first key was typed.
  const CellScreen& First() const { return shots.at(0); }
  static std::string Row(const CellScreen& s, int r) {
    return Trim(s.RowText(r));
  }
  // The rows after the summary box (and its empty line) up to the status
  // line, trailing empty rows dropped.
  static std::vector<std::string> Body(const CellScreen& s) {
    int r = 2;
    while (r < s.Rows() && s.At(r, 1).ch != 200) ++r;
    std::vector<std::string> rows;
    for (r += 2; r < s.Rows(); ++r) rows.push_back(Row(s, r));
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
  }
  int LoTones() const {
    int n = 0;
    for (const auto& tone : t.speaker.tones) n += tone.hz == kViewerLoToneHz;
    return n;
  }

  TestApp t;
  int32_t item = 0;
  // The screen and the line counters at each key typed.
  std::vector<CellScreen> shots;
  std::vector<int32_t> totals, currents;
};

}  // namespace vx2::test

#endif  // VX2_TESTS_ITEMVIEW_TEXT_VIEWER_RIG_H_
