// The internal node list: the nodes of the loaded packet's network, sorted
// by node number.
#ifndef VX2_NETDATA_NODE_LIST_H_
#define VX2_NETDATA_NODE_LIST_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vx2 {

struct NodeEntry {
  uint16_t node = 0;
  std::array<char, 40> name{};  // copied byte for byte
  uint16_t next_hop = 0;
  int16_t hops = 0;
};

struct NodeList {
  // Index 0 is never filled; nodes occupy 1..count.
  std::vector<NodeEntry> entries = std::vector<NodeEntry>(1);
  std::string dir;       // where BBSDATA.NET was loaded from
  std::string net_name;  // for messages
  int Count() const { return static_cast<int>(entries.size()) - 1; }
  bool Loaded() const { return entries.size() > 1; }
  void Reset() { entries.assign(1, NodeEntry{}); }
};

// One node of the nonexistent-node list.
struct NonExEntry {
  uint32_t node = 0;
  uint32_t count = 0;
  uint16_t oldest = 0;
  uint16_t newest = 0;
  uint16_t cutoff = 0;
  uint8_t mark = 255;  // 255: drop from every item
};

}  // namespace vx2

#endif  // VX2_NETDATA_NODE_LIST_H_
