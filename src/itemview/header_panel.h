// The item header panel of the browser screen: the decoded header of one
// item painted into the fields of the screen block "itemheader".
#ifndef VX2_ITEMVIEW_HEADER_PANEL_H_
#define VX2_ITEMVIEW_HEADER_PANEL_H_

#include <cstdint>
#include <string>

namespace vx2 {

struct App;

// Reads the item (0 reads item 1 and makes it current) and fills the header
// panel, with node names when `names` is set; refreshes the item's age
// cache and redraws the status line. An item that cannot be read leaves the
// panel as it was.
void ShowItem(App& app, int32_t item, bool names);

// What follows a node number on screen: " [" + its name + "]" when the node
// list has it, " <<< nonexistent >>>" when it does not, and nothing when no
// list is loaded (always so with /LOMEM).
std::string NodeNamePart(App& app, uint32_t node);

}  // namespace vx2

#endif  // VX2_ITEMVIEW_HEADER_PANEL_H_
