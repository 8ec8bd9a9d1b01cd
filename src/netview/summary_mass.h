// The mass operations of the packet summary: tag, untag, delete or restore
// every item of the type under the cursor.
#ifndef VX2_NETVIEW_SUMMARY_MASS_H_
#define VX2_NETVIEW_SUMMARY_MASS_H_

#include "netdata/summary_rows.h"

namespace vx2 {

struct App;

enum class SummaryMass { kTag, kUntag, kDelete, kRestore };

// Refuses with its error what there is nothing to do for, asks (delete
// and restore, with SAFETY on), then walks the packet and changes the mark
// of every item of the row's type that is not in the wanted state yet,
// keeping the row's tagged and deleted counts. An item that cannot be read
// stops the walk after its error; what was changed stays changed.
void SummaryMassChange(App& app, SummaryRow& row, SummaryMass op);

}  // namespace vx2

#endif  // VX2_NETVIEW_SUMMARY_MASS_H_
