// Stepping through the browser on the real terminal display: what one step
// to the next item sends to the terminal and what it costs.
//
//   figure step_bytes   bytes sent to the terminal per step (<= 2048)
//   figure step_cpu_ms  CPU of the program's thread per step (< 1)
//
// The display is the real curses one, on a pseudo-terminal of 80 x 25 that
// is the process's standard input and output, with TERM=xterm-256color; a
// thread counts what arrives on the other side. A packet of 200 items is
// pre-scanned, its node list loaded, item 1 shown, and then the browser's
// key loop is fed Up (the next item) kSteps times, then Alt+X.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_platform.h"
#include "bench_terminal.h"
#include "files/file_access.h"
#include "fixtures/node_records.h"
#include "fixtures/packet_items.h"
#include "fixtures/write_file.h"
#include "netdata/node_database.h"
#include "packet/scan.h"
#include "startup/browser_keys.h"
#include "startup/browser_ops.h"
#include "startup/browser_state.h"
#include "ui/exit.h"
#include "ui/resource_file.h"

namespace vx2::bench {
namespace {

constexpr int kItems = 200;
constexpr int kSteps = 1000;  // wraps through the packet five times
constexpr uint16_t kHostNode = 1;

// Items that differ in every field of the header panel.
void WriteFiles(const std::string& dir) {
  std::vector<fixture::NodeRecord> nodes;
  for (uint16_t n = 1; n <= 400; ++n) {
    fixture::NodeRecord r;
    r.node = n;
    r.name = "Bench BBS number " + std::to_string(n);
    r.phone = "206-555-" + std::to_string(1000 + n);
    nodes.push_back(r);
  }
  fixture::WriteFile(dir + kNodeFileName, fixture::NodeList(nodes));
  fixture::Packet p;
  for (int i = 0; i < kItems; ++i) {
    fixture::Item item;
    item.from_node = static_cast<uint16_t>(1 + (i * 37) % 400);
    item.from_user = static_cast<uint16_t>(1 + i % 9);
    item.to_node = static_cast<uint16_t>(1 + (i * 11) % 400);
    item.main_type = static_cast<uint16_t>(i % 3 == 0 ? 28 : 2);
    item.stamp = 1700000000u + static_cast<uint32_t>(i) * 4099u;
    if (i % 5 == 0) {
      item.To({static_cast<uint16_t>(1 + i % 400),
               static_cast<uint16_t>(1 + (i + 50) % 400), 450});
    }
    item.text.assign(100 + (i * 53) % 2000, static_cast<char>('a' + i % 26));
    p.Add(item);
  }
  fixture::WriteFile(dir + "P1.NET", p.bytes());
}

}  // namespace
}  // namespace vx2::bench

int main() {
  using namespace vx2::bench;
  BenchDir dir;
  const std::string d = dir.path() + "/";
  WriteFiles(d);
  PtyCounter pty;
  if (!OpenBenchTerminal(pty)) return 1;
  // Up kSteps times, then Alt+X.
  RepeatKeys keys(pty, vx2::ExtKey(vx2::browser_keys::kUp), kSteps,
                  vx2::ExtKey(vx2::browser_keys::kAltX));
  TerminalApp t(keys);
  vx2::App& app = t.app;
  app.host.temp_dir = d;
  app.host.sharing = true;
  app.set.auto_repair = vx2::AutoRepair::kYes;
  app.pkt.dir = d;
  app.pkt.file = "P1.NET";
  app.pkt.host_node = kHostNode;
  bool ok = false;
  try {
    vx2::LoadATable(app);
    ok = vx2::Scan(app, d, "P1.NET") && vx2::ReadNet(app, d);
    if (ok) {
      // Leaving asks nothing about nonexistent nodes and writes nothing.
      vx2::BrowserOps ops = vx2::DefaultBrowserOps();
      ops.count_nonex = nullptr;
      ops.edit_nonex = nullptr;
      ops.rewrite = nullptr;
      // Alt+X then leaves without a question.
      app.set.safety = false;
      vx2::BrowserState b{app, ops};
      app.pkt.current = 1;
      vx2::Repaint(b);
      keys.armed = true;
      vx2::BrowseItems(b);
    }
  } catch (const vx2::ProgramExit& e) {
    ok = false;
  }
  t.display.Shutdown();
  pty.Restore();
  if (!ok || !keys.Report("steps", "step_bytes", "step_cpu_ms")) {
    std::fprintf(stderr, "the browser did not step through the packet\n");
    return 1;
  }
  return 0;
}
