// The recovery of the pre-scan: what happens when the item under test is
// not a valid item.
#ifndef VX2_PACKET_RECOVERY_H_
#define VX2_PACKET_RECOVERY_H_

#include "packet/scan_state.h"

namespace vx2 {

enum class RecoveryOutcome {
  kAbandon,    // loading stops; the caller closes both files
  kTruncated,  // the rest of the file became one blanked item: scan ends
  kContinue,   // the scan goes on at state.position
};

// Asks for approval when needed, looks for the next valid header after
// state.start and repairs the packet so that the bytes in between belong
// to a blanked item.
RecoveryOutcome Recover(ScanState& state);

// Once the pre-scan has reached the end of the packet: the bytes before
// the first item that the recovery left as they are must lead the next
// pre-scan of the repaired packet to the same first item, or else they and
// the first item become one blanked item. False when loading stops on a
// run-time error.
bool FinishRecovery(ScanState& state);

}  // namespace vx2

#endif  // VX2_PACKET_RECOVERY_H_
