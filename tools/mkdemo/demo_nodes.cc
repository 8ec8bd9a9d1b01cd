/*
 * Builds the node records of the two demo networks by mixing a table of fixed nodes with randomly
 * numbered and named filler. BuildList collects the numbers, puts the fixed nodes in front and
 * hands the records to Route, which links them into a tree rooted at the demo system. Their order
 * decides which nodes become hubs, so the public functions sort or shuffle only after the tree is
 * built. Links are node numbers, not indexes, and so survive that reordering.
 */
#include "mkdemo/demo_nodes.h"

#include <algorithm>
#include <set>
#include <string>

namespace vx2::demo {
namespace {

using fixture::NodeRecord;

struct KnownNode {
  uint16_t node;
  const char* name;
  const char* area_code;
  const char* exchange;  // empty: any; with "-": exchange and line
};

// The order matters: Route prefers the first eight nodes that have a route as parents, so the
// entries from kHost to kHarborLights become the hubs. Numbers here may lie above the range of the
// random ones, as 40000 does.
const std::vector<KnownNode> kBriqnetKnown = {
    {briq::kHost, "Lantern Hollow BBS", "206", "624-0142"},
    {briq::kHub, "BRIQnet Central Hub", "425", ""},
    {briq::kRustyModem, "The Rusty Modem", "503", ""},
    {briq::kCopperKettle, "Copper Kettle Online", "206", "783"},
    {briq::kNightOwl, "Night Owl's Roost", "415", ""},
    {briq::kCedarRidge, "Cedar Ridge Exchange", "360", ""},
    {briq::kDeepThought, "Deep Thought Archive", "617", ""},
    {briq::kHarborLights, "Harbor Lights BBS", "206", "932"},
    {briq::kPrairieFire, "Prairie Fire BBS", "312", ""},
    {briq::kByteBazaar, "Byte Bazaar", "512", ""},
    {briq::kTinCan, "Tin Can Telegraph", "303", ""},
    {briq::kLostFound, "Lost & Found BBS", "404", ""},
    {briq::kSiliconOrchard, "Silicon Orchard", "408", ""},
    {briq::kLuckySeven, "Lucky Seven Station", "702", ""},
    {briq::kBinarySunset, "Binary Sunset", "602", ""},
    {briq::kPowersOfTwo, "Powers of Two", "212", ""},
    {briq::kSparkgap, "Sparkgap Radio Club", "509", ""},
    {briq::kFarShore, "Far Shore Gateway", "604", ""},
    {briq::kNorthernRelay, "Northern Relay", "416", ""},
    {briq::kEdgeOfMap, "Edge of the Map", "000", "000"},
};

// The host stands third here, but Route moves it to the front, so the hubs are the host and the
// seven other entries down to kOldSluice.
const std::vector<KnownNode> kFennmarkKnown = {
    {fenn::kCentral, "Fennmark Central", "207", ""},
    {fenn::kMarshLight, "Marsh Light BBS", "802", ""},
    {fenn::kHost, "Lantern Hollow BBS", "206", "624-0142"},
    {fenn::kReedbank, "Reedbank Online", "603", ""},
    {fenn::kHeronsWatch, "Heron's Watch", "207", ""},
    {fenn::kPeatCutter, "The Peat Cutter", "413", ""},
    {fenn::kWillowFen, "Willow Fen Exchange", "802", ""},
    {fenn::kOldSluice, "Old Sluice Gate", "603", ""},
    {fenn::kBittern, "Bittern Boom BBS", "206", "526"},
    {fenn::kMudlark, "Mudlark Archive", "207", ""},
    {fenn::kDrownedVillage, "Drowned Village BBS", "860", ""},
};

const std::vector<std::string> kFirstWords = {
    "Amber",   "Blue",     "Copper",  "Crystal", "Dusty",   "Electric",
    "Foggy",   "Golden",   "Hidden",  "Iron",    "Jade",    "Keystone",
    "Lonely",  "Midnight", "Neon",    "Old",     "Painted", "Quiet",
    "Red",     "Silver",   "Tangled", "Upper",   "Velvet",  "Wandering",
    "Yellow",  "Zephyr",   "Rolling", "Starlit", "Frosty",  "Lazy",
    "Crooked", "Humming",  "Little",  "Brass",   "Cobalt",  "Windy"};
const std::vector<std::string> kSecondWords = {
    "Lantern", "Harbor",  "Kettle",  "Owl",    "Meadow", "Lighthouse",
    "Anvil",   "Orchard", "Caboose", "Attic",  "Beacon", "Canyon",
    "Dragon",  "Falcon",  "Garage",  "Hollow", "Island", "Junction",
    "Kiln",    "Lagoon",  "Mill",    "Nebula", "Oasis",  "Pylon",
    "Quarry",  "Rooster", "Signal",  "Tavern", "Vault",  "Wharf",
    "Bridge",  "Teapot",  "Circuit", "Comet",  "Switch", "Outpost"};
const std::vector<std::string> kThirdWords = {
    "BBS",     "BBS",     "BBS",     "Online", "Exchange",   "Station",
    "Board",   "Archive", "Link",    "Place",  "Connection", "Club",
    "Systems", "Express", "Hideout", "Depot"};

// Area codes with their region lists in REGIONS.DAT; 206 also has the
// extended exchange file.
const std::vector<std::string> kAreaCodes = {
    "206", "206", "206", "425", "253", "360", "509", "503", "541", "415", "510",
    "408", "213", "312", "212", "617", "512", "214", "303", "602", "404", "305",
    "416", "604", "207", "802", "603", "413", "860", "702", "808"};
// 441 and 722 have no entry in Regions206, so some nodes of area 206 get an exchange without a
// finer region.
const std::vector<std::string> k206Exchanges = {
    "624", "682", "555", "783", "784", "323", "325",
    "932", "935", "526", "543", "441", "722"};
const std::vector<uint16_t> kSpeeds = {2400,  9600,  14400, 14400, 16800,
                                       19200, 28800, 28800, 33600, 57600};

// The result stays text so that leading zeros survive: draws of 0, 0, 4 and 2 give 0042.
std::string Digits(Rng& rng, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    out += static_cast<char>('0' + rng.Between(0, 9));
  }
  return out;
}

// Completes a number as far as the table leaves it open: 624-0142 is used as it stands, 783 gets
// four random digits, and an empty exchange is drawn first, from k206Exchanges for 206 and from
// 200 to 989 elsewhere. Area 000 yields all zeros whatever the exchange.
std::string Phone(Rng& rng, const std::string& area, std::string exchange) {
  if (area == "000") return "000-000-0000";
  if (exchange.find('-') != std::string::npos) return area + "-" + exchange;
  if (exchange.empty()) {
    exchange = area == "206" ? rng.Pick(k206Exchanges)
                             : std::to_string(rng.Between(200, 989));
  }
  return area + "-" + exchange + "-" + Digits(rng, 4);
}

// Draws until the name is new and records it in used. The 36 by 36 word pairs alone give 1296
// names, far more than a list needs, so the loop ends quickly.
std::string RandomName(Rng& rng, std::set<std::string>& used) {
  for (;;) {
    std::string name = rng.Pick(kFirstWords) + " " + rng.Pick(kSecondWords);
    if (rng.Chance(75)) name += " " + rng.Pick(kThirdWords);
    if (used.insert(name).second) return name;
  }
}

NodeRecord MakeNode(Rng& rng, uint16_t number, const std::string& name,
                    const std::string& phone) {
  NodeRecord node;
  node.node = number;
  node.name = name;
  node.phone = phone;
  node.group = static_cast<uint8_t>(rng.Between(1, 6));
  node.speed = rng.Pick(kSpeeds);
  // Low flag bits are the everyday ones; the coordinator bits are rare.
  node.flags = static_cast<uint16_t>(rng.Next() & 0x0BFF);
  // The mask above clears 0x0400 and the four top bits, so a bit set here comes from its own draw
  // alone. The draws are independent, and a node can get several.
  if (rng.Chance(8)) node.flags |= 0x4000;
  if (rng.Chance(3)) node.flags |= 0x1000;
  if (rng.Chance(3)) node.flags |= 0x2000;
  node.routing = rng.Next();
  return node;
}

// Builds a routing tree from the host: each node hangs off one that came
// before it (the known nodes first, so they are the hubs); a few nodes
// have no route at all.
void Route(Rng& rng, std::vector<NodeRecord>& nodes, size_t host_index) {
  std::vector<size_t> order;
  order.push_back(host_index);
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (i != host_index) order.push_back(i);
  }
  nodes[host_index].hops = 0;
  nodes[host_index].next_hop = nodes[host_index].node;
  std::vector<size_t> reachable = {host_index};
  for (size_t k = 1; k < order.size(); ++k) {
    NodeRecord& node = nodes[order[k]];
    // The first twelve nodes after the host are sure of a route. An unreachable node is marked by
    // -1 hops and next hop 65535 and never enters reachable, so no other node can hang off it.
    if (k > 12 && rng.Chance(3)) {
      node.hops = -1;
      node.next_hop = 65535;
      continue;
    }
    // Favour the first few (the hubs) as parents.
    const size_t limit = std::min<size_t>(
        reachable.size(), rng.Chance(70) ? 8 : reachable.size());
    const NodeRecord& parent = nodes[reachable[static_cast<size_t>(
        rng.Between(0, static_cast<int>(limit) - 1))]];
    node.hops = static_cast<int16_t>(parent.hops + 1);
    // This is the host's direct neighbour on the way. With host 1, node 2 right below it gets next
    // hop 2; node 5 below node 2 has 2 hops and inherits next hop 2.
    node.next_hop = parent.hops == 0 ? node.node : parent.next_hop;
    reachable.push_back(order[k]);
  }
}

