// One fuzz input through the pre-scan: the bytes become a packet file, the
// pre-scan runs over it with repairs approved, and the item index it leaves
// must describe items that lie inside the file, in ascending order. Then
// the repair must be final: a second pre-scan of the repaired packet makes
// no repair (it may pass again over the bytes before the first item that
// the first left as they are), writes no byte and finds the same items.
// The first byte chooses the settings. Returns false when an index record
// is out of place or the second pre-scan differs.
#ifndef VX2_FUZZ_SCAN_FUZZ_ENTRY_H_
#define VX2_FUZZ_SCAN_FUZZ_ENTRY_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_access.h"
#include "fuzz_rig.h"
#include "items/index_record.h"
#include "packet/item_header.h"
#include "packet/repair.h"
#include "packet/repair_log.h"
#include "packet/scan.h"
#include "quiet_platform.h"

namespace vx2 {

// Answers every question with yes.
class YesKeys : public KeySource {
 public:
  std::string Poll(int) override { return "Y"; }
};

struct ScanFuzzApp {
  ScanFuzzApp()
      : app(Platform{screen, display, keys, clock, speaker, console, files,
                     env}) {
    app.set.clock = false;
    app.scr.console_mode = false;
    app.scr.main_on_display = true;
  }
  CellScreen screen;
  quiet::CountingDisplay display;
  YesKeys keys;
  quiet::SteppingClock clock;
  quiet::CountingSpeaker speaker;
  quiet::SilentConsole console;
  PosixFileServices files;
  ProcessEnvironment env;
  App app;
};

namespace scan_fuzz {

// The settings of the first byte: SAFETY, and AUTO_REPAIR YES or ASK.
inline void Choose(App& app, uint8_t choice, const std::string& dir) {
  app.set.safety = (choice & 1) != 0;
  app.set.auto_repair = (choice & 2) ? AutoRepair::kYes : AutoRepair::kAsk;
  app.host.temp_dir = dir;
  app.pkt.host_node = 1;
}

// The positions and flags of the items of the packet loaded.
inline std::vector<IndexRecord> Items(const App& app) {
  std::vector<IndexRecord> items;
  for (int32_t n = 1; n <= app.pkt.item_count; ++n) {
    items.push_back(IndexRecord::Decode(
        app.pkt.index.data() + static_cast<size_t>(n - 1) * kIndexRecordSize));
  }
  return items;
}

// A second pre-scan of the packet that the first repaired, with the same
// settings: it loads the same items, changes no byte and repairs nothing;
// only the bytes before the first item that the first pre-scan left as
// they are, it passes over again.
inline bool SecondScanRepairsNothing(const fuzz::Scratch& scratch,
                                     uint8_t choice,
                                     const std::vector<Repair>& first,
                                     const std::vector<IndexRecord>& items) {
  const std::string dir = scratch.path() + "/";
  const std::string repaired = scratch.Read("P1.NET");
  ScanFuzzApp s;
  App& app = s.app;
  Choose(app, choice, dir);
  RepairLog second;
  if (!ScanObserved(app, dir, "P1.NET", &second)) {
    return fuzz::Fail("the repaired packet does not load");
  }
  const std::vector<IndexRecord> again = Items(app);
  FClose(app, app.pkt.packet_fn);
  FClose(app, app.pkt.index_fn);
  if (scratch.Read("P1.NET") != repaired) {
    return fuzz::Fail("a second repair changed the packet");
  }
  const bool skipped = !first.empty() && first[0].kind == Repair::Kind::kSkip;
  for (const Repair& r : second.repairs) {
    if (r.kind != Repair::Kind::kSkip || !skipped || r.from != first[0].from ||
        r.to != first[0].to) {
      return fuzz::Fail("the pre-scan of the repaired packet repairs it");
    }
  }
  if (again.size() != items.size()) {
    return fuzz::Fail("the repaired packet loads other items");
  }
  for (size_t i = 0; i < items.size(); ++i) {
    if (again[i].position != items[i].position ||
        again[i].flags != items[i].flags) {
      return fuzz::Fail("the repaired packet loads other items");
    }
  }
  return true;
}

}  // namespace scan_fuzz

inline bool ScanFuzzOne(const uint8_t* data, size_t size) {
  if (size == 0) return true;
  fuzz::Scratch scratch;
  if (!scratch.Made()) return true;
  const std::string dir = scratch.path() + "/";
  scratch.Write(
      "P1.NET",
      std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  ScanFuzzApp s;
  App& app = s.app;
  const uint8_t choice = data[0];
  scan_fuzz::Choose(app, choice, dir);

  bool good = true;
  RepairLog first;
  if (ScanObserved(app, dir, "P1.NET", &first)) {
    OpenFile* packet = FFile(app, app.pkt.packet_fn);
    OpenFile* index = FFile(app, app.pkt.index_fn);
    int64_t length = 0;
    good = packet != nullptr && index != nullptr &&
           packet->Length(&length) == 0 && app.pkt.item_count >= 1;
    int64_t previous = 0;
    for (int32_t n = 1; good && n <= app.pkt.item_count; ++n) {
      uint8_t rec[kIndexRecordSize];
      uint8_t head[kHeaderSize];
      good = index->GetRecord(n, rec) == 0;
      if (!good) break;
      const IndexRecord r = IndexRecord::Decode(rec);
      good = r.position > previous && r.position >= 1 &&
             r.position + kHeaderSize - 1 <= length &&
             packet->Get(r.position, head, kHeaderSize) == 0;
      if (!good) break;
      const ItemHeader h = ItemHeader::Decode(head);
      good = h.Size() >= kHeaderSize && r.position + h.Size() - 1 <= length &&
             ((r.flags & kFlagBlanked) != 0) == (h.main_type == kBlankedType);
      previous = r.position;
    }
    const std::vector<IndexRecord> items = scan_fuzz::Items(app);
    FClose(app, app.pkt.packet_fn);
    FClose(app, app.pkt.index_fn);
    if (!good) return fuzz::Fail("an index record is out of place");
    good = scan_fuzz::SecondScanRepairsNothing(scratch, choice, first.repairs,
                                               items);
  }
  return good;
}

}  // namespace vx2

#endif  // VX2_FUZZ_SCAN_FUZZ_ENTRY_H_
