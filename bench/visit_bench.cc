// Memory on a large packet of small items: the peak resident memory of the
// whole process once the packet has been pre-scanned and every item has
// been read (in order, then at random, as the walks and the browser read
// them), per item of the packet.
//
//   figure visited_rss_bytes_per_item  peak RSS / items (<= 24)
//
// Runs alone in its process so that nothing else adds to the peak.
// VX2_BENCH_MIB sets the size of the packet (default 256).
#include <cstdint>
#include <cstdio>
#include <random>

#include "bench_platform.h"
#include "items/item_access.h"

int main() {
  using namespace vx2::bench;
  const int64_t mib = PacketMib();
  BenchDir dir;
  const std::string d = dir.path() + "/";
  // Items of 24 to 88 bytes, 56 on average; one in eight with a list.
  std::mt19937 rng(3);
  WritePacket(d + "P1.NET", mib << 20, INT64_MAX, [&](int64_t) {
    vx2::fixture::Item item;
    if (rng() % 8 == 0) {
      item.main_type = 28;  // a type that may carry a destination list
      item.To({3, 4, 5});
    }
    item.text.assign(rng() % 58, 'x');
    return item;
  });
  BenchApp b;
  if (!ScanPacket(b, d, "P1.NET")) return 1;
  const int32_t count = b.app.pkt.item_count;
  int failures = 0;
  for (int32_t n = 1; n <= count; ++n) {
    if (!vx2::GetItem(b.app, n)) ++failures;
  }
  for (int32_t k = 0; k < count; ++k) {
    if (!vx2::GetItem(b.app, 1 + static_cast<int32_t>(rng() % count))) {
      ++failures;
    }
  }
  if (failures > 0) std::fprintf(stderr, "%d items unreadable\n", failures);
  const double peak = PeakRssBytes();
  std::fprintf(stderr, "%d items, peak RSS %.1f MiB\n", count,
               peak / (1024.0 * 1024.0));
  Figure("visited_rss_bytes_per_item", peak / count);
  return failures == 0 ? 0 : 1;
}
