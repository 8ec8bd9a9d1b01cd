// The node detail view: everything the node list knows about one node of
// the loaded packet's network (number, name, phone and region, group,
// speed, route and system flags), with stepping to the previous or next
// node or item and the route one hop towards the node.
#ifndef VX2_NETVIEW_NODE_DETAIL_H_
#define VX2_NETVIEW_NODE_DETAIL_H_

#include <cstdint>
#include <string>

namespace vx2 {

struct App;

// The region name that REGIONS.DAT (in the BBS's data directory) gives
// the area code: the region line last read before the first area-code
// line equal to it. "" when the file is missing or has no such line.
std::string FindRegion(App& app, const std::string& area_code);

// The same over the extended file REGIONS/REGIONS.<area code> with its
// exchange lines. "" when the file is missing, has no such line, or the
// area code cannot be a file extension (up to 3 letters or digits).
std::string FindExtRegion(App& app, const std::string& area_code,
                          const std::string& exchange);

// The region shown for a phone number: the extended region (with
// USE_EXT_REGIONS on and a phone of the form area-exchange-rest), else
// the region of its first three characters, else "[Unknown Region]".
std::string NodeRegion(App& app, const std::string& phone);

// The view of one node until the operator leaves it.
//   node: the node shown; item: the item the view belongs to;
//   item_title: item information in the title (off from the node list);
//   position: < 0 steps through the node list at index -position,
//             > 0 through the current item's destinations at that index,
//             0 through the packet's items;
//   can_step: the arrow keys step (when the list stepped has more than one
//             entry).
// A node outside the list's first..last node number shows nothing. With
// STICKY_LIST on, a stepping view leaves its item as the current item.
void ShowNode(App& app, uint32_t node, int32_t item, bool item_title,
              int position, bool can_step);

}  // namespace vx2

#endif  // VX2_NETVIEW_NODE_DETAIL_H_
