// The extended data viewer: the fixed record at the start of the text of
// linker, file-link and file-transfer items, decoded into a panel, with
// Enter for the item's text.
#ifndef VX2_ITEMVIEW_EXT_ITEM_VIEWER_H_
#define VX2_ITEMVIEW_EXT_ITEM_VIEWER_H_

#include <cstdint>
#include <string>

namespace vx2 {

struct App;

// Shows the record of item `item` (0 shows item 1) for the kind "LR"
// (linker), "FL" (file link) or "FT" (file transfer); a text shorter than
// the record goes straight to the text viewer. True when the operator left
// with ESC or moved to another item in the text viewer (the item header
// block is then drawn again); false when the item, its record or the
// packet could not be read or reopened (the packet then needs loading).
bool ShowExtItem(App& app, const std::string& kind, int32_t& item);

}  // namespace vx2

#endif  // VX2_ITEMVIEW_EXT_ITEM_VIEWER_H_
