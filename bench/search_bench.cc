// Searching the packet as the browser does (DoSearch with its full display:
// the "Searching #n" line and the percentage).
//
//   figure search_vs_grep        LC_ALL=C grep -F -i time / our text search
//                                time, on the same packet, no match (>= 0.5)
//   figure hitwalk_ms_per_mitem  Ctrl+Right (a criteria search) over 1 M
//                                items that all fail a main type criterion,
//                                in ms per million items (<= 60)
//
// Both sides read the file from the page cache; each time is the best of a
// few runs. VX2_BENCH_MIB sets the size of the text packet (default 256).
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include "bench_platform.h"
#include "select/search.h"

namespace vx2::bench {
namespace {

constexpr int kRuns = 3;
// Words of mixed case; the needle is made of letters none of them holds in
// that order.
const char* const kWords[] = {"Net",  "packet", "SYSOP", "hub",    "Relay",
                              "mail", "ECHO",   "node",  "Update", "route",
                              "BBS",  "caller", "Sub",   "files",  "Region"};
const std::string kNeedle = "QUIXOTIC ZEPHYR";

fixture::Item TextItem(std::mt19937& rng) {
  fixture::Item item;
  const size_t length = 200 + rng() % 600;
  while (item.text.size() < length) {
    item.text += kWords[rng() % std::size(kWords)];
    item.text += rng() % 12 == 0 ? "\r\n" : " ";
  }
  return item;
}

void SetText(SearchCriteria& s, const std::string& text) {
  s.Reset();
  s.text = text;
  s.text.resize(72, ' ');
  s.text_set = 255;
}

// The best of kRuns searches forwards from item 1, in seconds; every search
// must find nothing.
double TimeSearch(BenchApp& b) {
  return BestOf(kRuns, [&] {
    int32_t hit = 0;
    const double t = TimeIt(
        [&] { hit = DoSearch(b.app, 1, kForwards, kShowFull, kCriteria); });
    if (hit != -1) std::fprintf(stderr, "the search found item %d\n", hit);
    return t;
  });
}

}  // namespace
}  // namespace vx2::bench

int main() {
  using namespace vx2::bench;
  const int64_t mib = PacketMib();
  BenchDir dir;
  const std::string d = dir.path() + "/";

  {
    std::mt19937 rng(1);
    WritePacket(d + "P1.NET", mib << 20, INT64_MAX,
                [&](int64_t) { return TextItem(rng); });
    BenchApp b;
    if (!ScanPacket(b, d, "P1.NET")) return 1;
    SetText(b.app.search, kNeedle);
    TimeSequentialRead(d + "P1.NET");  // both sides from the page cache
    double grep_t = 1e9;
    for (int run = 0; run < kRuns; ++run) {
      const double t = TimeCommand(
          {"env", "LC_ALL=C", "grep", "-F", "-i", "-c", kNeedle, d + "P1.NET"});
      if (t < 0) {
        std::fprintf(stderr, "grep could not be run\n");
        return 1;
      }
      grep_t = std::min(grep_t, t);
    }
    const double search_t = TimeSearch(b);
    std::fprintf(stderr, "%d items, grep %.3f s, text search %.3f s\n",
                 b.app.pkt.item_count, grep_t, search_t);
    Figure("search_vs_grep", grep_t / search_t);
    CloseScanned(b.app);
  }

  {
    constexpr int64_t kItems = 1000000;
    std::mt19937 rng(2);
    WritePacket(d + "P2.NET", INT64_MAX, kItems, [&](int64_t) {
      vx2::fixture::Item item;
      item.text.assign(10 + rng() % 40, 'x');
      return item;
    });
    BenchApp b;
    if (!ScanPacket(b, d, "P2.NET")) return 1;
    b.app.search.Reset();
    b.app.search.main_op = 4;  // main type = 64: no item is one
    b.app.search.main_value = 64;
    const double walk_t = TimeSearch(b);
    std::fprintf(stderr, "%d items, criteria walk %.3f s, %ld screen updates\n",
                 b.app.pkt.item_count, walk_t, b.display.presents);
    Figure("hitwalk_ms_per_mitem",
           walk_t * 1000.0 / (static_cast<double>(b.app.pkt.item_count) / 1e6));
  }
  return 0;
}
