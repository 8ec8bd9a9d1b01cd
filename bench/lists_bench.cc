// The packet summary and the item selection list on a large packet.
//
//   figure summary_vs_scan       time of MakeSummary / time of the pre-scan
//                                of the same packet (<= 1)
//   figure itemlist_page_bytes   bytes sent to the terminal per PgDn of the
//                                item list (<= 4096)
//   figure itemlist_page_cpu_ms  CPU of the program's thread per PgDn (< 1)
//
// The packet holds about a million items of several kinds (e-mail, posts to
// subs by minor type and by name, items with destination lists), 256 MiB
// unless VX2_BENCH_MIB says otherwise. The pre-scan and the summary run
// five times each, from the page cache, and the fastest run of each
// counts. The item list runs on the real curses display over a
// pseudo-terminal of 80 x 25 (as bench/step_bench.cc does) and is fed PgDn
// kPages times from item 1, then ESC.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_platform.h"
#include "bench_terminal.h"
#include "fixtures/packet_items.h"
#include "netdata/summary_rows.h"
#include "packet/scan.h"
#include "selectview/item_list.h"
#include "ui/exit.h"
#include "ui/resource_file.h"
#include "ui/screens.h"

namespace vx2::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPages = 1000;
constexpr int kScanPgDn = 81;
constexpr uint16_t kHostNode = 1;

// Writes items until the file holds about `bytes` bytes; the item count.
int64_t WriteItems(const std::string& path, int64_t bytes) {
  std::mt19937 rng(11);
  const char* subs[] = {"GENCHAT", "ARTS", "TECH", "SYSOPS"};
  return WritePacket(path, bytes, INT64_MAX, [&](int64_t) {
    fixture::Item item;
    item.stamp = 1700000000u + static_cast<uint32_t>(rng() % 5000000);
    item.from_node = static_cast<uint16_t>(2 + rng() % 400);
    const int kind = static_cast<int>(rng() % 8);
    std::string text;
    if (kind == 0) {
      item.main_type = 3;
      item.minor_type = static_cast<uint16_t>(100 + rng() % 20);
    } else if (kind == 1) {
      item.main_type = 26;
      text = std::string(subs[rng() % 4]) + std::string(1, '\0');
    } else if (kind == 2) {
      item.main_type = 28;
      item.To({3, 4, 5});
    } else {
      item.minor_type = static_cast<uint16_t>(rng() % 3);
    }
    text.resize(text.size() + 120 + rng() % 250,
                static_cast<char>('a' + rng() % 26));
    item.text = text;
    return item;
  });
}

void Prepare(App& app, const std::string& dir) {
  app.host.temp_dir = dir;
  app.host.sharing = true;
  app.set.auto_repair = AutoRepair::kYes;
  app.set.use_pull_down = false;
  app.pkt.dir = dir;
  app.pkt.file = "P1.NET";
  app.pkt.host_node = kHostNode;
}

// The pre-scan and the summary, each at its fastest of three runs.
bool SummaryAgainstScan(const std::string& dir, int64_t items) {
  BenchApp b;
  Prepare(b.app, dir);
  TimeSequentialRead(dir + "P1.NET");  // both start from the page cache
  double scan_t = 1e9, summary_t = 1e9;
  size_t rows = 0;
  for (int round = 0; round < 5; ++round) {
    if (round > 0) CloseScanned(b.app);
    auto start = Clock::now();
    if (!Scan(b.app, dir, "P1.NET")) return false;
    scan_t = std::min(scan_t, Seconds(Clock::now() - start));
    std::vector<SummaryRow> summary;
    start = Clock::now();
    if (!MakeSummary(b.app, &summary)) return false;
    summary_t = std::min(summary_t, Seconds(Clock::now() - start));
    rows = summary.size();
  }
  std::fprintf(stderr,
               "%lld items, %zu types: pre-scan %.3f s, summary %.3f s\n",
               static_cast<long long>(items), rows, scan_t, summary_t);
  Figure("summary_vs_scan", summary_t / scan_t);
  CloseScanned(b.app);
  return true;
}

}  // namespace
}  // namespace vx2::bench

int main() {
  using namespace vx2::bench;
  const int64_t mib = PacketMib();
  BenchDir dir;
  const std::string d = dir.path() + "/";
  const int64_t items = WriteItems(d + "P1.NET", mib << 20);
  if (!SummaryAgainstScan(d, items)) {
    std::fprintf(stderr, "the summary of the packet could not be built\n");
    return 1;
  }

  PtyCounter pty;
  if (!OpenBenchTerminal(pty)) return 1;
  // PgDn kPages times, then ESC.
  RepeatKeys keys(pty, vx2::ExtKey(kScanPgDn), kPages, "\x1b");
  TerminalApp t(keys);
  vx2::App& app = t.app;
  Prepare(app, d);
  bool ok = false;
  try {
    vx2::LoadATable(app);
    if (vx2::Scan(app, d, "P1.NET")) {
      vx2::ShowMain(app);
      app.pkt.current = 1;
      keys.armed = true;
      vx2::SelectItem(app);
      ok = true;
    }
  } catch (const vx2::ProgramExit&) {
    ok = false;
  }
  t.display.Shutdown();
  pty.Restore();
  if (!ok ||
      !keys.Report("pages", "itemlist_page_bytes", "itemlist_page_cpu_ms")) {
    std::fprintf(stderr, "the item list did not page through the packet\n");
    return 1;
  }
  return 0;
}
