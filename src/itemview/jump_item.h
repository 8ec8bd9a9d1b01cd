// The "Go To Item" pop-up: asks the operator for an item number.
#ifndef VX2_ITEMVIEW_JUMP_ITEM_H_
#define VX2_ITEMVIEW_JUMP_ITEM_H_

#include <cstdint>

namespace vx2 {

struct App;

// The number typed (1..item count), or 0 when the field was left empty.
// The screen under the pop-up is given back as it was.
int32_t JumpItem(App& app);

}  // namespace vx2

#endif  // VX2_ITEMVIEW_JUMP_ITEM_H_
