// The sub data view: which sub-board an item of sub-board traffic belongs
// to, from the network's subscription lists (SUBS.* in the packet's
// directory), with its host node.
#ifndef VX2_ITEMVIEW_SUB_VIEWER_H_
#define VX2_ITEMVIEW_SUB_VIEWER_H_

#include <cstdint>
#include <string>

namespace vx2 {

struct App;

// One sub-board entry of a subscription list.
struct SubEntry {
  std::string subtype;      // the line's first word, as written
  uint32_t host = 0;        // columns 9..13
  std::string flags;        // columns 15..19
  std::string description;  // from column 21, without a "~" + number end
};

// Reads one line of a subscription list (blanks, tabs and colour codes
// already removed or not). False when its host field is not a number.
bool ParseSubLine(const std::string& line, SubEntry* entry);

// Searches the subscription lists for `subtype` (any case) with the rule
// of the current item record's main type and shows the entry found, or
// an error on the message lines. `item` is the item shown in the panel
// (0 shows no item line).
void ShowSub(App& app, const std::string& subtype, int32_t& item);

}  // namespace vx2

#endif  // VX2_ITEMVIEW_SUB_VIEWER_H_
