// Rewriting a big packet against the safe copy of the same file with cp.
//
//   figure rewrite_vs_safe_cp       time of cp followed by sync of the copy /
//                                   time of the rewrite, nothing deleted
//   figure rewrite_tail_vs_safe_cp  the same, the last tenth of the items
//                                   deleted (far above 1)
//   figure rewrite_head_vs_safe_cp  the same, the first item deleted
//                                   (>= 0.45)
//
// The rewrite keeps the packet's file: the new bytes from the first item
// that changes go to a journal beside it, which is flushed, and are then
// copied into the packet, which is flushed too. Nothing deleted, it still
// sorts the destination lists of one item in eight (they keep their
// size), so the change begins at the first such item, near the start;
// with the first item deleted (the lists sorted already) it begins at the
// start: both write the packet twice where cp writes it once. With the
// last tenth deleted (the lists sorted) only the packet's end changes. cp
// copies the file and sync flushes that copy. Every timed step starts after a
// sync, so that no step pays for what an earlier one left to write.
// VX2_BENCH_MIB sets the size of the packet (default 256); each figure is the
// best of three rounds.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench_platform.h"
#include "fixtures/packet_items.h"
#include "items/index_record.h"
#include "items/item_access.h"
#include "packet/rewrite.h"
#include "packet/scan.h"

namespace vx2::bench {
namespace {

using Clock = std::chrono::steady_clock;

// One item in eight carries a destination list: unsorted (the rewrite
// sorts it) or sorted already.
void WritePlainPacket(const std::string& path, int64_t bytes, uint32_t seed,
                      bool sorted = false) {
  std::mt19937 rng(seed);
  WritePacket(path, bytes, INT64_MAX, [&](int64_t) {
    fixture::Item item;
    item.main_type = 28;
    item.stamp = 1700000000;
    if (rng() % 8 == 0) {
      item.To(sorted ? std::vector<uint16_t>{12, 45, 300}
                     : std::vector<uint16_t>{300, 12, 45});
    }
    item.text.assign(120 + rng() % 250, static_cast<char>('a' + rng() % 26));
    return item;
  });
}

// Writes out whatever earlier steps left in the page cache.
void SyncAll() { ::sync(); }

// Runs a shell command after writing out what earlier steps left.
double TimeSyncedCommand(const std::string& command) {
  SyncAll();
  const auto start = Clock::now();
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "failed: %s\n", command.c_str());
  }
  return Seconds(Clock::now() - start);
}

// Times a rewrite of the packet with the items that `deleted` names (by
// number) deleted.
double TimeRewrite(
    BenchApp& b, const std::string& dir, const std::string& file,
    const std::function<bool(int32_t n, int32_t count)>& deleted) {
  if (!Scan(b.app, dir, file)) {
    std::fprintf(stderr, "pre-scan of %s failed\n", file.c_str());
    return 1e9;
  }
  b.app.pkt.dir = dir;
  b.app.pkt.file = file;
  const int32_t count = b.app.pkt.item_count;
  for (int32_t n = 1; n <= count; ++n) {
    if (!deleted(n, count)) continue;
    vx2::IndexRecord r;
    vx2::ReadIndex(b.app, n, &r);
    r.flags |= vx2::kFlagDeleted;
    vx2::WriteIndex(b.app, n, r);
  }
  SyncAll();
  const auto start = Clock::now();
  Rewrite(b.app, dir, file);
  return Seconds(Clock::now() - start);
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
  b.app.pkt.host_node = 1;

  WritePlainPacket(d + "P1.NET", mib << 20, 1);
  const int64_t size =
      static_cast<int64_t>(std::filesystem::file_size(d + "P1.NET"));
  TimeSequentialRead(d + "P1.NET");  // both start from the page cache
  const std::string packet = "'" + d + "P1.NET'";
  const std::string copy = "'" + d + "COPY.NET'";
  struct Case {
    const char* figure;
    bool sorted;  // the lists need no change
    std::function<bool(int32_t, int32_t)> deleted;
  };
  const Case cases[] = {
      {"rewrite_vs_safe_cp", false, [](int32_t, int32_t) { return false; }},
      {"rewrite_tail_vs_safe_cp", true,
       [](int32_t n, int32_t count) { return n > count - count / 10; }},
      {"rewrite_head_vs_safe_cp", true,
       [](int32_t n, int32_t) { return n == 1; }},
  };
  double safe_t = 1e9;
  for (int round = 0; round < 3; ++round) {
    safe_t = std::min(safe_t, TimeSyncedCommand("cp " + packet + " " + copy +
                                                " && sync " + copy));
    std::remove((d + "COPY.NET").c_str());
  }
  for (const Case& c : cases) {
    double rewrite_t = 1e9;
    for (int round = 0; round < 3; ++round) {
      // The packet as written, with its unsorted lists, every round.
      WritePlainPacket(d + "P1.NET", mib << 20, 1, c.sorted);
      TimeSequentialRead(d + "P1.NET");  // as cp finds it, in the page cache
      rewrite_t = std::min(rewrite_t, TimeRewrite(b, d, "P1.NET", c.deleted));
    }
    const int64_t after =
        static_cast<int64_t>(std::filesystem::file_size(d + "P1.NET"));
    std::fprintf(stderr,
                 "%s: %lld MiB, cp + sync %.3f s, rewrite %.3f s, %lld of "
                 "%lld bytes left\n",
                 c.figure, static_cast<long long>(mib), safe_t, rewrite_t,
                 static_cast<long long>(after), static_cast<long long>(size));
    Figure(c.figure, safe_t / rewrite_t);
  }
  return 0;
}
