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
// exclusive lock (a record lock and a flock), by the program's one
// replacement of a file (files/file_replacement.h): the repaired packet
// written whole to a temporary file beside it, given the packet's
// permission bits, owner and group, flushed, and renamed over the packet
// before the packet's lock is let go. A packet that cannot be locked is
// left alone, as is one in which no valid item is found (that may be no
// packet at all).
RepairOutcome RepairPacket(CheckPlatform& platform, const PacketJob& job);

// The temporary file a repair writes: "_" + the packet's name + ".VX2CHK"
// in the packet's directory, one per packet, so that workers repairing
// packets of one directory never meet, and no packet mask finds it.
std::string RepairTempName(const std::string& dir, const std::string& file);

}  // namespace vx2::check

#endif  // VX2_CHECK_PACKET_CHECK_H_
