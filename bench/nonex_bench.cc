// Counting the nonexistent nodes of a packet (CountNonEx, run before every
// rewrite with DROP_BAD_NODE on) on a packet of 1 M items whose
// destinations name 20,000 nodes that the node list does not hold.
//
//   figure nonex_ms  CountNonEx in ms (<= 100), best of a few runs
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_platform.h"
#include "fixtures/node_records.h"
#include "fixtures/write_file.h"
#include "netdata/node_database.h"
#include "netview/nonex_list.h"

int main() {
  using namespace vx2::bench;
  constexpr int64_t kItems = 1000000;
  constexpr int kKnown = 20000;    // nodes 1..20000 are in the node list
  constexpr int kMissing = 20000;  // 20001..40000 are not
  constexpr int kRuns = 3;
  BenchDir dir;
  const std::string d = dir.path() + "/";
  std::vector<vx2::fixture::NodeRecord> nodes(kKnown);
  for (int i = 0; i < kKnown; ++i) {
    nodes[static_cast<size_t>(i)].node = static_cast<uint16_t>(i + 1);
  }
  vx2::fixture::WriteFile(d + vx2::kNodeFileName,
                          vx2::fixture::NodeList(nodes));
  // Every item names one missing node and, one in four, a list of two known
  // nodes and a missing one.
  WritePacket(d + "P1.NET", INT64_MAX, kItems, [](int64_t i) {
    vx2::fixture::Item item;
    const auto missing =
        static_cast<uint16_t>(kKnown + 1 + (i * 7919) % kMissing);
    if (i % 4 == 0) {
      item.main_type = 28;  // a type that may carry a destination list
      item.To({static_cast<uint16_t>(1 + i % kKnown), missing,
               static_cast<uint16_t>(1 + (i + 5) % kKnown)});
    } else {
      item.to_node = missing;
    }
    item.text.assign(16, 'x');
    item.stamp = 1700000000u + static_cast<uint32_t>(i % 100000) * 60u;
    return item;
  });
  BenchApp b;
  if (!ScanPacket(b, d, "P1.NET")) return 1;
  if (!vx2::ReadNet(b.app, d)) {
    std::fprintf(stderr, "the node list did not load\n");
    return 1;
  }
  b.app.set.drop_bad_node = true;
  b.app.pkt.current = 1;
  int entries = 0;
  const double best = BestOf(
      kRuns, [&] { return TimeIt([&] { entries = vx2::CountNonEx(b.app); }); });
  if (entries != kMissing) {
    std::fprintf(stderr, "CountNonEx found %d nodes, not %d\n", entries,
                 kMissing);
    return 1;
  }
  Figure("nonex_ms", best * 1000.0);
  return 0;
}
