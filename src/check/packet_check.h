// The check of one packet, and its repair: the viewer's pre-scan with its
// recovery runs on a copy on write of the packet, under the lock the viewer
// takes; the copy tells what the recovery does, the item census what the
// packet holds. A repair runs the same pre-scan under an exclusive lock
// and puts the repaired copy in place of the packet.
#ifndef VX2_CHECK_PACKET_CHECK_H_
#define VX2_CHECK_PACKET_CHECK_H_

#include <string>

#include "check/check_platform.h"
#include "check/check_report.h"

namespace vx2::check {

// Reads the packet only; nothing is written anywhere.
PacketReport CheckPacket(CheckPlatform& platform, const PacketJob& job);

// Repairs the packet as the pre-scan with AUTO_REPAIR=YES does: under an
// exclusive lock (a record lock and a flock), in the packet's own file by
// the program's one way of changing a packet (files/packet_journal.h),
// after an interrupted rewrite of it was completed. Bytes that a program
// which ignored the lock added while the check ran are kept after the
// repaired part and reported. A packet that cannot be locked is left
// alone, as is one in which no valid item is found (that may be no packet
// at all).
RepairOutcome RepairPacket(CheckPlatform& platform, const PacketJob& job);

}  // namespace vx2::check

#endif  // VX2_CHECK_PACKET_CHECK_H_