// count includes the known nodes, so 420 with 20 known ones leaves 400 random. The span from 3 to
// highest must hold enough free numbers, or the first loop would not end. host must be a known
// number for the right record to become the root.
std::vector<NodeRecord> BuildList(Rng& rng, const std::vector<KnownNode>& known,
                                  size_t count, int highest, uint16_t host,
                                  const std::set<uint16_t>& reserved) {
  std::set<uint16_t> numbers;
  for (const KnownNode& k : known) numbers.insert(k.node);
  while (numbers.size() < count) {
    const auto number = static_cast<uint16_t>(rng.Between(3, highest));
    // The reserved numbers already lie above the limits of 9000 and 3000 passed below; the test
    // keeps them free should a limit be raised.
    if (!reserved.count(number)) numbers.insert(number);
  }
  std::set<std::string> used;
  // RandomName could otherwise repeat a fixed name: Copper, Kettle and Online are all in its word
  // lists.
  for (const KnownNode& k : known) used.insert(k.name);
  // Known nodes first, so that routing makes them the hubs.
  std::vector<NodeRecord> nodes;
  for (const KnownNode& k : known) {
    nodes.push_back(
        MakeNode(rng, k.node, k.name, Phone(rng, k.area_code, k.exchange)));
  }
  for (uint16_t number : numbers) {
    const bool is_known =
        std::any_of(known.begin(), known.end(),
                    [&](const KnownNode& k) { return k.node == number; });
    if (is_known) continue;
    nodes.push_back(MakeNode(rng, number, RandomName(rng, used),
                             Phone(rng, rng.Pick(kAreaCodes), "")));
  }
  size_t host_index = 0;
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].node == host) host_index = i;
  }
  Route(rng, nodes, host_index);
  // Replaces the random flags. 0x0C05 includes 0x0400, which MakeNode never sets, so only the host
  // carries that bit.
  nodes[host_index].flags = 0x0C05;
  return nodes;
}

}  // namespace

