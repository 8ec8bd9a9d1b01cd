#include "startup/browser_ops.h"

#include "items/header_panel.h"
#include "items/jump_item.h"
#include "netdata/node_database.h"
#include "netdata/nonex_list.h"
#include "netdata/packet_summary.h"
#include "output/config_editor.h"
#include "output/extract.h"
#include "packet/load_packet.h"
#include "packet/rewrite.h"
#include "packet/scan.h"
#include "select/item_list.h"

namespace vx2 {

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
