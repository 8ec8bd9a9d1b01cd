// The outer loop of the browser: choose a packet, load it and the node data
// of its network, then browse its items.
#include "startup/browser.h"

#include <string>

#include "files/file_access.h"
#include "items/item_access.h"
#include "startup/browser_state.h"
#include "startup/init.h"
#include "ui/app.h"
#include "ui/keyboard.h"
#include "ui/main_screen_layout.h"
#include "ui/screens.h"
#include "ui/status_display.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

namespace ms = main_screen;

// Step 1: the marks of the packet left are written (when the operator
// asked for it) or dropped.
void SettleMarks(BrowserState& b) {
  FlagCounters& c = b.app.counts;
  if (b.rewrite_requested) RewriteLoaded(b);
  b.rewrite_requested = false;
  c.deleted = 0;
  c.recovery_deleted = 0;
}

// Step 2: a packet loaded; false when the packet list has become empty.
bool LoadOne(BrowserState& b) {
  App& app = b.app;
  if (!b.ops.load_packet) return false;
  for (;;) {
    const int index = b.ops.load_packet(app);
    if (index > 0) {
      app.lists.selected = index;
      return true;
    }
    if (app.lists.packs.size() <= 1) return false;
  }
}

// Step 3: the size of the packet as it is now.
void UpdatePacketSize(App& app) {
  auto& packs = app.lists.packs;
  const int sel = app.lists.selected;
  if (sel <= 0 || sel >= static_cast<int>(packs.size())) return;
  const int32_t size = FSize(app, app.pkt.dir + app.pkt.file);
  if (size == packs[sel].size) return;
  packs[sel].size = size;
  ShowPacketSize(app, size);
}

// Step 4: the node data of the packet's network; false when the packet
// cannot be browsed without it (the reason has been shown).
bool NodeData(BrowserState& b) {
  if (!b.ops.load_node_data || b.ops.load_node_data(b.app)) return true;
  ClosePacket(b.app);
  return false;
}

// Step 5: the blanked items counted again from the packet itself.
void RecountBlanked(App& app) {
  if (app.counts.recovery_deleted == 0) return;
  Message(app, 1, "Re-scanning packet...");
  app.counts.recovery_deleted = 0;
  const int32_t count = app.pkt.item_count;
  int32_t blanked = 0;
  for (int32_t i = 1; i <= count; ++i) {
    // Drawn when it shows, not for every item; the last item always.
    if (i == count || ProgressDue(app)) {
      ShowPct(app, MidRow(app.scr, ms::kProgressRow), ms::kProgressCol,
              static_cast<double>(i) / count);
      Refresh(app, false);
    }
    if (!GetItem(app, i)) continue;
    const bool flagged = (app.item.index.flags & kFlagBlanked) != 0;
    if (app.item.main_type == kBlankedType) {
      ++blanked;
      if (!flagged) SetTag(app, i, kFlagBlanked, TagMode::kSet);
    } else if (flagged) {
      SetTag(app, i, kFlagBlanked, TagMode::kClear);
    }
  }
  // Counted here rather than through the flag changes, so that clearing a
  // stray flag cannot take one off a blanked item counted before it.
  app.counts.recovery_deleted = blanked;
}

// Step 6: bytes before the first item belong to no item.
void NoticeFirstBytes(BrowserState& b) {
  App& app = b.app;
  IndexRecord first;
  if (ReadIndex(app, 1, &first) != 0 || first.position <= 1) return;
  if (b.ops.show_item) b.ops.show_item(app, 1, true);
  const int64_t n = static_cast<int64_t>(first.position) - 1;
  Message(app, 1,
          n == 1 ? "Notice: First byte of packet is invalid!"
                 : "Notice: First " + std::to_string(n) +
                       " bytes of packet are invalid!");
  Message(app, 2, "Use ALT+C to rewrite packet.  Press any key...");
  Delay(app, 15, true);
}

// Steps 3 to 7 and the items; where the browser goes on.
Flow Opened(BrowserState& b) {
  App& app = b.app;
  app.pkt.current = 1;
  UpdatePacketSize(app);
  if (!NodeData(b)) return Flow::kChoose;
  RecountBlanked(app);
  NoticeFirstBytes(b);
  Redraw(b);
  return BrowseItems(b);
}

}  // namespace

void Main(App& app) {
  Init(app);
  Browse(app, DefaultBrowserOps());
}

void Browse(App& app, const BrowserOps& ops) {
  BrowserState b{app, ops};
  Flow flow = Flow::kChoose;
  for (;;) {
    switch (flow) {
      case Flow::kChoose:
        SettleMarks(b);
        [[fallthrough]];
      case Flow::kLoad:
        if (!LoadOne(b)) return;
        [[fallthrough]];
      case Flow::kLoaded:
      case Flow::kKeys:
        flow = Opened(b);
        break;
      case Flow::kEnd:
        return;
    }
  }
}

}  // namespace vx2
