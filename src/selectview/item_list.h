// The item selection list: the items of the loaded packet one line each,
// to choose one for the browser, to tag, delete and restore items and
// ranges, search, and open the views of the item under the bar.
#ifndef VX2_SELECTVIEW_ITEM_LIST_H_
#define VX2_SELECTVIEW_ITEM_LIST_H_

#include <cstdint>
#include <string>

namespace vx2 {

struct App;

// The list from row 6, positioned on the browser's current item, until the
// operator chooses an item (ENTER: its number) or leaves (ESC: 0; with
// STICKY_LIST on the item the list was last positioned on becomes the
// current item). Alt+G, and with STICKY_LIST on the searches and the node
// views, change the current item too. The caller repaints its screen.
int32_t SelectItem(App& app);

// One line at a screen row: item `item` of `count`, with `top` the item
// on the list's first row and bar_row the row of the selection bar. A
// number outside 1..count paints the line blank; an item that cannot be
// read is left unpainted.
void SelectItemLine(App& app, int32_t item, int32_t count, int32_t top, int row,
                    int bar_row);

// Whether the list acts on a key: ESC, the list keys and its own keys
// (what its menus and help may offer).
bool ItemListKnowsKey(const std::string& key);

}  // namespace vx2

#endif  // VX2_SELECTVIEW_ITEM_LIST_H_
