// The 100-byte records of NETWORKS.DAT, the BBS's table of networks.
#ifndef VX2_PACKET_NETWORK_RECORD_H_
#define VX2_PACKET_NETWORK_RECORD_H_

#include <cstdint>
#include <string>

#include "packet/packet_list.h"

namespace vx2 {

struct App;

constexpr int kNetworkRecordSize = 100;

// One record as the network table keeps it: the name and the directory cut
// at their first zero byte, the directory in this system's path form and
// ending in "/".
Network DecodeNetworkRecord(App& app, const uint8_t* record);

// The number of records a NETWORKS.DAT of this length holds: the length /
// 100 rounded to a whole number (a half to the even one); 0 when the file
// is corrupt, that is when that number is 0 or differs from the whole
// quotient.
int32_t NetworkRecordCount(int64_t length);

}  // namespace vx2

#endif  // VX2_PACKET_NETWORK_RECORD_H_
