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
// Packets of one kind of item each, against the sequential read of the
// same file and against the two walks over the headers alone
// (header_walk.h): ROW is 45 (45-byte items), 500, 4k, 32k (32,791 bytes,
// the largest a plain item can be), 64k (blanked items) and mix (items of
// 144 to 2043 bytes, some with lists).
//
//   figure scanROW_vs_read       read time / pre-scan time
//   figure walkROW_window_vs_read read time / walk in 128 KiB windows
//   figure walkROW_pread_vs_read read time / walk reading each header alone
//   figure scan_first_vs_again   the first pre-scan in the process / a
//                                later one of the same packet (<= 1.2)
//   figure scan_crossover_kib    the item size above which reading each
//                                header alone beats reading the windows
//
// VX2_BENCH_MIB sets the size of the big packets (default 256);
// VX2_BENCH_ROW=45 (or another row) runs only that row's pre-scans, over and
// over, for a profiler.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "bench_platform.h"
#include "fixtures/packet_items.h"
#include "header_walk.h"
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

// Writes `item` over and over until the file holds about `bytes` bytes;
// returns the item count.
int64_t WriteSameItems(const std::string& path, int64_t bytes,
                       const fixture::Item& item) {
  const fixture::Bytes one = item.Encode();
  std::vector<char> chunk;
  while (chunk.size() < (size_t{1} << 20)) {
    chunk.insert(chunk.end(), one.begin(), one.end());
  }
  const int64_t per_chunk = static_cast<int64_t>(chunk.size() / one.size());
  std::ofstream out(path, std::ios::binary);
  int64_t items = 0;
  for (int64_t done = 0; done < bytes; done += chunk.size()) {
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    items += per_chunk;
  }
  return items;
}

fixture::Item ItemOfSize(size_t size) {
  fixture::Item item;
  item.text.assign(size - fixture::kItemHeaderSize, 't');
  return item;
}

// Items of 144 to 2043 bytes, one in eight with a list of three nodes.
int64_t WriteMixedItems(const std::string& path, int64_t bytes) {
  std::mt19937 rng(5);
  return WritePacket(path, bytes, INT64_MAX, [&](int64_t) {
    fixture::Item item;
    size_t size = 144 + rng() % (2043 - 144 + 1);
    if (rng() % 8 == 0) {
      item.main_type = 28;  // a type that may carry a destination list
      item.To({3, 4, 5});
      size -= 6;
    }
    item.text.assign(size - fixture::kItemHeaderSize, 'm');
    return item;
  });
}

// One row: the pre-scan, the read and both header walks of one packet,
// each at its best of a few rounds taken by turns.
void RowFigures(BenchApp& b, const std::string& dir, const std::string& file,
                const std::string& row, int64_t items) {
  const std::string path = dir + file;
  TimeSequentialRead(path);  // every run starts from the page cache
  double read_t = 1e9, scan_t = 1e9, window_t = 1e9, pread_t = 1e9;
  int64_t walked = 0;
  for (int round = 0; round < 3; ++round) {
    read_t = std::min(read_t, TimeSequentialRead(path));
    scan_t = std::min(scan_t, TimeScan(b, dir, file));
    CloseScanned(b.app);
    window_t = std::min(window_t, TimeIt([&] {
                          walked = WalkWindows(path, size_t{128} << 10);
                        }));
    pread_t = std::min(pread_t, TimeIt([&] { WalkHeaders(path); }));
  }
  std::fprintf(stderr,
               "%s: %lld items (%lld walked), read %.4f s, pre-scan %.4f s, "
               "walks %.4f s and %.4f s\n",
               row.c_str(), static_cast<long long>(items),
               static_cast<long long>(walked), read_t, scan_t, window_t,
               pread_t);
  Figure("scan" + row + "_vs_read", read_t / scan_t);
  Figure("walk" + row + "_window_vs_read", read_t / window_t);
  Figure("walk" + row + "_pread_vs_read", read_t / pread_t);
}

