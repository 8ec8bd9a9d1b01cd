// The destination list of an item: every node the item is addressed to,
// with its name, next hop and hop count from the node list; the node
// detail of a destination or of the item's origin, and stepping through
// the packet's items.
#ifndef VX2_NETVIEW_DEST_LIST_H_
#define VX2_NETVIEW_DEST_LIST_H_

#include <cstdint>

namespace vx2 {

struct App;

// The list screen of an item (0: item 1, which becomes the current item),
// drawn from row 6, until the operator leaves it or an item cannot be
// read. With STICKY_LIST on, the item shown last becomes the current item.
void ListDest(App& app, int32_t item);

// One line of the list at a screen row: destination `index` (1-based) of
// `count` of the current item record, in the cursor bar colours when row is
// cursor_row, the own node in cyan otherwise. Without node data only the
// node number is written.
void ListDestLine(App& app, int index, int count, int row, int cursor_row);

}  // namespace vx2

#endif  // VX2_NETVIEW_DEST_LIST_H_
