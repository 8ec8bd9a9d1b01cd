// The extended data and sub data views on a TestApp: the program's screen
// blocks, a packet of fixture items and scripted keys, with the screen
// kept at every key typed.
#ifndef VX2_TESTS_ITEMVIEW_EXT_VIEWS_RIG_H_
#define VX2_TESTS_ITEMVIEW_EXT_VIEWS_RIG_H_

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/fixtures.h"
#include "items/fixture_packet.h"
#include "rescomp/bin_format.h"
#include "rescomp/source_compiler.h"
#include "support/test_app.h"
#include "ui/resource_file.h"

namespace vx2::test {

inline std::string ExtViewResources() {
  std::vector<rescomp::Block> blocks;
  for (const char* name :
       {"notextitem.vxs", "texterr.vxs", "popups.vxs", "main.vxs",
        "itemheader.vxs", "linkerdata.vxs", "flinkdata.vxs", "ftsdata.vxs",
        "subdata.vxs", "../menus/menus.vxs"}) {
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

struct ExtRig {
  ExtRig() {
    t.clock.step_ms = 0;
    t.FullScreen();
    t.app.gui.installed.clear();
    t.dir.Write("VEXA2GUI.BIN", ExtViewResources());
    LoadATable(t.app);
    t.app.pkt.net_name = "Demo";
    t.app.set.use_pull_down = false;
    t.keys.before_key = [this](const std::string&) {
      shots.push_back(t.screen);
      tones_at.push_back(t.speaker.tones.size());
    };
  }
  void Load(const std::vector<fixture::Item>& items) {
    std::vector<PacketItem> p;
    for (const auto& i : items) p.push_back(PacketItem{i});
    LoadFixturePacket(t, p, 7);
  }
  static std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // Cells of a row on a kept screen, trailing blanks dropped.
  static std::string Cells(const CellScreen& s, int row, int col, int n) {
    std::string out;
    for (int c = col; c < col + n && c <= 80; ++c) {
      out += static_cast<char>(s.At(row, c).ch);
    }
    return Trim(out);
  }
  bool Shows(const CellScreen& s, const std::string& text) const {
    for (int r = 1; r <= s.Rows(); ++r) {
      if (s.RowText(r).find(text) != std::string::npos) return true;
    }
    return false;
  }

  TestApp t;
  std::vector<CellScreen> shots;
  std::vector<size_t> tones_at;  // tones sounded before each key
};

inline std::string AsText(const fixture::Bytes& b) {
  return std::string(b.begin(), b.end());
}

}  // namespace vx2::test

#endif  // VX2_TESTS_ITEMVIEW_EXT_VIEWS_RIG_H_
