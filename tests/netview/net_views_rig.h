// A program state for the network data views: the resource file, a full
// screen, a node list written to BBSDATA.NET and loaded, a packet loaded
// through the pre-scan, and readers of the cells the views paint.
#ifndef VX2_TESTS_NETVIEW_NET_VIEWS_RIG_H_
#define VX2_TESTS_NETVIEW_NET_VIEWS_RIG_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixtures/fixtures.h"
#include "netdata/node_database.h"
#include "packet/scan.h"
#include "platform/key_source.h"
#include "support/test_app.h"
#include "ui/resource_file.h"

namespace vx2::test {

inline constexpr uint32_t kOwnNode = 7;
inline constexpr int kLowToneHz = 125;
inline constexpr char kEscKey[] = "\x1b";
inline constexpr uint8_t kWhiteOnBlue = 0x1F;
inline constexpr uint8_t kCyanOnBlue = 0x1B;
inline constexpr uint8_t kYellowOnBlue = 0x1E;
inline constexpr char kFlagMark = static_cast<char>(254);

class NetViewsRig {
 public:
  NetViewsRig() {
    App& app = t.app;
    app.gui.installed = {std::string(VX2_BINARY_DIR) + "/VEXA2GUI.BIN"};
    LoadATable(app);
    t.FullScreen();
    app.host.temp_dir = t.dir.path() + "/";
    app.host.data_dir = t.dir.path() + "/";
    app.pkt.host_node = kOwnNode;
    app.pkt.net_name = "TestNet";
    app.set.use_pull_down = false;
    app.set.sticky_list = false;
  }

  // Writes BBSDATA.NET and loads it.
  void Nodes(const std::vector<fixture::NodeRecord>& nodes) {
    WriteNodes(nodes);
    ASSERT_TRUE(ReadNet(t.app, Dir()));
  }
  void WriteNodes(const std::vector<fixture::NodeRecord>& nodes) {
    ASSERT_TRUE(fixture::WriteFile(t.dir.File("BBSDATA.NET"),
                                   fixture::NodeList(nodes)));
  }
  void Load(const fixture::Packet& p) {
    ASSERT_TRUE(fixture::WriteFile(t.dir.File("P1.NET"), p.bytes()));
    ASSERT_TRUE(Scan(t.app, Dir(), "P1.NET"));
    t.app.pkt.current = 1;
  }
  std::string Dir() const { return t.dir.path() + "/"; }

  void Keys(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) t.keys.Key(k);
  }
  static std::string Ext(int scan) { return ExtKey(scan); }

  int LowTones() const {
    int n = 0;
    for (const auto& tone : t.speaker.tones) n += tone.hz == kLowToneHz;
    return n;
  }
  std::string Line1() const { return Trimmed(t.Text(21, 6, 69)); }
  std::string Line2() const { return Trimmed(t.Text(22, 6, 69)); }
  static std::string Trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  // Blanks removed at both ends.
  static std::string Stripped(std::string s) {
    s = Trimmed(std::move(s));
    return s.substr(std::min(s.size(), s.find_first_not_of(' ')));
  }

  TestApp t;
};

// A node record from its number, name and route.
inline fixture::NodeRecord Node(uint16_t node, std::string name,
                                uint16_t next_hop = 1, int16_t hops = 1) {
  fixture::NodeRecord r;
  r.node = node;
  r.name = std::move(name);
  r.next_hop = next_hop;
  r.hops = hops;
  return r;
}

}  // namespace vx2::test

#endif  // VX2_TESTS_NETVIEW_NET_VIEWS_RIG_H_
