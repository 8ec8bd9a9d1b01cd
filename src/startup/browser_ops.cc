/*
 * Binds the browser's operation table to the program's real functions. Every field is filled, so
 * the emptiness checks in Redraw and RewriteLoaded pass with this table.
 */
#include "startup/browser_ops.h"

#include "configview/config_editor.h"
#include "extractview/extract.h"
#include "itemview/header_panel.h"
#include "itemview/jump_item.h"
#include "netdata/node_database.h"
#include "netview/nonex_list.h"
#include "netview/packet_summary.h"
#include "packet/rewrite.h"
#include "packet/scan.h"
#include "packetview/load_packet.h"
#include "selectview/item_list.h"

namespace vx2 {

// BrowserState holds only a reference to the table, so the returned copy must outlive it.
BrowserOps DefaultBrowserOps() {
  BrowserOps ops;
  ops.load_packet = LoadPacket;
  ops.scan = Scan;
  ops.load_node_data = LoadNodeData;
  ops.show_item = ShowItem;
  ops.rewrite = Rewrite;
  ops.count_nonex = CountNonEx;
  ops.edit_nonex = EditNonEx;
  ops.jump_item = JumpItem;
  ops.packet_summary = PktSumm;
  ops.select_item = SelectItem;
  ops.extract = Extract;
  ops.config = config;
  return ops;
}

}  // namespace vx2
