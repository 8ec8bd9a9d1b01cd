// Extracting every e-mail of a big packet into one text file against
// copying the same packet with cp.
//
//   figure extract_vs_cp   extraction throughput / cp throughput (>= 0.333)
//
// The extraction writes the header block of each e-mail and removes the
// colour codes; one item in eight is of another type and is passed over.
// The questions are answered by a key script on a clock that skips the
// half-second pause after each answer, so that what is timed is the
// program's own work. VX2_BENCH_MIB sets the size of the packet (default
// 256).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <random>
#include <string>

#include "bench_platform.h"
#include "extractview/extract.h"
#include "files/file_access.h"
#include "fixtures/packet_items.h"
#include "packet/scan.h"

namespace vx2::bench {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Keys typed by a script, one per poll with an empty poll after each, at
// which the clock moves a second on: the pause after a yes/no answer ends
// at once and throws away no key of the script.
class ScriptClock : public vx2::Clock {
 public:
  int64_t NowMs() override { return real_.NowMs() + skew_ms; }
  int64_t skew_ms = 0;

 private:
  SystemClock real_;
};

class ScriptKeys : public KeySource {
 public:
  explicit ScriptKeys(ScriptClock& clock) : clock_(clock) {}
  void Type(const std::string& text) {
    for (char c : text) keys_.push_back(std::string(1, c));
  }
  std::string Poll(int) override {
    if (gap_) {
      gap_ = false;
      clock_.skew_ms += 1000;
      return std::string();
    }
    if (keys_.empty()) return std::string();
    gap_ = true;
    std::string key = keys_.front();
    keys_.pop_front();
    return key;
  }
  size_t Pending() const { return keys_.size(); }

 private:
  ScriptClock& clock_;
  std::deque<std::string> keys_;
  bool gap_ = false;
};

struct ExtractBenchApp {
  ExtractBenchApp()
      : keys(clock),
        app(Platform{screen, display, keys, clock, speaker, console, files,
                     env}) {
    app.set.clock = false;
    app.set.sound = false;
    app.scr.console_mode = false;
    app.scr.main_on_display = true;
  }
  CellScreen screen;
  QuietDisplay display;
  ScriptClock clock;
  ScriptKeys keys;
  NoSound speaker;
  NullConsole console;
  PosixFileServices files;
  FixedEnvironment env;
  App app;
};

// E-mails as a BBS writes them: the title, the author and date lines, and
// a body of lines of words, about every other one with a colour code, and
// in one e-mail of four a centred line near the end.
void WriteMails(const std::string& path, int64_t bytes, uint32_t seed) {
  std::mt19937 rng(seed);
  const std::string words[] = {"the ",  "sysop ", "net ",    "echo ", "mail ",
                               "node ", "poll ",  "packet ", "hub ",  "link "};
  const std::string colours[] = {"|14", "|07",
                                 "\x03"
                                 "2",
                                 "|B1"};
  WritePacket(path, bytes, INT64_MAX, [&](int64_t) {
    fixture::Item item;
    item.stamp = 1700000000;
    item.from_node = static_cast<uint16_t>(1 + rng() % 500);
    item.to_node = static_cast<uint16_t>(1 + rng() % 500);
    if (rng() % 8 == 0) item.main_type = 28;
    std::string text = "Re: the evening poll|07";
    text += '\0';
    text += "Sysop #1 @" + std::to_string(item.from_node) + "\r\n";
    text += "Wed Dec 30 02:33:04 2026\r\n";
    const int lines = 8 + static_cast<int>(rng() % 24);
    const int centred = rng() % 4 == 0 ? lines - 2 : -1;  // a signature
    for (int l = 0; l < lines; ++l) {
      std::string line = l == centred ? "\x02" : "";
      if (rng() % 2 == 0) line += colours[rng() % 4];
      while (line.size() < 64) line += words[rng() % 10];
      text += line + "\r\n";
    }
    item.text = text;
    return item;
  });
}

// One extraction of every item into a new OUT.TXT; the seconds it took.
double TimeExtract(ExtractBenchApp& b, const std::string& dir) {
  std::remove((dir + "OUT.TXT").c_str());
  // The general-files directory and the name; the header, the optional
  // lines, no colour codes, LF after CR, deleted items, proceed; from the
  // first item to the last, without confirming each.
  b.keys.Type("gOUT.TXT\r");
  b.keys.Type("yynyyy");
  b.keys.Type("\r\r\r");
  const auto start = SteadyClock::now();
  const int32_t n = Extract(b.app, ExtractRequest::Range(false, false));
  const double t = Seconds(SteadyClock::now() - start);
  if (n <= 0 || b.keys.Pending() != 0) {
    std::fprintf(stderr, "extraction wrote %d items\n", n);
    return 1e9;
  }
  return t;
}

}  // namespace
}  // namespace vx2::bench

int main() {
  using namespace vx2::bench;
  const int64_t mib = PacketMib();
  BenchDir dir;
  const std::string d = dir.path() + "/";
  ExtractBenchApp b;
  vx2::App& app = b.app;
  app.host.temp_dir = d;
  app.host.gfiles_dir = d;
  app.host.sharing = true;
  app.pkt.host_node = 1;
  app.pkt.net_name = "BenchNet";

  WriteMails(d + "P1.NET", mib << 20, 1);
  if (!vx2::Scan(app, d, "P1.NET")) {
    std::fprintf(stderr, "pre-scan failed\n");
    return 1;
  }
  app.pkt.dir = d;
  app.pkt.file = "P1.NET";
  TimeSequentialRead(d + "P1.NET");  // both start from the page cache
  const std::string packet = "'" + d + "P1.NET'";
  const std::string copy = "'" + d + "COPY.NET'";
  double cp_t = 1e9, extract_t = 1e9;
  for (int round = 0; round < 5; ++round) {
    cp_t = std::min(cp_t, TimeCommand("cp " + packet + " " + copy));
    std::remove((d + "COPY.NET").c_str());
    extract_t = std::min(extract_t, TimeExtract(b, d));
  }
  std::fprintf(stderr, "%lld MiB: cp %.3f s, extract %.3f s\n",
               static_cast<long long>(mib), cp_t, extract_t);
  Figure("extract_vs_cp", cp_t / extract_t);
  return 0;
}
