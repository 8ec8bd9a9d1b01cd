// The operations of other subsystems that the browser calls: loading a
// packet, the node database, the header panel, rewriting and the
// nonexistent-node list. Gathered here so that the browser's own flows can
// be driven with stand-ins; an operation left empty is one the program does
// not offer (yet), and the browser goes on without it.
#ifndef VX2_STARTUP_BROWSER_OPS_H_
#define VX2_STARTUP_BROWSER_OPS_H_

#include <cstdint>
#include <functional>
#include <string>

namespace vx2 {

struct App;
struct ExtractRequest;

struct BrowserOps {
  // The packet selection and the pre-scan: the packet-list index of the
  // loaded packet, 0 when none was loaded.
  std::function<int(App&)> load_packet;
  // The pre-scan again (after a rewrite).
  std::function<bool(App&, const std::string& dir, const std::string& file)>
      scan;
  // The node database of the packet's network; false (after its message)
  // when the packet cannot be browsed without it.
  std::function<bool(App&)> load_node_data;
  // Fills the header panel with an item (with node names when asked).
  std::function<void(App&, int32_t item, bool names)> show_item;
  // Writes the packet anew without its deleted items.
  std::function<void(App&, const std::string& dir, const std::string& file)>
      rewrite;
  // Builds the nonexistent-node list; its number of entries.
  std::function<int(App&)> count_nonex;
  // The editing screen of the nonexistent-node list.
  std::function<void(App&)> edit_nonex;
  // The "Go To Item" pop-up: 1..item count, or 0.
  std::function<int32_t(App&)> jump_item;
  // The packet summary (Alt+M).
  std::function<void(App&)> packet_summary;
  // The item selection list (Alt+I): the item chosen, or 0.
  std::function<int32_t(App&)> select_item;
  // Extraction to a text file: the number of items written.
  std::function<int32_t(App&, const ExtractRequest&)> extract;
  // The configuration editor.
  std::function<void(App&)> config;
};

// The program's own operations.
BrowserOps DefaultBrowserOps();

}  // namespace vx2

#endif  // VX2_STARTUP_BROWSER_OPS_H_
