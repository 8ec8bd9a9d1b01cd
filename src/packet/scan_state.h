// What the pre-scan and its recovery share while one packet is scanned.
#ifndef VX2_PACKET_SCAN_STATE_H_
#define VX2_PACKET_SCAN_STATE_H_

#include <cstdint>
#include <string>

#include "packet/index_writer.h"
#include "packet/item_header.h"
#include "packet/packet_window.h"
#include "packet/repair.h"

namespace vx2 {

struct App;
struct ScanState;

// Sees each item the pre-scan takes, as it takes it: for a caller that
// wants more of every item than its index record holds without reading the
// packet a second time. The recovery may still blank an item it has seen.
class ScanObserver {
 public:
  virtual ~ScanObserver() = default;
  // Item n, valid, at state.start, with its header as taken (a blanked
  // item already made plain filler).
  virtual void Taken(ScanState& state, int32_t n, const ItemHeader& header) = 0;
  // A repair of the recovery, once it is made in the packet and the index.
  virtual void Repaired(ScanState& /*state*/, const Repair& /*repair*/) {}
};

struct ScanState {
  ScanState(App& a, std::string name, PacketWindow& w, IndexWriter& i)
      : app(a), file(std::move(name)), packet(w), index(i) {}

  App& app;
  std::string file;  // the packet's file name, for the messages
  PacketWindow& packet;
  IndexWriter& index;
  int64_t position = 1;  // where the next item is looked for
  int64_t start = 1;     // the item under test
  int64_t previous = 1;  // the last item taken
  bool repair_approved = false;
  ScanObserver* observer = nullptr;
  int64_t stamp = 0;  // the time now, refreshed as the scan goes

  // Polls the keyboard (keys are thrown away), keeps the clock running and
  // redraws the progress when it is due (once per terminal refresh).
  void Tick();
  // The item count and the bar; `force` draws now.
  void ShowProgress(bool force);
  // Writes a recovery's blanked item header at a position. An error number.
  int WriteBlanked(int64_t at, int32_t text_length);
  // The index record of a blanked item made by the recovery.
  IndexRecord BlankedRecord(int64_t at, int32_t text_length) const;
  // Reports a run-time error of the scan; false when the scan must stop.
  bool Report(int error);
  // Tells the observer about a repair the recovery made.
  void Repaired(const Repair& repair) {
    if (observer != nullptr) observer->Repaired(*this, repair);
  }
};

}  // namespace vx2

#endif  // VX2_PACKET_SCAN_STATE_H_
