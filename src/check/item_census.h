// The items of a loaded packet counted as the packet summary groups them
// (main type, minor type and, for the sub requests and posts by name, the
// sub's name), with the viewer's type labels, and the destinations that the
// network's node list does not hold.
#ifndef VX2_CHECK_ITEM_CENSUS_H_
#define VX2_CHECK_ITEM_CENSUS_H_

#include <vector>

#include "check/check_report.h"

namespace vx2 {
struct App;
}

namespace vx2::check {

struct Census {
  std::vector<TypeRow> types;  // in the summary's order
  UnknownDestinations unknown;
};

// Reads every item of app.pkt. The unknown destinations are looked for
// only when the node list is loaded. False when an item cannot be read.
bool TakeCensus(App& app, Census* out);

}  // namespace vx2::check

#endif  // VX2_CHECK_ITEM_CENSUS_H_
