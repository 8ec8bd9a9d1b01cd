// One fuzz input through the pre-scan: the bytes become a packet file, the
// pre-scan runs over it with repairs approved, and the item index it leaves
// must describe items that lie inside the file, in ascending order. The
// first byte chooses the settings. Returns false when an index record is
// out of place.
#ifndef VX2_FUZZ_SCAN_FUZZ_ENTRY_H_
#define VX2_FUZZ_SCAN_FUZZ_ENTRY_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/file_access.h"
#include "fuzz_rig.h"
#include "items/index_record.h"
#include "packet/item_header.h"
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
  app.set.safety = (choice & 1) != 0;
  app.set.auto_repair = (choice & 2) ? AutoRepair::kYes : AutoRepair::kAsk;
  app.host.temp_dir = dir;
  app.pkt.host_node = 1;

  bool good = true;
  if (Scan(app, dir, "P1.NET")) {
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
    FClose(app, app.pkt.packet_fn);
    FClose(app, app.pkt.index_fn);
  }
  return good;
}

}  // namespace vx2

#endif  // VX2_FUZZ_SCAN_FUZZ_ENTRY_H_