std::vector<NodeRecord> BriqnetNodes(Rng& rng) {
  std::vector<NodeRecord> nodes =
      BuildList(rng, kBriqnetKnown, 420, 9000, briq::kHost,
                {briq::kGone1, briq::kGone2, briq::kGone3});
  std::sort(
      nodes.begin(), nodes.end(),
      [](const NodeRecord& a, const NodeRecord& b) { return a.node < b.node; });
  return nodes;
}

std::vector<NodeRecord> FennmarkNodes(Rng& rng) {
  std::vector<NodeRecord> nodes =
      BuildList(rng, kFennmarkKnown, 260, 3000, fenn::kHost, {fenn::kGone});
  // Shuffle (Fisher-Yates) so that the file is out of node order.
  for (size_t i = nodes.size() - 1; i > 0; --i) {
    const auto j = static_cast<size_t>(rng.Between(0, static_cast<int>(i)));
    std::swap(nodes[i], nodes[j]);
  }
  return nodes;
}

// Keeps the order of the list, so Fennmark's numbers come out shuffled.
std::vector<uint16_t> NodeNumbers(const std::vector<NodeRecord>& nodes) {
  std::vector<uint16_t> out;
  for (const NodeRecord& node : nodes) out.push_back(node.node);
  return out;
}

}  // namespace vx2::demo
