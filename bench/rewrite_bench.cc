// Rewriting a big packet against copying the same file with cp.
//
//   figure rewrite_vs_cp       rewrite throughput / cp throughput (>= 0.5)
//   figure rewrite_vs_safe_cp  the same against cp to a new name, sync of
//                              the copy and mv over the original: what a
//                              replacement that survives a crash costs
//
// The rewrite leaves one item out of every eight, sorts destination lists
// and syncs its copy to the disk before it renames it over the packet; cp
// only copies. VX2_BENCH_MIB sets the size of the packet (default 256).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "bench_platform.h"
#include "fixtures/packet_items.h"
#include "items/file_access.h"
#include "items/item_access.h"
#include "packet/rewrite.h"
#include "packet/scan.h"

namespace vx2::bench {
namespace {

using Clock = std::chrono::steady_clock;

void WritePacket(const std::string& path, int64_t bytes, uint32_t seed) {
  std::ofstream out(path, std::ios::binary);
  std::mt19937 rng(seed);
  int64_t written = 0;
  while (written < bytes) {
    fixture::Item item;
    item.main_type = 28;
    item.stamp = 1700000000;
    if (rng() % 8 == 0) item.To({300, 12, 45});
    item.text.assign(120 + rng() % 250, static_cast<char>('a' + rng() % 26));
    const fixture::Bytes b = item.Encode();
    out.write(reinterpret_cast<const char*>(b.data()),
              static_cast<std::streamsize>(b.size()));
    written += static_cast<int64_t>(b.size());
  }
}

double TimeRewrite(BenchApp& b, const std::string& dir,
                   const std::string& file) {
  if (!Scan(b.app, dir, file)) {
    std::fprintf(stderr, "pre-scan of %s failed\n", file.c_str());
    return 1e9;
  }
  b.app.pkt.dir = dir;
  b.app.pkt.file = file;
  for (int32_t n = 1; n <= b.app.pkt.item_count; n += 8) {
    IndexRecord r;
    ReadIndex(b.app, n, &r);
    r.flags |= kFlagDeleted;
    WriteIndex(b.app, n, r);
  }
  const auto start = Clock::now();
  Rewrite(b.app, dir, file);
  return Seconds(Clock::now() - start);
}

}  // namespace
}  // namespace vx2::bench

int main() {
  using namespace vx2::bench;
  const char* mib_env = std::getenv("VX2_BENCH_MIB");
  const int64_t mib = mib_env ? std::atoll(mib_env) : 256;
  BenchDir dir;
  const std::string d = dir.path() + "/";
  BenchApp b;
  b.app.host.temp_dir = d;
  b.app.host.sharing = true;
  b.app.pkt.host_node = 1;

  WritePacket(d + "P1.NET", mib << 20, 1);
  TimeSequentialRead(d + "P1.NET");  // both start from the page cache
  const std::string packet = "'" + d + "P1.NET'";
  const std::string copy = "'" + d + "COPY.NET'";
  const std::string base = "'" + d + "BASE.NET'";
  double cp_t = 1e9, safe_t = 1e9, rewrite_t = 1e9;
  for (int round = 0; round < 3; ++round) {
    cp_t = std::min(cp_t, TimeCommand("cp " + packet + " " + copy));
    TimeCommand("mv " + copy + " " + base);
    safe_t =
        std::min(safe_t, TimeCommand("cp " + base + " " + copy + " && sync " +
                                     copy + " && mv " + copy + " " + base));
    std::remove((d + "BASE.NET").c_str());
    rewrite_t = std::min(rewrite_t, TimeRewrite(b, d, "P1.NET"));
    WritePacket(d + "P1.NET", mib << 20, 1);
    TimeSequentialRead(d + "P1.NET");
  }
  std::fprintf(stderr, "%lld MiB: cp %.3f s, safe cp %.3f s, rewrite %.3f s\n",
               static_cast<long long>(mib), cp_t, safe_t, rewrite_t);
  Figure("rewrite_vs_cp", cp_t / rewrite_t);
  Figure("rewrite_vs_safe_cp", safe_t / rewrite_t);
  return 0;
}
