// One fuzz input as a packet, past its pre-scan: every item read, named and
// shown in the header panel, the text viewer and the extended data views
// run with the keys of the input, some items deleted, and the packet
// rewritten. Round trip: the rewritten file holds exactly the kept items
// (destinations normalised) and pre-scans clean with them. The first byte
// chooses the settings; then come, between part breaks, the packet, the
// keys and the deletions (bit n - 1 deletes item n). Returns false when a
// loaded item cannot be read, a view fails or does not let go, or the
// rewrite keeps other bytes than the kept items.
#ifndef VX2_FUZZ_PACKET_FUZZ_ENTRY_H_
#define VX2_FUZZ_PACKET_FUZZ_ENTRY_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_access.h"
#include "fuzz_rig.h"
#include "items/index_record.h"
#include "items/item_access.h"
#include "items/item_types.h"
#include "itemview/ext_item_viewer.h"
#include "itemview/header_panel.h"
#include "itemview/text_viewer.h"
#include "packet/item_header.h"
#include "packet/rewrite.h"
#include "packet/scan.h"
#include "platform/bytes.h"
#include "select/item_flags.h"
#include "ui/exit.h"

namespace vx2 {

namespace packet_fuzz {

// Items viewed and rewritten at most: enough for every kind of view, few
// enough for a fast run.
constexpr int32_t kItemsLooked = 24;

// The bytes the rewrite writes for an item it keeps: its header with to
// node and destination count normalised, the destinations sorted, the text.
inline std::string Normalised(std::string_view item) {
  const auto* b = reinterpret_cast<const uint8_t*>(item.data());
  ItemHeader h = ItemHeader::Decode(b);
  std::vector<uint16_t> dests;
  if (h.dest_count > 0) {
    for (int i = 0; i < h.dest_count; ++i) {
      dests.push_back(GetU16(b + kHeaderSize + 2 * i));
    }
  } else {
    dests.push_back(h.to_node);
  }
  std::sort(dests.begin(), dests.end());
  const size_t text_at =
      kHeaderSize + 2 * static_cast<size_t>(std::max<int16_t>(h.dest_count, 0));
  // One destination goes into to node, unless it is node 0 of an item
  // that must name a node there.
  const bool fold =
      dests.size() == 1 && (dests[0] != 0 || h.from_user == 65535);
  h.to_node = fold ? dests[0] : 0;
  h.dest_count = fold ? int16_t{0} : static_cast<int16_t>(dests.size());
  const auto head = h.Bytes();
  std::string out(head.begin(), head.end());
  if (!fold) {
    for (uint16_t d : dests) {
      out.push_back(static_cast<char>(d & 0xFF));
      out.push_back(static_cast<char>(d >> 8));
    }
  }
  out += item.substr(text_at);
  return out;
}

// The item index record that the pre-scan wrote describes the header that
// GetItem read, and the destinations decoded are those of the header.
inline bool RecordMatchesHeader(const CurrentItem& cur) {
  const IndexRecord& r = cur.index;
  const ItemHeader& h = cur.header;
  const bool blanked = h.main_type == kBlankedType;
  uint16_t destination = h.to_node;
  // A one-entry list of node 0 is shown going to this system.
  if (!blanked && h.dest_count == 1) destination = cur.dests[0];
  if (!blanked && h.dest_count == 1 && r.destination == 0) destination = 0;
  if (!blanked && h.dest_count > 1) {
    destination = static_cast<uint16_t>(h.dest_count);
  }
  const size_t dests =
      blanked ? 1 : static_cast<size_t>(std::max<int16_t>(h.dest_count, 1));
  return r.text_length == h.text_length && r.main_type == h.main_type &&
         r.minor_type == (blanked ? 0 : h.minor_type) &&
         r.from_node == h.from_node &&
         (blanked || r.destination == destination) &&
         ((r.flags & kFlagBlanked) != 0) == blanked &&
         cur.dests.size() == dests;
}

// The keys of a pre-scan: yes to every question.
inline std::string Answers() { return std::string(64, 'Y'); }

}  // namespace packet_fuzz

inline bool PacketFuzzOne(const uint8_t* data, size_t size) {
  if (size == 0) return true;
  const uint8_t choice = data[0];
  const std::vector<std::string_view> parts = fuzz::Parts(
      std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), 3);
  static constexpr int kRows[4] = {25, 43, 50, 25};
  fuzz::FuzzApp f(kRows[(choice >> 5) & 3]);
  if (!f.scratch.Made()) return true;
  App& app = f.app;
  app.set.pause = (choice & 1) != 0;
  app.set.use_pull_down = (choice & 2) != 0;
  app.set.opt_lines = (choice & 4) != 0;
  app.set.sticky_list = (choice & 8) != 0;
  app.set.drop_bad_node = (choice & 16) != 0;
  app.set.scr_max_rez = (choice & 64) != 0;
  app.set.vid_default = kRows[(choice >> 5) & 3];
  app.set.auto_repair = AutoRepair::kYes;
  app.start.lomem = (choice & 128) != 0;
  app.pkt.host_node = 1;
  app.pkt.net_name = (choice & 4) != 0 ? "BRIQnet" : "";
  app.pkt.file = "P1.NET";
  const std::string dir = app.pkt.dir;
  f.scratch.Write("P1.NET", parts[0]);

