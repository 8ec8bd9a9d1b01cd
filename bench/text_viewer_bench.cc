// The item text viewer showing 128 e-mails of 32 KB each, from the first
// line of the first to the last line of the last (Right at the end of each
// text), on a packet that the pre-scan accepted and through its real index,
// against the text interpreter alone on the same lines.
//
//   figure viewer_vs_ansi             viewer throughput / interpreter
//                                     throughput, PAUSE off (>= 0.7)
//   figure viewer_scrolling_mb_per_s  the viewer with PAUSE off
//   figure viewer_paused_mb_per_s     with PAUSE on (a key at every page)
//   figure viewer_peak_rss_mib        peak resident memory at the end
//
// Each throughput is the best of a few runs.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_platform.h"
#include "items/ansi_print.h"
#include "items/file_access.h"
#include "items/text_viewer.h"
#include "packet/scan.h"

namespace {

using vx2::bench::BenchApp;
constexpr int kMails = 128;
constexpr size_t kBodyBytes = 32000;  // a text holds at most 32767 bytes
constexpr int kRuns = 3;

const std::string kHeaderLines("Big\0Writer@1\r\nToday\r\n", 21);

// Enter at every full page; at the end of a text Right (the next item),
// and the space bar after the last one.
class PageKeys : public vx2::KeySource {
 public:
  vx2::App* app = nullptr;
  std::string Poll(int) override {
    const vx2::TextOutput& out = app->out;
    if (out.total_lines <= 1 || out.current_line < out.total_lines) return "\r";
    if (app->pkt.current < app->pkt.item_count) return "6";
    return " ";
  }
};

// Lines of 78 characters with a pipe code and an ANSI colour each.
std::string Body(int mail) {
  std::string text;
  for (int n = 0; text.size() + 80 <= kBodyBytes; ++n) {
    std::string line = "|1" + std::to_string(n % 6) + "Line " +
                       std::to_string(n) + " of mail " + std::to_string(mail) +
                       " \x1b[1;33m";
    while (line.size() < 78) line.push_back(static_cast<char>('a' + n % 26));
    text += line + "\r\n";
  }
  return text;
}

double ViewerMbPerS(const std::string& dir, bool pause, size_t bytes) {
  BenchApp q;
  PageKeys keys;
  vx2::App app(vx2::Platform{q.screen, q.display, keys, q.clock, q.speaker,
                             q.console, q.files, q.env});
  keys.app = &app;
  app.set.clock = false;
  app.set.sound = false;
  app.set.pause = pause;
  app.scr.console_mode = false;
  app.scr.main_on_display = true;
  app.host.temp_dir = dir;
  app.host.sharing = true;
  app.pkt.dir = dir;
  app.pkt.file = "P1.NET";
  app.pkt.host_node = 1;
  if (!vx2::Scan(app, dir, "P1.NET") || app.pkt.item_count != kMails) {
    std::fprintf(stderr, "the pre-scan did not accept the packet\n");
    return 0;
  }
  double best = 0;
  for (int r = 0; r < kRuns; ++r) {
    int32_t item = 1;
    int16_t shown = 0;
    const double s =
        vx2::bench::TimeIt([&] { shown = vx2::ShowText(app, item); });
    if (shown != -1 || item != kMails ||
        app.out.current_line < app.out.total_lines) {
      std::fprintf(stderr, "the viewer stopped at item %d, line %d of %d\n",
                   item, app.out.current_line, app.out.total_lines);
    }
    best = std::max(best, static_cast<double>(bytes) / 1e6 / s);
  }
  vx2::FClose(app, app.pkt.packet_fn);
  vx2::FClose(app, app.pkt.index_fn);
  return best;
}

// The interpreter alone on the bodies' lines, each with its line end.
double InterpreterMbPerS(const std::vector<std::string>& bodies, size_t bytes) {
  std::vector<std::string> lines;
  for (const std::string& body : bodies) {
    for (size_t at = 0; at < body.size();) {
      const size_t end = body.find("\r\n", at);
      lines.push_back(body.substr(at, end - at) + "\r\n");
      at = end + 2;
    }
  }
  BenchApp q;
  q.app.set.pause = false;
  double best = 0;
  for (int r = 0; r < kRuns; ++r) {
    q.app.out = vx2::TextOutput{};
    const double s = vx2::bench::TimeIt([&] {
      for (const std::string& l : lines) vx2::ANSIprint(q.app, l);
    });
    best = std::max(best, static_cast<double>(bytes) / 1e6 / s);
  }
  return best;
}

}  // namespace

int main() {
  vx2::bench::BenchDir dir;
  const std::string d = dir.path() + "/";
  std::vector<std::string> bodies;
  size_t bytes = 0;
  for (int i = 0; i < kMails; ++i) {
    bodies.push_back(Body(i));
    bytes += bodies.back().size();
  }
  vx2::bench::WritePacket(d + "P1.NET", INT64_MAX, kMails, [&](int64_t i) {
    vx2::fixture::Item item;
    item.text = kHeaderLines + bodies[static_cast<size_t>(i)];
    return item;
  });
  const double scrolling = ViewerMbPerS(d, false, bytes);
  const double paused = ViewerMbPerS(d, true, bytes);
  const double interpreter = InterpreterMbPerS(bodies, bytes);
  std::fprintf(stderr, "viewer %.1f MB/s, interpreter %.1f MB/s\n", scrolling,
               interpreter);
  vx2::bench::Figure("viewer_vs_ansi", scrolling / interpreter);
  vx2::bench::Figure("viewer_scrolling_mb_per_s", scrolling);
  vx2::bench::Figure("viewer_paused_mb_per_s", paused);
  vx2::bench::Figure("viewer_peak_rss_mib", vx2::bench::PeakRssMib());
  return 0;
}
