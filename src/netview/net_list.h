// The network node list: every node of the internal node list in node
// order (number, name, next hop, hop count), with the node detail of the
// node under the cursor.
#ifndef VX2_NETVIEW_NET_LIST_H_
#define VX2_NETVIEW_NET_LIST_H_

namespace vx2 {

struct App;

// The list screen, drawn from row 2 over the browser screen, until the
// operator leaves it. With no node loaded it shows the pop-up "nonet" and
// returns. The browser screen must be painted anew afterwards.
void ListNet(App& app);

// One line of the list at a screen row: node `index` (1-based) of `count`,
// in the cursor bar colours when row is cursor_row, the own node in cyan
// otherwise. Nothing for index 0 or an index above the count.
void ListNetLine(App& app, int index, int count, int row, int cursor_row);

}  // namespace vx2

#endif  // VX2_NETVIEW_NET_LIST_H_
