// Loading a packet: the selection, the checks that the file is still there
// and can be read, the packet's line in the header panel, the pre-scan.
#ifndef VX2_PACKETVIEW_LOAD_PACKET_H_
#define VX2_PACKETVIEW_LOAD_PACKET_H_

namespace vx2 {

struct App;

// Lets the operator choose a packet and loads it. Returns its packet-list
// index when the packet is open and pre-scanned, 0 when it could not be
// loaded (the reason has been shown). Leaving the selection ends the
// program.
int LoadPacket(App& app);

}  // namespace vx2

#endif  // VX2_PACKETVIEW_LOAD_PACKET_H_
