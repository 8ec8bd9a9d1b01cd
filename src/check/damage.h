// What the pre-scan's recovery did to a packet, from the repairs it
// reported as it made them, and the blanked items of other software that
// the pre-scan made plain filler, read back from the copy it changed.
#ifndef VX2_CHECK_DAMAGE_H_
#define VX2_CHECK_DAMAGE_H_

#include <vector>

#include "check/check_files.h"
#include "check/check_report.h"
#include "packet/repair.h"

namespace vx2 {
struct App;
}

namespace vx2::check {

// The damaged stretches of the packet the pre-scan just loaded (app.pkt)
// into `copy`, with the repairs its recovery made, in file order; an error
// number.
int FindDamage(App& app, CopiedFile& copy, const std::vector<Repair>& repairs,
               std::vector<Stretch>* out);

// Whether the pre-scan found no valid item at all: the whole file became
// one blanked item.
bool NoValidItem(const std::vector<Repair>& repairs);
// Whether the first item was invalid: the viewer asks before loading.
bool FirstItemInvalid(const std::vector<Repair>& repairs);

}  // namespace vx2::check

#endif  // VX2_CHECK_DAMAGE_H_
