// The packet summary and the item selection list under test: the program's
// resource file, the browser screen painted, a packet built from field
// values and loaded through the pre-scan, keys typed as by hand, and
// readers of the marks and of the screen at a chosen key.
#ifndef VX2_TESTS_SELECTVIEW_LIST_RIG_H_
#define VX2_TESTS_SELECTVIEW_LIST_RIG_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/fixtures.h"
#include "items/helpers.h"
#include "items/item_access.h"
#include "netview/net_views_rig.h"
#include "platform/cell_screen.h"
#include "support/index_flags.h"
#include "support/test_platform.h"
#include "ui/screens.h"

namespace vx2::test {

// Empty polls before each typed key: the half-second pause after a yes/no
// answer drops keys that come sooner.
inline constexpr int kGap = 80;
inline const std::string kBreakKey("\0\0", 2);

// An item of a type, `hours` old (negative: dated in the future) at the
// test clock's time, with a text of `length` bytes. A sub name goes at the
// start of the text, as sub-board traffic stores it.
inline fixture::Item TypedItem(uint16_t main_type, uint16_t minor_type,
                               int64_t now, int hours = 1, int length = 10,
                               const std::string& sub = "") {
  fixture::Item i;
  i.main_type = main_type;
  i.minor_type = minor_type;
  i.stamp = static_cast<uint32_t>(now - int64_t{hours} * 3600);
  i.text = sub.empty() ? std::string() : sub + std::string(1, '\0');
  if (static_cast<int>(i.text.size()) < length) i.text.resize(length, 'x');
  return i;
}

class ListRig : public NetViewsRig {
 public:
  ListRig() {
    t.app.scr.main_on_display = false;
    ShowMain(t.app);
    t.app.set.safety = false;
    now = Stamp(t.app);
    ResetKeys();
  }

  // A fresh key script (for the next case of a table).
  void ResetKeys() {
    t.keys = ScriptedKeys();
    keys_seen = 0;
    grab_at = SIZE_MAX;
    t.keys.before_key = [this](const std::string&) {
      if (keys_seen++ == grab_at) shot = t.screen;
    };
  }

  // A packet of these items, pre-scanned; the packet's directory and
  // file name set as loading sets them.
  void LoadItems(const std::vector<fixture::Item>& items) {
    fixture::Packet p;
    for (const fixture::Item& i : items) p.Add(i);
    Load(p);
    t.app.pkt.dir = Dir();
    t.app.pkt.file = "P1.NET";
  }

  // Each key typed a while after the one before.
  void Type(const std::string& text) {
    for (const char c : text) Press(std::string(1, c));
  }
  void Press(const std::string& key) { t.keys.KeyAfter(kGap, key); }
  void PressExt(int scan) { Press(ExtKey(scan)); }

  // Runs a view until it returns; false when the keys ran out first.
  template <typename Op>
  bool RunView(Op op) {
    try {
      op();
      return true;
    } catch (const KeysExhausted&) {
      return false;
    }
  }

  // The screen as the n-th key (from 0) was handed out.
  void Grab(size_t n) { grab_at = n; }

  uint8_t Flags(int32_t item) { return IndexFlags(t.app, item); }
  std::vector<int32_t> ItemsWith(uint8_t bit) {
    return test::ItemsWith(t.app, bit);
  }

  // The text of a grabbed row from col, count cells.
  std::string Shot(int row, int col = 1, int count = 80) const {
    std::string s;
    for (int c = col; c < col + count; ++c) {
      s.push_back(static_cast<char>(shot.At(row, c).ch));
    }
    return s;
  }
  // Message line 1 or 2 of the grabbed screen, without trailing blanks.
  std::string ShotLine(int n) const {
    return Trimmed(Shot(BottomRow(t.app.scr, 20 + n), 6, 69));
  }

  int64_t now = 0;
  size_t grab_at = SIZE_MAX;
  size_t keys_seen = 0;
  CellScreen shot;
};

}  // namespace vx2::test

#endif  // VX2_TESTS_SELECTVIEW_LIST_RIG_H_
