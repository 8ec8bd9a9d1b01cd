// One line of the item selection list.
#include <algorithm>
#include <string>

#include "items/helpers.h"
#include "items/item_access.h"
#include "packet/item_header.h"
#include "selectview/item_list.h"
#include "selectview/item_list_layout.h"
#include "ui/app.h"
#include "ui/screens.h"
#include "ui/scroll_list.h"

namespace vx2 {
namespace {

namespace il = item_list_layout;

constexpr int kCyan = 11, kBlue = 1;
constexpr char kArrow = 26;  // marks the browser's current item
constexpr int32_t kMaxShownSize = 99999;

// "[Here]" for this system's node (a to node 0 names it too), else "@n".
std::string NodeText(const App& app, uint32_t node) {
  if (node == app.pkt.host_node || node == 0) return "[Here]";
  return "@" + std::to_string(node);
}

}  // namespace

void SelectItemLine(App& app, int32_t item, int32_t count, int32_t top, int row,
                    int bar_row) {
  const bool bar = row == bar_row;
  const bool selected = item == top + bar_row - il::kFirstRow;
  const int flag_fore = bar ? app.set.cbar_fore : kCyan;
  const int flag_back = bar ? app.set.cbar_back : kBlue;
  const int fore = ListFore(app, selected);
  const int back = ListBack(app, selected);
  auto put = [&](int col, const std::string& text) {
    PrintAt(app, row, col, fore, back, text);
  };
  std::string flags = "     ", number, type, from, to, age, size;
  if (item >= 1 && item <= count) {
    IndexRecord r;
    if (ReadIndex(app, item, &r) != 0 || !GetItem(app, item)) return;
    const ItemHeader& h = app.item.header;
    const bool blanked = r.main_type == kBlankedType;
    if (r.flags & kFlagTagged) flags[1] = 'T';
    if (r.Deleted()) flags[2] = 'D';
    if (r.flags & kFlagHit) flags[3] = 'M';
    number = std::to_string(item);
    type = std::string(1, item == app.pkt.current ? kArrow : ' ') +
           (blanked ? "deleted"
                    : std::to_string(r.main_type) + "/" +
                          std::to_string(r.minor_type));
    const int list = std::max<int>(0, h.dest_count);
    if (!blanked) {
      from = NodeText(app, r.from_node);
      to = list >= 2 ? std::to_string(list) + " Nodes"
                     : NodeText(app, r.destination);
    }
    age = (r.age == kAgeTooOld ? "+999" : std::to_string(r.age)) +
          (r.age == 1 ? " Hour" : " Hours");
    const int64_t bytes = static_cast<int64_t>(h.text_length) + 2 * list;
    size = bytes > kMaxShownSize ? "+99999" : std::to_string(bytes);
  }
  PrintAt(app, row, il::kFlagsCol, flag_fore, flag_back, flags);
  put(il::kNumberCol, " " + RightIn(number, il::kNumberWidth) + " ");
  put(il::kTypeCol, LeftIn(type, il::kTypeWidth));
  put(il::kFromCol, RightIn(from, il::kFromWidth - 1) + " ");
  put(il::kToCol, RightIn(to, il::kToWidth - 1) + " ");
  put(il::kAgeCol, RightIn(age, il::kAgeWidth - 1) + " ");
  put(il::kSizeCol, " " + RightIn(size, il::kSizeWidth) + " ");
}

}  // namespace vx2