  try {
    f.keys.SetScript(packet_fuzz::Answers());
    if (!Scan(app, dir, app.pkt.file)) return f.StayedInside();
    const int32_t count = app.pkt.item_count;
    const int32_t looked = std::min(count, packet_fuzz::kItemsLooked);
    for (int32_t n = 1; n <= looked; ++n) {
      if (!GetItem(app, n)) return fuzz::Fail("a loaded item cannot be read");
      if (!packet_fuzz::RecordMatchesHeader(app.item)) {
        return fuzz::Fail("an index record does not describe its item");
      }
      if (ItemName(app, n, app.item.main_type, app.item.minor_type).empty()) {
        return fuzz::Fail("an item without a type label");
      }
      ShowItem(app, n, true);
    }
    for (int32_t n = 1; n <= looked; ++n) {
      app.pkt.current = n;
      int32_t item = n;
      f.keys.SetScript(parts[1]);
      if (ShowText(app, item) != -1)
        return fuzz::Fail("the text viewer failed");
      if (item < 1 || item > count || app.pkt.current != item) {
        return fuzz::Fail("the text viewer left on no item of the packet");
      }
      if (!IsOpen(app, app.pkt.packet_fn) || !GetItem(app, n))
        return fuzz::Fail("no packet after the text viewer");
      const CurrentItem& cur = app.item;
      std::string kind;
      if (cur.main_type == 10) kind = "LR";
      if (cur.main_type == 15 && (cur.method == 3 || cur.method == 555)) {
        kind = "FL";
      }
      if (cur.main_type == 15 && cur.method >= 600 && cur.method <= 603) {
        kind = "FT";
      }
      if (kind.empty()) continue;
      item = n;
      f.keys.SetScript(parts[1]);
      if (!ShowExtItem(app, kind, item))
        return fuzz::Fail("the extended data view failed");
      if (!IsOpen(app, app.pkt.packet_fn))
        return fuzz::Fail("no packet after the extended data view");
    }

    // What the rewrite is to keep: every item neither deleted now nor
    // blanked, read from the packet as the pre-scan left it.
    for (int32_t n = 1; n <= looked; ++n) {
      const size_t bit = static_cast<size_t>(n - 1);
      if (bit / 8 < parts[2].size() &&
          (static_cast<uint8_t>(parts[2][bit / 8]) >> (bit % 8) & 1) != 0) {
        SetTag(app, n, kFlagDeleted, TagMode::kSet);
      }
    }
    const std::string before = f.scratch.Read("P1.NET");
    std::string kept;
    int32_t kept_count = 0;
    for (int32_t n = 1; n <= count; ++n) {
      IndexRecord r;
      if (ReadIndex(app, n, &r) != 0)
        return fuzz::Fail("an index record cannot be read");
      if (r.Deleted()) continue;
      const auto* b =
          reinterpret_cast<const uint8_t*>(before.data()) + (r.position - 1);
      const ItemHeader h = ItemHeader::Decode(b);
      kept += packet_fuzz::Normalised(std::string_view(
          before.data() + (r.position - 1), static_cast<size_t>(h.Size())));
      ++kept_count;
    }

    Rewrite(app, dir, app.pkt.file);
    if (IsOpen(app, app.pkt.packet_fn) || IsOpen(app, app.pkt.index_fn)) {
      return fuzz::Fail("files left open by the rewrite");
    }
    if (kept.size() < kHeaderSize) {
      // Emptied in its file, which stays for a program waiting to append.
      if (f.scratch.Read("P1.NET") != "")
        return fuzz::Fail("a packet of no items kept was not emptied");
    } else {
      if (f.scratch.Read("P1.NET") != kept)
        return fuzz::Fail("the rewritten packet is not the kept items");
      f.keys.SetScript("");
      if (!Scan(app, dir, app.pkt.file) || app.pkt.item_count != kept_count ||
          app.counts.recovery_deleted != 0) {
        return fuzz::Fail("the rewritten packet does not pre-scan clean");
      }
    }
  } catch (const ProgramExit&) {
    return fuzz::Fail(f.keys.breaks > 0 ? "a view kept the keyboard"
                                        : "the program ended");
  }
  // The orderly end leaves the packet and nothing of the program's own.
  try {
    ExitProg(app, false);
  } catch (const ProgramExit&) {
  }
  for (const std::string& name : f.scratch.Files()) {
    if (name != "P1.NET") return fuzz::Fail("a file of the run stayed");
  }
  if (!f.StayedInside()) return fuzz::Fail("a file outside was changed");
  return true;
}

}  // namespace vx2

#endif  // VX2_FUZZ_PACKET_FUZZ_ENTRY_H_
