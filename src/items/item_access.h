// The open packet and the current item record: what GetItem fills and every
// view reads.
#ifndef VX2_ITEMS_ITEM_ACCESS_H_
#define VX2_ITEMS_ITEM_ACCESS_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "files/packet_journal.h"
#include "items/index_record.h"
#include "items/item_heads.h"
#include "packet/item_header.h"

namespace vx2 {

struct App;

// The open-packet values: owned by packet loading.
struct OpenPacket {
  int16_t packet_fn = 0;  // packet file, byte access ("B")
  int16_t index_fn = 0;   // item index file, records of 19 bytes ("R")
  int32_t item_count = 0;
  int32_t current = 0;     // current item number, 1..item_count
  uint32_t host_node = 0;  // this system's node in the packet's network
  std::string net_name;
  std::string dir;   // directory holding the packet, ending in "/"
  std::string file;  // packet file name (8.3)
  // The packet's length when the pre-scan measured it, and the 0-based end
  // of what it took in (its items, and what its repair wrote, which may
  // lengthen the file): bytes past the length were added after it.
  int64_t length = 0;
  int64_t scanned_end = 0;
  // What the pre-scan found of an interrupted rewrite before it began.
  JournalFound journal = JournalFound::kNone;
  // The item index file's records 1..item_count, as written to the file,
  // kept in memory so that reading an item costs no index file access.
  // Every record is written through WriteIndex, which keeps both.
  std::vector<uint8_t> index;
  // The items' headers and lists, kept as they are read.
  ItemHeads heads;
};

// The decoded copy of the item last read by GetItem.
struct CurrentItem {
  std::array<uint8_t, kHeaderSize> header_bytes{};
  std::array<uint8_t, kIndexRecordSize> index_bytes{};
  ItemHeader header;  // as read
  IndexRecord index;  // as read
  uint32_t to_node = 0, to_user = 0, from_node = 0, from_user = 0;
  uint32_t main_type = 0, minor_type = 0, method = 0;
  int16_t dest_count = 0;
  int32_t stamp = 0;
  int32_t text_length = 0;
  std::vector<uint16_t> dests = std::vector<uint16_t>(1, 0);  // entry 1 = [0]
  std::string subtype;
  bool qor_netup = false;
  // Kind and kind number of the QOR NetUp record IsQORNetUp read last; the
  // header panel shows them while qor_netup is set.
  uint16_t qor_kind = 0;
  uint8_t qor_number = 0;
  // The header, destination list and subtype bytes as read from the file;
  // kept to spare an allocation per item.
  std::vector<uint8_t> list_bytes;
};

// Reads item n into the current item record (0 reads item 1 and makes it
// current). False when reading failed.
bool GetItem(App& app, int32_t n);
// GetItem for a caller that has just read the item's first bytes itself,
// as DecodeHead takes them, from where the index record says the item is:
// the packet is not read again.
bool GetItemWithHead(App& app, int32_t n, const uint8_t* head);

// The first bytes of item n as GetItem would take them from the kept heads
// (reading its block when a walk comes to it), without reading the item:
// for a walk that looks at the headers of many items and reads few of them.
// nullptr when GetItem would read the item from the file, or fail.
const uint8_t* KeptHead(App& app, int32_t n);

// The node an item whose destination list holds at most one entry goes
// to: its header's to node (0 standing for the host node), unless a
// one-entry list names another node. `list` is the list after the header.
uint32_t OnlyDestination(const ItemHeader& header, const uint8_t* list,
                         uint32_t host_node);

// Fills the current item record from an item's first bytes as GetItem
// reads them: the header, the destination list and the eight bytes after
// it (the subtype). A to node of 0 stands for the host node.
void DecodeHead(const uint8_t* head, uint32_t host_node, CurrentItem& item);
// The subtype text of an item from its header and the 8 bytes after its
// destination list: the minor type in decimal for main types 3 and 5 and
// for 16 to 19 with a minor type, the stored sub name (up to a zero byte,
// trailing blanks removed) for 16 to 19 and 26, else empty.
std::string ItemSubtype(const ItemHeader& header, const uint8_t* after_list);

// Widens item.header into the record's unsigned 32-bit fields and copies
// the destination count, time stamp and text length as stored.
void WidenHeader(CurrentItem& item);

// Index record n (1..item count) of the open packet. Returns an error
// number: kBadRecordNumber outside the index, kBadFileNameOrNumber when no
// index is open.
int ReadIndex(App& app, int32_t n, IndexRecord* record);
// Writes index record n to the index file and its copy in memory.
int WriteIndex(App& app, int32_t n, const IndexRecord& record);

}  // namespace vx2

#endif  // VX2_ITEMS_ITEM_ACCESS_H_
