// Type labels: the short text that names an item's kind from its main type,
// minor type, method and subtype, and the recognition of QOR NetUp items
// (main type 27 with a checked record at the start of the text).
#ifndef VX2_ITEMS_ITEM_TYPES_H_
#define VX2_ITEMS_ITEM_TYPES_H_

#include <cstdint>
#include <string>

namespace vx2 {

struct App;

// The label of an item that cannot be read.
inline constexpr char kUnreadableLabel[] = "(Unable to read item)";

// Reads the item (GetItem) and returns the label chosen by the main and
// minor type passed (the caller's values of that item); the subtype, the
// from node and the method come from the item as read. Clears the current
// item's QOR NetUp flag and sets it for main type 27 as IsQORNetUp finds. A
// minor type 0 e-mail from node 0 is shown as from and to the host: the
// current item's from node and to node become the host node, from user 0.
std::string ItemName(App& app, int32_t item, uint32_t main_type,
                     uint32_t minor_type);
// ItemName for the item that the current item record holds as read (by
// GetItem or GetItemWithHead): it is not read again.
std::string CurrentItemName(App& app, int32_t item, uint32_t main_type,
                            uint32_t minor_type);

// Whether the item (0 reads item 1) is a QOR NetUp item: main type 27,
// method 0, at least 20 bytes of text that start with a record of a known
// kind whose check code matches. Leaves the item's index record and header
// in the current item record, and the record's kind and kind number there
// too.
bool IsQORNetUp(App& app, int32_t item);

// The name of a QOR NetUp record by its kind and kind number; "" for a kind
// it does not know.
std::string QORname(uint32_t kind, uint16_t number);

}  // namespace vx2

#endif  // VX2_ITEMS_ITEM_TYPES_H_
