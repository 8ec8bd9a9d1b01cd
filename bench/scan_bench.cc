// The pre-scan against the plain sequential read of the same file, the
// recovery across a long damaged stretch against a valid pre-scan of the
// same size, and random item access.
//
//   figure scan_vs_read      pre-scan throughput / sequential read (>= 0.5)
//   figure recover_vs_scan   recovery time / valid pre-scan time (<= 2)
//   figure recover_worst_vs_scan  the same across a filler of the repeating
//                            bytes 01 00, whose every other position passes
//                            the quick look of the search (<= 2)
//   figure getitem_per_s     random GetItem calls per second, over far more
//                            items than the head cache keeps
//
// VX2_BENCH_MIB sets the size of the big packet (default 256).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "bench_platform.h"
#include "fixtures/packet_items.h"
#include "items/item_access.h"
#include "packet/scan.h"

namespace vx2::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Writes valid items until the file holds about `bytes` bytes; returns the
// item count.
int64_t WriteValidItems(std::ofstream& out, int64_t bytes, uint32_t seed) {
  std::mt19937 rng(seed);
  return WriteItems(out, bytes, INT64_MAX, [&](int64_t) {
    fixture::Item item;
    item.stamp = 1700000000;
    if (rng() % 8 == 0) {
      item.main_type = 28;  // a type that may carry a destination list
      item.To({3, 4, 5});
    }
    item.text.assign(120 + rng() % 250, static_cast<char>('a' + rng() % 26));
    return item;
  });
}

double TimeScan(BenchApp& b, const std::string& dir, const std::string& file) {
  const auto start = Clock::now();
  const bool ok = Scan(b.app, dir, file);
  const double t = Seconds(Clock::now() - start);
  if (!ok) std::fprintf(stderr, "pre-scan of %s failed\n", file.c_str());
  return t;
}

}  // namespace
}  // namespace vx2::bench

int main() {
  using namespace vx2::bench;
  const int64_t mib = PacketMib();
  BenchDir dir;
  const std::string d = dir.path() + "/";
  BenchApp b;
  b.app.host.temp_dir = d;
  b.app.host.sharing = true;
  b.app.set.auto_repair = vx2::AutoRepair::kYes;
  b.app.pkt.host_node = 1;

  // The big valid packet.
  int64_t items = 0;
  {
    std::ofstream out(d + "P1.NET", std::ios::binary);
    items = WriteValidItems(out, mib << 20, 1);
  }
  TimeSequentialRead(d + "P1.NET");  // both runs start from the page cache
  double read_t = 1e9, scan_t = 1e9;
  for (int round = 0; round < 3; ++round) {
    read_t = std::min(read_t, TimeSequentialRead(d + "P1.NET"));
    scan_t = std::min(scan_t, TimeScan(b, d, "P1.NET"));
    if (round < 2) CloseScanned(b.app);
  }
  std::fprintf(stderr, "%lld items, read %.3f s, pre-scan %.3f s\n",
               static_cast<long long>(items), read_t, scan_t);
  Figure("scan_vs_read", read_t / scan_t);

  // Random item access on the scanned packet.
  std::mt19937 rng(7);
  const int32_t count = b.app.pkt.item_count;
  const int calls = 1000000;
  const auto start = std::chrono::steady_clock::now();
  int failures = 0;
  for (int i = 0; i < calls; ++i) {
    if (!vx2::GetItem(b.app, 1 + static_cast<int32_t>(rng() % count))) {
      ++failures;
    }
  }
  const double get_t = Seconds(std::chrono::steady_clock::now() - start);
  if (failures) std::fprintf(stderr, "%d GetItem calls failed\n", failures);
  Figure("getitem_per_s", calls / get_t);
  CloseScanned(b.app);

  // Recovery across a damaged stretch against a valid packet of the same
  // size. 0x5A bytes never form a valid header (main type 23130). The
  // repeating bytes 01 00 give main type 1, minor 1 and text length 65537
  // at every even position: each passes a look at the main type alone.
  // The recovery repairs the packet in place, so each round writes the
  // damaged packets anew.
  const int64_t stretch = std::min<int64_t>(64, mib) << 20;
  const auto write_damaged = [&](const std::string& name, bool worst) {
    std::ofstream out(d + name, std::ios::binary);
    WriteValidItems(out, 1, 2);
    std::vector<char> junk(1 << 20, 0x5A);
    if (worst) {
      for (size_t i = 0; i < junk.size(); ++i) junk[i] = i % 2 ? 0 : 1;
    }
    for (int64_t done = 0; done < stretch; done += junk.size()) {
      out.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    WriteValidItems(out, 1, 3);
  };
  {
    std::ofstream valid(d + "P3.NET", std::ios::binary);
    WriteValidItems(valid, stretch, 4);
  }
  double recover_t = 1e9, worst_t = 1e9, valid_t = 1e9;
  for (int round = 0; round < 3; ++round) {
    write_damaged("P2.NET", false);
    write_damaged("P4.NET", true);
    TimeSequentialRead(d + "P2.NET");
    TimeSequentialRead(d + "P4.NET");
    recover_t = std::min(recover_t, TimeScan(b, d, "P2.NET"));
    CloseScanned(b.app);
    worst_t = std::min(worst_t, TimeScan(b, d, "P4.NET"));
    CloseScanned(b.app);
    valid_t = std::min(valid_t, TimeScan(b, d, "P3.NET"));
    CloseScanned(b.app);
  }
  std::fprintf(stderr,
               "recovery %.3f s, across 01 00 %.3f s, valid pre-scan %.3f s\n",
               recover_t, worst_t, valid_t);
  Figure("recover_vs_scan", recover_t / valid_t);
  Figure("recover_worst_vs_scan", worst_t / valid_t);
  return 0;
}
