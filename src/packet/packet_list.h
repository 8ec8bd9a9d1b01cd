// The network table (records of NETWORKS.DAT) and the list of packets found
// in the network directories. Both are rebuilt by FindPacks.
#ifndef VX2_PACKET_PACKET_LIST_H_
#define VX2_PACKET_PACKET_LIST_H_

#include <cstdint>
#include <string>
#include <vector>

namespace vx2 {

struct Network {
  uint8_t type = 0;
  std::string name;   // at most 16 characters
  std::string dir;    // completed with a trailing "/"
  uint16_t node = 0;  // this system's node number in the network
};

struct PacketEntry {
  uint8_t net = 0;   // index into the network table; 0 = alternate path
  std::string file;  // 8.3 file name
  int32_t size = 0;  // bytes when last measured; entry 0: -1 at start-up
};

struct PacketLists {
  // Entries 1..n; entry 0 holds nothing.
  std::vector<Network> nets = std::vector<Network>(1);
  // Entries 1..m; entry 0 is the sentinel (size -1 until the first choice).
  std::vector<PacketEntry> packs = std::vector<PacketEntry>(1);
  int cur_net = 0;   // network of the chosen packet
  int selected = 0;  // packet-list index of the loaded packet
};

}  // namespace vx2

#endif  // VX2_PACKET_PACKET_LIST_H_
