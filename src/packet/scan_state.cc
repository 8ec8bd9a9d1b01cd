/*
 * Keeps the clock, the progress display and the blanked items of a packet scan in step. Tick polls
 * the keyboard and then calls ShowProgress, which refreshes the stamp that WriteBlanked later puts
 * into a header. WriteBlanked and BlankedRecord describe the same item, once for the packet and
 * once for the index, so both need the same position and text length.
 */
#include "packet/scan_state.h"

#include "ui/app.h"
#include "ui/err_log.h"
#include "ui/keyboard.h"
#include "ui/main_screen_layout.h"
#include "ui/screens.h"
#include "ui/status_display.h"

namespace vx2 {
namespace {

namespace ms = main_screen;

int64_t StampOf(int64_t local_ms) {
  // Rounds down also below zero: -1 gives -1000 / 1000 = -1, where plain division would give 0.
  return (local_ms >= 0 ? local_ms : local_ms - 999) / 1000;
}

}  // namespace

void ScanState::Tick() {
  GetKey(app, kKeyPoll);
  ShowProgress(false);
}

void ScanState::ShowProgress(bool force) {
  const int64_t now = app.sys.clock.NowMs();
  // Set before the early return, so the stamp stays current even when nothing is drawn.
  stamp = StampOf(now);
  // Redrawing more often than the terminal is refreshed shows nothing and
  // costs the scan time.
  if (!force && !ProgressDue(app)) return;
  const int row = MidRow(app.scr, ms::kProgressRow);
  std::string count = std::to_string(app.pkt.item_count);
  count.resize(ms::kProgressCountWidth, ' ');
  PrintAt(app, row, ms::kProgressCountCol, 11, 1, count);
  // An empty packet shows a full bar instead of dividing by zero.
  const int64_t length = packet.Length();
  ShowPct(app, row, ms::kProgressCol,
          length > 0
              ? static_cast<double>(position) / static_cast<double>(length)
              : 1.0);
}

int ScanState::WriteBlanked(int64_t at, int32_t text_length) {
  ItemHeader h;
  h.to_node = static_cast<uint16_t>(app.pkt.host_node);
  h.from_node = h.to_node;
  h.main_type = static_cast<uint16_t>(kBlankedType);
  h.stamp = static_cast<uint32_t>(stamp);
  h.text_length = text_length;
  const auto bytes = h.Bytes();
  return packet.Write(at, bytes.data(), bytes.size());
}

IndexRecord ScanState::BlankedRecord(int64_t at, int32_t text_length) const {
  IndexRecord r;
  r.position = static_cast<int32_t>(at);
  r.text_length = text_length;
  r.main_type = static_cast<uint16_t>(kBlankedType);
  r.from_node = static_cast<uint16_t>(app.pkt.host_node);
  r.destination = r.from_node;
  r.flags = kFlagBlanked;
  return r;
}

bool ScanState::Report(int error) {
  ErrLog(app, error, "Scan");
  return false;
}

}  // namespace vx2
