// vx2check on a directory of 200 packets of 1 MiB to 64 MiB (about 1 GiB,
// a tenth of them damaged) against cat of the same files, both from the
// page cache; one packet alone against a plain read of it; the memory the
// check takes for the whole directory.
//
//   figure check_vs_cat        cat's time / vx2check -j (all cores) (>= 1.0)
//   figure check1_vs_read      read's time / vx2check -j 1 on one packet of
//                              64 MiB (>= 0.5); the read is a program too,
//                              cat of the packet to /dev/null (the plain
//                              read in this process goes to stderr)
//   figure check_peak_rss_mib  vx2check's peak resident memory for the
//                              directory
//
// VX2_BENCH_SCALE divides the sizes (default 1: about 1 GiB).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_platform.h"
#include "fixtures/node_records.h"
#include "fixtures/packet_items.h"

extern char** environ;

namespace vx2::bench {
namespace {

using Clock = std::chrono::steady_clock;
using fixture::Bytes;

constexpr int64_t kMiB = int64_t{1} << 20;
constexpr uint16_t kNodes = 400;

// Packets by size: (MiB, how many); 200 packets, about 1 GiB.
constexpr std::pair<int, int> kSizes[] = {{64, 3}, {32, 5}, {16, 10}, {8, 20},
                                          {4, 40}, {2, 52}, {1, 70}};

// Encoded items of many kinds to draw from: mail, posts, lists of nodes.
std::vector<Bytes> ItemPool() {
  std::mt19937 rng(11);
  std::vector<Bytes> pool;
  for (int i = 0; i < 4096; ++i) {
    fixture::Item item;
    item.stamp = 1790000000 - rng() % 864000;
    item.from_node = static_cast<uint16_t>(1 + rng() % kNodes);
    item.to_node = static_cast<uint16_t>(1 + rng() % kNodes);
    switch (rng() % 8) {
      case 0:
        item.main_type = 28;
        item.To({static_cast<uint16_t>(1 + rng() % kNodes),
                 static_cast<uint16_t>(1 + rng() % kNodes),
                 static_cast<uint16_t>(1 + rng() % (kNodes + 20))});
        break;
      case 1:
      case 2:
        item.main_type = 3;
        item.minor_type = static_cast<uint16_t>(1000 + rng() % 40);
        break;
      default:
        break;
    }
    item.text.assign(120 + rng() % 900, static_cast<char>('a' + rng() % 26));
    pool.push_back(item.Encode());
  }
  return pool;
}

// Writes a packet of about `bytes` bytes; a damaged one gets junk between
// some items and loses its last bytes.
void WritePacket(const std::string& path, int64_t bytes, bool damaged,
                 const std::vector<Bytes>& pool, uint32_t seed) {
  std::mt19937 rng(seed);
  std::ofstream out(path, std::ios::binary);
  std::vector<char> buf;
  buf.reserve(4 * kMiB);
  int64_t written = 0;
  int64_t items = 0;
  while (written < bytes) {
    const Bytes& item = pool[rng() % pool.size()];
    buf.insert(buf.end(), item.begin(), item.end());
    if (damaged && ++items % 20000 == 0) buf.insert(buf.end(), 30, 0x5A);
    if (buf.size() >= 4 * kMiB) {
      out.write(buf.data(), static_cast<std::streamsize>(buf.size()));
      written += static_cast<int64_t>(buf.size());
      buf.clear();
    }
  }
  if (damaged && buf.size() > 100) buf.resize(buf.size() - 100);
  out.write(buf.data(), static_cast<std::streamsize>(buf.size()));
}

struct Timed {
  double seconds = 0;
  double peak_rss_mib = 0;
  int status = -1;
};

// Runs a program to its end with its output to /dev/null.
Timed Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) {
    argv.push_back(const_cast<char*>(a.c_str()));
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  Timed t;
  const auto start = Clock::now();
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) ==
      0) {
    int status = 0;
    struct rusage ru;
    if (::wait4(pid, &status, 0, &ru) == pid) {
      t.seconds = Seconds(Clock::now() - start);
      t.peak_rss_mib = static_cast<double>(ru.ru_maxrss) / 1024.0;
      t.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  return t;
}

Timed Best(const std::vector<std::string>& args, int rounds) {
  Timed best;
  best.seconds = 1e9;
  for (int i = 0; i < rounds; ++i) {
    const Timed t = Run(args);
    if (t.seconds < best.seconds) best = t;
  }
  return best;
}

}  // namespace
}  // namespace vx2::bench

