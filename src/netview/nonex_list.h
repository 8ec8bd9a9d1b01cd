// The nonexistent-node list (app.nonex): the node numbers that the loaded
// packet's destinations name but the node list does not hold, with how
// many destinations name each and how old those items are, and the
// operator's choice per node: drop it from every item ("-DelAll-") or only
// from items older than a cutoff age. Packet rewriting reads it when
// DROP_BAD_NODE is on.
#ifndef VX2_NETVIEW_NONEX_LIST_H_
#define VX2_NETVIEW_NONEX_LIST_H_

namespace vx2 {

struct App;

// Builds the list anew from the loaded packet and returns its number of
// entries. 0 and an empty list unless the node list is loaded, /LOMEM is
// off and DROP_BAD_NODE is on, or when an item cannot be read.
int CountNonEx(App& app);

// The editing screen of the list, drawn from row 6. Returns when the
// operator leaves it (ESC, Alt+C) or the list becomes empty, after
// redrawing the item display.
void EditNonEx(App& app);

// One line of the list at a screen row: entry `index` (1-based) of `count`
// entries, in the cursor bar colours when row is cursor_row; an index
// beyond the count draws a blank line.
void NonExLine(App& app, int index, int count, int row, int cursor_row);

}  // namespace vx2

#endif  // VX2_NETVIEW_NONEX_LIST_H_
