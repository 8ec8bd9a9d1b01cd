// A loaded packet made from fixture items, as packet loading leaves it: the
// packet file open for byte access, its item index file (records made from
// the items) open for records of 19 bytes and kept in memory too. Items of
// any type can be loaded this way, also those the pre-scan would blank.
#ifndef VX2_TESTS_ITEMS_FIXTURE_PACKET_H_
#define VX2_TESTS_ITEMS_FIXTURE_PACKET_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/file_access.h"
#include "fixtures/fixtures.h"
#include "support/test_app.h"

namespace vx2::test {

// One item with the index fields that are not taken from it.
struct PacketItem {
  fixture::Item item;
  uint8_t flags = 0;
  uint16_t age = 0;
};

// The index record that the pre-scan writes for an item at a position.
inline fixture::IndexEntry IndexEntryFor(const PacketItem& p,
                                         int64_t position) {
  const fixture::Item& i = p.item;
  fixture::IndexEntry e;
  e.position = static_cast<int32_t>(position);
  e.text_length = i.TextLength();
  e.main_type = i.main_type;
  e.minor_type = i.minor_type;
  e.from_node = i.from_node;
  const int count = i.DestCount();
  e.destination = count == 0   ? i.to_node
                  : count == 1 ? i.destinations.at(0)
                               : static_cast<uint16_t>(count);
  e.age = p.age;
  e.flags = p.flags;
  return e;
}

// Writes P1.NET and its index into the test directory and opens both.
inline void LoadFixturePacket(TestApp& t, const std::vector<PacketItem>& items,
                              uint32_t host_node = 7) {
  fixture::Packet packet;
  for (const PacketItem& p : items) packet.Add(p.item);
  std::vector<fixture::IndexEntry> index;
  for (size_t k = 0; k < items.size(); ++k) {
    index.push_back(IndexEntryFor(items[k], packet.positions()[k]));
  }
  const fixture::Bytes index_bytes = fixture::IndexFile(index);
  t.dir.Write("P1.NET", packet.bytes());
  t.dir.Write("P1.VX2", index_bytes);
  OpenPacket& pkt = t.app.pkt;
  FClose(t.app, pkt.packet_fn);
  FClose(t.app, pkt.index_fn);
  pkt.packet_fn = FOpen(t.app, "B", t.dir.File("P1.NET"), 0, true);
  pkt.index_fn = FOpen(t.app, "R", t.dir.File("P1.VX2"), 19, true);
  ASSERT_NE(pkt.packet_fn, 0);
  ASSERT_NE(pkt.index_fn, 0);
  pkt.index = index_bytes;
  pkt.item_count = static_cast<int32_t>(items.size());
  pkt.current = 1;
  pkt.host_node = host_node;
  pkt.dir = t.dir.path() + "/";
  pkt.file = "P1.NET";
}

}  // namespace vx2::test

#endif  // VX2_TESTS_ITEMS_FIXTURE_PACKET_H_
