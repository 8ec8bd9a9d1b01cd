// Rewriting a big packet against the safe copy of the same file with cp.
//
//   figure rewrite_vs_safe_cp  time of cp followed by sync of the copy /
//                              time of the rewrite (>= 0.9)
//
// Nothing is deleted, so both sides write the same bytes: the rewrite
// copies every item, sorts the destination lists of one item in eight
// (they keep their size), flushes its copy to the disk and renames it over
// the packet; cp copies the file and sync flushes that copy. Every timed
// step starts after a sync, so that no step pays for what an earlier one
// left to write. VX2_BENCH_MIB sets the size of the packet (default 256).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench_platform.h"
#include "fixtures/packet_items.h"
#include "packet/rewrite.h"
#include "packet/scan.h"

namespace vx2::bench {
namespace {

using Clock = std::chrono::steady_clock;

void WritePlainPacket(const std::string& path, int64_t bytes, uint32_t seed) {
  std::mt19937 rng(seed);
  WritePacket(path, bytes, INT64_MAX, [&](int64_t) {
    fixture::Item item;
    item.main_type = 28;
    item.stamp = 1700000000;
    if (rng() % 8 == 0) item.To({300, 12, 45});
    item.text.assign(120 + rng() % 250, static_cast<char>('a' + rng() % 26));
    return item;
  });
}

// The descriptors the process has open.
int OpenDescriptors() {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)e;
    ++n;
  }
  return n;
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

double TimeRewrite(BenchApp& b, const std::string& dir,
                   const std::string& file) {
  if (!Scan(b.app, dir, file)) {
    std::fprintf(stderr, "pre-scan of %s failed\n", file.c_str());
    return 1e9;
  }
  b.app.pkt.dir = dir;
  b.app.pkt.file = file;
  SyncAll();
  const int before = OpenDescriptors() - 2;  // the packet and its index
  const auto start = Clock::now();
  Rewrite(b.app, dir, file);
  const double t = Seconds(Clock::now() - start);
  // The replaced packet is closed in the background, while the sysop goes
  // on; the next step waits until it is gone, so that it does not pay for
  // it.
  for (int i = 0; i < 10000 && OpenDescriptors() > before; ++i) ::usleep(1000);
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
  b.app.pkt.host_node = 1;

  WritePlainPacket(d + "P1.NET", mib << 20, 1);
  const int64_t size =
      static_cast<int64_t>(std::filesystem::file_size(d + "P1.NET"));
  TimeSequentialRead(d + "P1.NET");  // both start from the page cache
  const std::string packet = "'" + d + "P1.NET'";
  const std::string copy = "'" + d + "COPY.NET'";
  double safe_t = 1e9, rewrite_t = 1e9;
  for (int round = 0; round < 3; ++round) {
    safe_t = std::min(safe_t, TimeSyncedCommand("cp " + packet + " " + copy +
                                                " && sync " + copy));
    std::remove((d + "COPY.NET").c_str());
    // The packet as written, with its unsorted lists, every round.
    if (round > 0) WritePlainPacket(d + "P1.NET", mib << 20, 1);
    rewrite_t = std::min(rewrite_t, TimeRewrite(b, d, "P1.NET"));
    const int64_t after =
        static_cast<int64_t>(std::filesystem::file_size(d + "P1.NET"));
    if (after != size) {
      std::fprintf(stderr, "the rewrite wrote %lld bytes of %lld\n",
                   static_cast<long long>(after), static_cast<long long>(size));
    }
  }
  std::fprintf(stderr, "%lld MiB: cp + sync %.3f s, rewrite %.3f s\n",
               static_cast<long long>(mib), safe_t, rewrite_t);
  Figure("rewrite_vs_safe_cp", safe_t / rewrite_t);
  return 0;
}