// The first pre-scan of this process against later ones of the same
// packet of 45-byte items, then that packet's row. Runs before any other
// pre-scan of the process.
void FirstAndSmallRows(BenchApp& b, const std::string& dir, int64_t bytes) {
  const int64_t items = WriteSameItems(dir + "P45.NET", bytes, ItemOfSize(45));
  TimeSequentialRead(dir + "P45.NET");
  const double first = TimeScan(b, dir, "P45.NET");
  CloseScanned(b.app);
  double again = 1e9;
  for (int round = 0; round < 3; ++round) {
    again = std::min(again, TimeScan(b, dir, "P45.NET"));
    CloseScanned(b.app);
  }
  std::fprintf(stderr, "first pre-scan %.4f s, again %.4f s\n", first, again);
  Figure("scan_first_vs_again", first / again);
  RowFigures(b, dir, "P45.NET", "45", items);
  std::remove((dir + "P45.NET").c_str());
}

struct Row {
  const char* name;
  fixture::Item item;
};
const Row kRows[] = {
    {"45", ItemOfSize(45)},
    {"500", ItemOfSize(500)},
    {"4k", ItemOfSize(4096)},
    {"32k", ItemOfSize(fixture::kItemHeaderSize + 32767)},
    {"64k", fixture::BlankedItem(1, 65536 - fixture::kItemHeaderSize, 0)},
};

void OtherRows(BenchApp& b, const std::string& dir, int64_t bytes) {
  for (const Row& r : kRows) {
    if (std::string(r.name) == "45") continue;  // the first row
    const int64_t items = WriteSameItems(dir + "PROW.NET", bytes, r.item);
    RowFigures(b, dir, "PROW.NET", r.name, items);
  }
  const int64_t items = WriteMixedItems(dir + "PROW.NET", bytes);
  RowFigures(b, dir, "PROW.NET", "_mix", items);
  std::remove((dir + "PROW.NET").c_str());
}

// Twenty pre-scans of one row's packet, for a profiler.
int ProfileRow(BenchApp& b, const std::string& dir, const std::string& row,
               int64_t bytes) {
  const std::string path = dir + "PROW.NET";
  if (row == "_mix") {
    WriteMixedItems(path, bytes);
  } else {
    const Row* r = std::find_if(std::begin(kRows), std::end(kRows),
                                [&](const Row& x) { return x.name == row; });
    if (r == std::end(kRows)) return 2;
    WriteSameItems(path, bytes, r->item);
  }
  double best = 1e9;
  for (int round = 0; round < 20; ++round) {
    best = std::min(best, TimeScan(b, dir, "PROW.NET"));
    CloseScanned(b.app);
  }
  std::fprintf(stderr, "best pre-scan %.4f s\n", best);
  return 0;
}

// The item size from which reading each header alone is faster than
// reading the windows, by the walks over packets of one item size each.
void Crossover(const std::string& dir, int64_t bytes) {
  const size_t sizes[] = {2048,  4096,  6144,  8192,  10240,
                          12288, 16384, 20480, 24576, 32791};
  double below = 0, ratio_below = 0;
  double crossover = -1;
  for (const size_t size : sizes) {
    const std::string path = dir + "PX.NET";
    WriteSameItems(path, bytes, ItemOfSize(size));
    TimeSequentialRead(path);
    const double window_t = BestOf(5, [&] {
      return TimeIt([&] { WalkWindows(path, size_t{128} << 10); });
    });
    const double pread_t =
        BestOf(5, [&] { return TimeIt([&] { WalkHeaders(path); }); });
    const double ratio = window_t / pread_t;
    std::fprintf(stderr, "items of %zu bytes: windows %.4f s, headers %.4f s\n",
                 size, window_t, pread_t);
    if (crossover < 0 && ratio >= 1) {
      // Where the ratio passes 1, between this size and the last.
      crossover = below == 0
                      ? static_cast<double>(size)
                      : below + (static_cast<double>(size) - below) *
                                    (1 - ratio_below) / (ratio - ratio_below);
    }
    below = static_cast<double>(size);
    ratio_below = ratio;
  }
  std::remove((dir + "PX.NET").c_str());
  Figure("scan_crossover_kib", crossover / 1024);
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

  if (const char* row = std::getenv("VX2_BENCH_ROW")) {
    return ProfileRow(b, d, row, mib << 20);
  }
  FirstAndSmallRows(b, d, mib << 20);
  OtherRows(b, d, mib << 20);
  Crossover(d, std::min<int64_t>(mib, 64) << 20);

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
