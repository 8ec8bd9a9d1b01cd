// The browser's painters, questions and messages.
#include <string>

#include "files/file_access.h"
#include "files/file_names.h"
#include "items/item_access.h"
#include "itemview/header_panel_layout.h"
#include "packet/packet_messages.h"
#include "startup/browser_state.h"
#include "ui/app.h"
#include "ui/line_editor.h"
#include "ui/main_screen_layout.h"
#include "ui/resource_file.h"
#include "ui/screens.h"
#include "ui/status_display.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

namespace hp = header_panel;
namespace ms = main_screen;

const std::string kSmallBlock(1, static_cast<char>(254));

}  // namespace

void Redraw(BrowserState& b) {
  App& app = b.app;
  // An operation may be empty, and calling an empty std::function throws; without one the panel
  // stays as it is while the lines below are still painted.
  if (b.ops.show_item) b.ops.show_item(app, app.pkt.current, true);
  ShowStat(app);
  Message(app, 1, "Use cursor pad keys to step through packet");
  Message(app, 2, "F1 for help " + kSmallBlock + " ALT+X to exit");
}

void Repaint(BrowserState& b) {
  App& app = b.app;
  ShowMain(app);
  // The suffix picks the variant of the block. The panel goes down before Redraw writes the item's
  // values into it.
  ShowGUI(app, ms::kPanelRow, 1, "itemheader" + app.scr.suffix);
  Redraw(b);
}

void ShowTagMark(App& app) {
  IndexRecord r;
  // An index record that cannot be read counts as untagged; the space then wipes a mark left by
  // the item shown before.
  const bool tagged =
      ReadIndex(app, app.pkt.current, &r) == 0 && (r.flags & kFlagTagged) != 0;
  PrintAt(app, MidRow(app.scr, hp::kTaggedMark.row), hp::kTaggedMark.col, 11, 1,
          tagged ? kSmallBlock : " ");
}

void ShowPacketSize(App& app, int64_t size) {
  PrintAt(app, MidRow(app.scr, hp::kPacketSize.row), hp::kPacketSize.col, 14, 1,
          SizePicture(size) + " Bytes");
}

std::string ItemCount(int32_t n) {
  return std::to_string(n) + " item" + (n == 1 ? "" : "s");
}

void ClosePacket(App& app) {
  OpenPacket& pkt = app.pkt;
  // The name is copied while the index is still open, because FKill needs it after FClose. With no
  // open index it is built from the temp directory and the packet's file name.
  const OpenFile* index = FFile(app, pkt.index_fn);
  const std::string index_name =
      index != nullptr ? index->Name() : Index(app.host.temp_dir, pkt.file);
  FClose(app, pkt.packet_fn);
  FClose(app, pkt.index_fn);
  // Cleared so that the packet does not keep the numbers of closed files; dir and file stay set.
  pkt.packet_fn = 0;
  pkt.index_fn = 0;
  // The records kept in memory belong to the index just closed.
  pkt.index.clear();
  // A packet left leaves no item index behind; the next load of it makes
  // a new one.
  if (!pkt.file.empty()) FKill(app, index_name);
}

void RewriteLoaded(BrowserState& b) {
  if (b.ops.rewrite) b.ops.rewrite(b.app, b.app.pkt.dir, b.app.pkt.file);
}

}  // namespace vx2
