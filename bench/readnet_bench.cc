// Loading the largest node list the program takes, in node order and in
// reverse order (which the load has to sort).
//
//   figure readnet_ms         ReadNet of 32767 nodes in node order (< 50)
//   figure readnet_sorted_ms  the same nodes stored in reverse order
//
// Each figure is the best of a few runs from the page cache.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_platform.h"
#include "fixtures/node_records.h"
#include "fixtures/write_file.h"
#include "netdata/node_database.h"

namespace vx2::bench {
namespace {

constexpr int kNodes = vx2::kMaxNodes;
constexpr int kRuns = 5;

void WriteNodeList(const std::string& path, bool reverse) {
  std::vector<fixture::NodeRecord> nodes(kNodes);
  for (int i = 0; i < kNodes; ++i) {
    fixture::NodeRecord& r = nodes[static_cast<size_t>(i)];
    r.node = static_cast<uint16_t>(reverse ? kNodes - i : i + 1);
    r.name = "Node " + std::to_string(r.node) + " of the bench network";
    r.next_hop = static_cast<uint16_t>(1 + r.node % 50);
    r.hops = static_cast<int16_t>(r.node % 7);
  }
  fixture::WriteFile(path, fixture::NodeList(nodes));
}

// Best of kRuns loads of dir's node list, in milliseconds.
double TimeReadNet(BenchApp& b, const std::string& dir) {
  return BestOf(kRuns, [&] {
    b.app.nodes.Reset();
    const auto start = std::chrono::steady_clock::now();
    const bool ok = ReadNet(b.app, dir);
    const double ms =
        1000.0 * Seconds(std::chrono::steady_clock::now() - start);
    const auto& e = b.app.nodes.entries;
    if (!ok || b.app.nodes.Count() != kNodes || e[1].node != 1 ||
        e.back().node != kNodes) {
      std::fprintf(stderr, "ReadNet of %s loaded %d nodes\n", dir.c_str(),
                   b.app.nodes.Count());
    }
    return ms;
  });
}

}  // namespace
}  // namespace vx2::bench

int main() {
  using namespace vx2::bench;
  BenchDir dir;
  const std::string ordered = dir.path() + "/ordered/";
  const std::string reversed = dir.path() + "/reversed/";
  std::filesystem::create_directory(ordered);
  std::filesystem::create_directory(reversed);
  WriteNodeList(ordered + vx2::kNodeFileName, false);
  WriteNodeList(reversed + vx2::kNodeFileName, true);
  BenchApp b;
  b.app.host.sharing = true;
  Figure("readnet_ms", TimeReadNet(b, ordered));
  Figure("readnet_sorted_ms", TimeReadNet(b, reversed));
  return 0;
}
