// The packets of the demo BBS: what a sysop's network directories hold on
// an ordinary evening, and a few that came to grief.
#ifndef VX2_TOOLS_MKDEMO_DEMO_PACKETS_H_
#define VX2_TOOLS_MKDEMO_DEMO_PACKETS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/bytes.h"
#include "mkdemo/demo_rng.h"
#include "mkdemo/demo_text.h"

namespace vx2::demo {

struct DemoPacket {
  std::string name;  // file name in the network directory
  fixture::Bytes bytes;
};

// The packets of BRIQnet, in its directory: everyday traffic.
std::vector<DemoPacket> BriqnetPackets(DemoClock& clock,
                                       const std::vector<uint16_t>& nodes);
// The damaged packets (also in BRIQnet's directory).
std::vector<DemoPacket> DamagedPackets(DemoClock& clock, Rng& rng);
// The packets of Fennmark.
std::vector<DemoPacket> FennmarkPackets(DemoClock& clock,
                                        const std::vector<uint16_t>& nodes);

}  // namespace vx2::demo

#endif  // VX2_TOOLS_MKDEMO_DEMO_PACKETS_H_
