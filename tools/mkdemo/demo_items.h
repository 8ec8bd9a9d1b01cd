// Shorthands for the demo's items.
#ifndef VX2_TOOLS_MKDEMO_DEMO_ITEMS_H_
#define VX2_TOOLS_MKDEMO_DEMO_ITEMS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/bytes.h"
#include "fixtures/packet_items.h"

namespace vx2::demo {

struct Who {
  uint16_t node;
  uint16_t user;
};

// An item of any kind from one node to one node.
fixture::Item MakeItem(uint16_t main_type, uint16_t minor_type, Who from,
                       Who to, uint32_t stamp, std::string text,
                       uint16_t method = 0);
// The same to a list of nodes (to node 0).
fixture::Item MakeListItem(uint16_t main_type, uint16_t minor_type, Who from,
                           std::vector<uint16_t> nodes, uint32_t stamp,
                           std::string text, uint16_t method = 0);

// A record followed by readable text.
std::string RecordAndText(const fixture::Bytes& record,
                          const std::string& text);

// Every count-th node of the list (in node order), skipping the given one,
// for long destination lists.
std::vector<uint16_t> EveryNth(const std::vector<uint16_t>& nodes, size_t count,
                               size_t step, uint16_t skip);

}  // namespace vx2::demo

#endif  // VX2_TOOLS_MKDEMO_DEMO_ITEMS_H_
