// The node lists of the two demo networks, and the node numbers the demo
// packets refer to by name.
#ifndef VX2_TOOLS_MKDEMO_DEMO_NODES_H_
#define VX2_TOOLS_MKDEMO_DEMO_NODES_H_

#include <cstdint>
#include <vector>

#include "fixtures/node_records.h"
#include "mkdemo/demo_rng.h"

namespace vx2::demo {

// BRIQnet: the demo system is node 1.
namespace briq {
constexpr uint16_t kHost = 1;           // Lantern Hollow BBS
constexpr uint16_t kHub = 2;            // BRIQnet Central Hub
constexpr uint16_t kRustyModem = 5;     // hosts the retro computing sub
constexpr uint16_t kCopperKettle = 12;  // hosts general chat
constexpr uint16_t kNightOwl = 17;      // hosts the kitchen table sub
constexpr uint16_t kCedarRidge = 23;
constexpr uint16_t kDeepThought = 42;  // hosts the fiction sub
constexpr uint16_t kHarborLights = 64;
constexpr uint16_t kPrairieFire = 101;
constexpr uint16_t kByteBazaar = 256;
constexpr uint16_t kTinCan = 300;
constexpr uint16_t kLostFound = 404;
constexpr uint16_t kSiliconOrchard = 512;
constexpr uint16_t kLuckySeven = 777;
constexpr uint16_t kBinarySunset = 1010;
constexpr uint16_t kPowersOfTwo = 2048;
constexpr uint16_t kSparkgap = 3301;   // hosts the ham radio sub
constexpr uint16_t kFarShore = 40000;  // above 32767 on purpose
constexpr uint16_t kNorthernRelay = 51234;
constexpr uint16_t kEdgeOfMap = 65000;
// Numbers that no node of the list carries.
constexpr uint16_t kGone1 = 9500;
constexpr uint16_t kGone2 = 31999;
constexpr uint16_t kGone3 = 60001;
}  // namespace briq

// Fennmark: the demo system is node 7, the network coordinator node 1.
namespace fenn {
constexpr uint16_t kCentral = 1;  // Fennmark Central
constexpr uint16_t kMarshLight = 3;
constexpr uint16_t kHost = 7;  // Lantern Hollow BBS
constexpr uint16_t kReedbank = 11;
constexpr uint16_t kHeronsWatch = 19;
constexpr uint16_t kPeatCutter = 28;
constexpr uint16_t kWillowFen = 60;
constexpr uint16_t kOldSluice = 77;
constexpr uint16_t kBittern = 120;
constexpr uint16_t kMudlark = 333;
constexpr uint16_t kDrownedVillage = 1200;
constexpr uint16_t kGone = 4444;  // no such node
}  // namespace fenn

// In node order.
std::vector<fixture::NodeRecord> BriqnetNodes(Rng& rng);
// Out of node order, as a node list merged by hand looks.
std::vector<fixture::NodeRecord> FennmarkNodes(Rng& rng);

// Every node number of a list.
std::vector<uint16_t> NodeNumbers(
    const std::vector<fixture::NodeRecord>& nodes);

}  // namespace vx2::demo

#endif  // VX2_TOOLS_MKDEMO_DEMO_NODES_H_
