// A packet browser on a TestApp: a packet from the fixture library loaded
// through the real pre-scan, the browser's loops driven by scripted keys,
// and stand-ins that record the rewrites and the nonexistent-node questions.
#ifndef VX2_TESTS_STARTUP_BROWSER_HARNESS_H_
#define VX2_TESTS_STARTUP_BROWSER_HARNESS_H_

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "files/file_access.h"
#include "fixtures/fixtures.h"
#include "items/item_access.h"
#include "itemview/jump_item.h"
#include "packet/scan.h"
#include "platform/key_source.h"
#include "startup/browser.h"
#include "startup/browser_keys.h"
#include "support/index_flags.h"
#include "support/test_app.h"
#include "ui/app.h"

namespace vx2::test {

namespace bk = browser_keys;

inline constexpr uint16_t kHostNode = 7;
inline constexpr int kLoToneHz = 125;
// Empty polls of the keyboard before each key of the browser arrives.
inline constexpr int kKeyGap = 80;

// A packet of n plain e-mails.
inline fixture::Packet Emails(int n) {
  fixture::Packet p;
  for (int i = 0; i < n; ++i) {
    fixture::Item item;
    item.text = "Item " + std::to_string(i + 1);
    p.Add(item);
  }
  return p;
}

class BrowserRig {
 public:
  BrowserRig() {
    t.FullScreen();
    App& app = t.app;
    app.host.temp_dir = t.dir.path() + "/";
    app.set.auto_repair = AutoRepair::kYes;
    Network net;
    net.name = "TestNet";
    net.dir = t.dir.path() + "/";
    net.node = kHostNode;
    app.lists.nets = {Network{}, net};
    app.lists.packs = {PacketEntry{}, PacketEntry{1, "P1.NET", 0}};
    ops.scan = Scan;
    ops.jump_item = JumpItem;
    ops.load_packet = [this](App& a) { return Load(a); };
    ops.rewrite = [this](App& a, const std::string& dir,
                         const std::string& file) {
      rewrites.push_back(dir + file);
      rewrite_open.push_back(a.pkt.packet_fn != 0 && a.pkt.index_fn != 0);
      if (on_rewrite) on_rewrite(a);
      if (close_on_rewrite) {
        // As a rewrite leaves them: both files closed, the marks gone.
        FClose(a, a.pkt.packet_fn);
        FClose(a, a.pkt.index_fn);
        a.pkt.packet_fn = a.pkt.index_fn = 0;
        a.pkt.index.clear();
        a.counts.Reset();
      }
    };
    // The header panel's stand-in notes the item and what the message
    // lines held when it was asked to show it.
    ops.show_item = [this](App&, int32_t item, bool) {
      shown.push_back({item, t.Text(21, 6, 69), t.Text(22, 6, 69)});
    };
    ops.count_nonex = [this](App&) { return nonex; };
    ops.edit_nonex = [this](App&) { ++nonex_edits; };
  }

  void WritePacket(const fixture::Packet& p) {
    fixture::WriteFile(t.dir.File("P1.NET"), p.bytes());
  }

  // The packet selection's stand-in: loads P1.NET as often as allowed,
  // then finds the packet list empty.
  int Load(App& app) {
    ++load_calls;
    if (load_calls > loads_allowed) {
      app.lists.packs.resize(1);
      return 0;
    }
    app.lists.cur_net = 1;
    app.pkt.net_name = "TestNet";
    app.pkt.dir = t.dir.path() + "/";
    app.pkt.file = "P1.NET";
    app.pkt.host_node = kHostNode;
    const bool scanned = Scan(app, app.pkt.dir, app.pkt.file);
    // The pre-scan looks at the keyboard now and then and drops what it
    // finds: the browser's keys come after it.
    // Each comes a while after the one before, as typed by hand: the
    // half-second pause after a yes/no answer drops keys that come sooner.
    for (const std::string& key : queued) t.keys.KeyAfter(kKeyGap, key);
    queued.clear();
    if (!scanned) return 0;
    if (after_load) after_load(app);
    return 1;
  }

  // Runs the browser until it returns.
  void Run() { Browse(t.app, ops); }

  // Keys for the browser, typed once the packet is loaded: ordinary text
  // (each character a key) and extended keys. Answers to the pre-scan's own
  // questions go to t.keys directly.
  void Type(const std::string& text) {
    for (char c : text) queued.push_back(std::string(1, c));
  }
  void Ext(int scan) { queued.push_back(ExtKey(scan)); }
  // Alt+X with nothing deleted and no nonexistent nodes: one question.
  void ExitKeys() {
    Ext(bk::kAltX);
    Type("y");
  }
  // Alt+X with items deleted: exit, then no rewrite.
  void ExitKeysDeleted() {
    Ext(bk::kAltX);
    Type("yn");
  }
  // Goes to an item through Alt+G.
  void GoTo(int item) {
    Ext(bk::kAltG);
    Type(std::to_string(item) + "\r");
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

  TestApp t;
  BrowserOps ops;
  int loads_allowed = 1;
  int load_calls = 0;
  std::function<void(App&)> after_load;
  std::function<void(App&)> on_rewrite;
  bool close_on_rewrite = false;
  struct Shown {
    int32_t item;
    std::string line1, line2;  // message lines 1 and 2 at that moment
  };
  std::vector<Shown> shown;
  std::vector<std::string> queued;
  std::vector<std::string> rewrites;
  std::vector<bool> rewrite_open;  // the packet was open for each rewrite
  int nonex = 0;
  int nonex_edits = 0;
};

}  // namespace vx2::test

#endif  // VX2_TESTS_STARTUP_BROWSER_HARNESS_H_
