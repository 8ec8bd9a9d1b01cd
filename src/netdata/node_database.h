// The node database: the network's node list BBSDATA.NET, loaded into the
// internal node list (app.nodes) sorted by node number, the lookup by node
// number, and the fetch of one node's full record. The program never writes
// BBSDATA.NET.
#ifndef VX2_NETDATA_NODE_DATABASE_H_
#define VX2_NETDATA_NODE_DATABASE_H_

#include <array>
#include <cstdint>
#include <string>

namespace vx2 {

struct App;

inline constexpr char kNodeFileName[] = "BBSDATA.NET";
inline constexpr int kNodeRecordSize = 68;
// The node count is a signed 16-bit value.
inline constexpr int kMaxNodes = 32767;
// Next hop values that mean "no route".
inline constexpr uint16_t kNoRoute1 = 65534;
inline constexpr uint16_t kNoRoute2 = 65535;

// One 68-byte record of BBSDATA.NET. The one place that knows its layout.
struct NodeRecord {
  uint16_t node = 0;             // offset 0, unsigned 1..65535
  std::array<char, 13> phone{};  // offset 2, zero-terminated text
  std::array<char, 40> name{};   // offset 15, zero-terminated text
  uint8_t group = 0;             // offset 55
  uint16_t speed = 0;            // offset 56, highest connection speed
  uint16_t flags = 0;            // offset 58, bit-mapped system flags
  uint16_t next_hop = 0;         // offset 60; kNoRoute1/2: no route
  int16_t hops = 0;              // offset 62, signed
  uint32_t routing = 0;          // offset 64, not used by the program

  // The text fields by the fixed-field text rule: up to the first zero
  // byte, trailing blanks removed.
  std::string Phone() const;
  std::string Name() const;

  static NodeRecord Decode(const uint8_t* bytes);
};

// The record count of a node file of `length` bytes: the length / 68
// rounded to the nearest whole number (a half to the even one), or
// kCorruptNodeFile when that differs from the number of whole records, or
// kTooManyNodes when the list could not hold them.
inline constexpr int kCorruptNodeFile = -1;
inline constexpr int kTooManyNodes = -3;
int NodeRecordCount(int64_t length);

// "name " or "" for an empty name: the network prefix of the messages.
std::string NetworkPrefix(const std::string& net_name);

// Loads dir + BBSDATA.NET (dir ends with "/") into app.nodes, replacing its
// contents; the messages name the loaded packet's network (app.pkt.net_name).
// False, after an error message with a pause, when the file cannot be
// opened or is corrupt. An empty file loads: true with no nodes.
bool ReadNet(App& app, const std::string& dir);

// The index (1..count) of an entry with that node number; 0 for node 0, a
// list not loaded, or a node not in it.
int FindNode(const App& app, uint32_t node);

// The full record of the node at `index` (an index FindNode gave), read from
// the file the list was loaded from. True when *out holds it (all zeros when
// the file no longer has that node). When the file's record count changed
// since the load, the list is loaded anew and the result is false with
// *reloaded set: the caller looks its node up again and starts over. Any
// other false result has shown its error message.
bool ReadNodeRecord(App& app, int index, NodeRecord* out,
                    bool* reloaded = nullptr);

// Loads the node database for the packet just chosen: nothing but a message
// with /LOMEM, the alternate path's BBSDATA.NET when it has one, else the
// one of the packet's network. False (after the error message and a pause)
// when there is no alternate path and the load failed or found no nodes:
// the caller then closes the packet and goes back to packet selection.
bool LoadNodeData(App& app);

// The views that need the node list refuse without it: the pop-up that
// says why ("lomemused" under /LOMEM, which never loads the list, else
// "nonet"), and false.
bool NodeDataOrPopUp(App& app);

}  // namespace vx2

#endif  // VX2_NETDATA_NODE_DATABASE_H_
