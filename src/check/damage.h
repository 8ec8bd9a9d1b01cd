// What the pre-scan's recovery did to a packet, read back from the item
// index it built and the copy it repaired: the original bytes at every
// header it wrote tell whether a stretch became a blanked item of its own,
// was taken into the item before it, or ended the packet.
#ifndef VX2_CHECK_DAMAGE_H_
#define VX2_CHECK_DAMAGE_H_

#include <vector>

#include "check/check_files.h"
#include "check/check_report.h"

namespace vx2 {
struct App;
}

namespace vx2::check {

// The damaged stretches of the packet the pre-scan just loaded (app.pkt)
// from `copy`, in file order; an error number.
int FindDamage(App& app, CopiedFile& copy, std::vector<Stretch>* out);

// Whether the pre-scan found no valid item at all: the whole file became
// one blanked item.
bool NoValidItem(const std::vector<Stretch>& damage);
// Whether the first item was invalid: the viewer asks before loading.
bool FirstItemInvalid(const std::vector<Stretch>& damage);

}  // namespace vx2::check

#endif  // VX2_CHECK_DAMAGE_H_