int main() {
  using namespace vx2::bench;
  const char* scale_env = std::getenv("VX2_BENCH_SCALE");
  const int64_t scale =
      std::max<int64_t>(1, scale_env ? std::atoll(scale_env) : 1);
  const std::string program = VX2_CHECK_PROGRAM;
  BenchDir dir;
  const std::string d = dir.path() + "/";

  // The packets, and the node list they are checked against.
  std::vector<vx2::fixture::NodeRecord> nodes;
  for (uint16_t n = 1; n <= kNodes; ++n) {
    vx2::fixture::NodeRecord r;
    r.node = n;
    nodes.push_back(r);
  }
  {
    const Bytes list = vx2::fixture::NodeList(nodes);
    std::ofstream(d + "BBSDATA.NET", std::ios::binary)
        .write(reinterpret_cast<const char*>(list.data()),
               static_cast<std::streamsize>(list.size()));
  }
  const std::vector<Bytes> pool = ItemPool();
  std::vector<std::string> files;
  int64_t total = 0;
  int n = 0;
  for (const auto& [mib, count] : kSizes) {
    for (int k = 0; k < count; ++k, ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "P%d.NET", n);
      const int64_t bytes = mib * kMiB / scale;
      WritePacket(d + name, bytes, n % 10 == 3, pool, 100 + n);
      files.push_back(d + name);
      total += bytes;
    }
  }
  std::fprintf(stderr, "%zu packets, %.0f MiB\n", files.size(),
               static_cast<double>(total) / kMiB);

  // Everything in the page cache before anything is timed.
  std::vector<std::string> cat = {"cat"};
  cat.insert(cat.end(), files.begin(), files.end());
  Run(cat);
  const std::string cores =
      std::to_string(std::max(1u, std::thread::hardware_concurrency()));
  const std::vector<std::string> check = {program, "--json", "-j", cores,
                                          dir.path()};
  const Timed first = Run(check);
  if (first.status != 1) {
    std::fprintf(stderr, "vx2check ended with %d (1 expected: damage)\n",
                 first.status);
  }
  Timed cat_t, check_t;
  cat_t.seconds = check_t.seconds = 1e9;
  for (int round = 0; round < 3; ++round) {
    const Timed c = Run(cat);
    const Timed v = Run(check);
    cat_t.seconds = std::min(cat_t.seconds, c.seconds);
    if (v.seconds < check_t.seconds) check_t = v;
  }
  std::fprintf(stderr, "cat %.3f s, vx2check -j %s %.3f s, %.1f MiB\n",
               cat_t.seconds, cores.c_str(), check_t.seconds,
               check_t.peak_rss_mib);
  Figure("check_vs_cat", cat_t.seconds / check_t.seconds);

  // One packet alone, one worker, against reading it.
  const std::string& big = files.front();
  double read_t = 1e9;
  for (int round = 0; round < 3; ++round) {
    read_t = std::min(read_t, TimeSequentialRead(big));
  }
  const Timed cat1 = Best({"cat", big}, 5);
  const Timed one = Best({program, "--json", "-j", "1", big}, 5);
  std::fprintf(stderr,
               "one packet: read in this process %.4f s, cat %.4f s, "
               "vx2check -j 1 %.4f s\n",
               read_t, cat1.seconds, one.seconds);
  Figure("check1_vs_read", cat1.seconds / one.seconds);
  Figure("check_peak_rss_mib", check_t.peak_rss_mib);
  return 0;
}
