// Finding the packets: the network table read from NETWORKS.DAT, every
// network directory (or the alternate path) searched by the packet name
// masks, files too small to hold an item left out, the list sorted.
#ifndef VX2_PACKET_FIND_PACKS_H_
#define VX2_PACKET_FIND_PACKS_H_

#include <cstdint>
#include <string>

namespace vx2 {

struct App;

// Rebuilds the network table and the packet list (entry 0, the sentinel,
// is kept). With display off the progress and the errors are console
// lines (start-up), with it on the two message lines. Returns whether the
// list holds a packet; an empty list has been reported and ends the
// program at its next use. A NETWORKS.DAT that cannot be opened, or no
// network at all, ends the program here.
bool FindPacks(App& app, bool display);

// The steps of FindPacks, for a caller that measures the packets itself.
// The network table from NETWORKS.DAT (or the one network of a BBS without
// it); false when the search cannot go on (reported, the packet list
// emptied). Ends the program where FindPacks does.
bool ReadNetworkTable(App& app, bool display);
// Appends the files of one directory that the packet masks find, under a
// network index (0: none), to the packet list, unmeasured.
void SearchDir(App& app, const std::string& dir, uint8_t net);
// Sorts the packet list by network name, then file name right-justified.
void SortPackets(App& app);

// The directory that holds a packet-list entry's file: its network's
// directory, or the alternate path for an entry of no network.
std::string PacketDir(const App& app, int entry);
// The name of the entry's network; "" for an entry of no network.
std::string PacketNetName(const App& app, int entry);

// Whether a file found by the mask "P*.*" is a packet: its name ends in
// ".NET" or its last three characters are a number.
bool IsPacketName(const std::string& name);

}  // namespace vx2

#endif  // VX2_PACKET_FIND_PACKS_H_
