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
// Each throughput is the best of a few runs, taken in turns.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_platform.h"
#include "files/file_access.h"
#include "itemview/ansi_print.h"
#include "itemview/text_viewer.h"
#include "packet/scan.h"

namespace {

using vx2::bench::BenchApp;
constexpr int kMails = 128;
constexpr size_t kBodyBytes = 32000;  // a text holds at most 32767 bytes
constexpr int kRuns = 15;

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

// The viewer on the scanned packet, shown from item 1 to the last.
class ViewerRun {
 public:
  ViewerRun(const std::string& dir, bool pause)
      : app_(vx2::Platform{q_.screen, q_.display, keys_, q_.clock, q_.speaker,
                           q_.console, q_.files, q_.env}) {
    keys_.app = &app_;
    app_.set.clock = false;
    app_.set.sound = false;
    app_.set.pause = pause;
    app_.scr.console_mode = false;
    app_.scr.main_on_display = true;
    app_.host.temp_dir = dir;
    app_.host.sharing = true;
    app_.pkt.dir = dir;
    app_.pkt.file = "P1.NET";
    app_.pkt.host_node = 1;
    ok_ = vx2::Scan(app_, dir, "P1.NET") && app_.pkt.item_count == kMails;
    if (!ok_) std::fprintf(stderr, "the pre-scan did not accept the packet\n");
  }
  ~ViewerRun() {
    vx2::FClose(app_, app_.pkt.packet_fn);
    vx2::FClose(app_, app_.pkt.index_fn);
  }
  // Seconds for one showing of every text.
  double Once() {
    if (!ok_) return 1e9;
    int32_t item = 1;
    int16_t shown = 0;
    const double s =
        vx2::bench::TimeIt([&] { shown = vx2::ShowText(app_, item); });
    if (shown != -1 || item != kMails ||
        app_.out.current_line < app_.out.total_lines) {
      std::fprintf(stderr, "the viewer stopped at item %d, line %d of %d\n",
                   item, app_.out.current_line, app_.out.total_lines);
    }
    return s;
  }

 private:
  BenchApp q_;
  PageKeys keys_;
  vx2::App app_;
  bool ok_ = false;
};

// The interpreter alone on the bodies' lines, each with its line end.
class InterpreterRun {
 public:
  explicit InterpreterRun(const std::vector<std::string>& bodies) {
    for (const std::string& body : bodies) {
      for (size_t at = 0; at < body.size();) {
        const size_t end = body.find("\r\n", at);
        lines_.push_back(body.substr(at, end - at) + "\r\n");
        at = end + 2;
      }
    }
    q_.app.set.pause = false;
  }
  double Once() {
    q_.app.out = vx2::TextOutput{};
    return vx2::bench::TimeIt([&] {
      for (const std::string& l : lines_) vx2::ANSIprint(q_.app, l);
    });
  }

 private:
  BenchApp q_;
  std::vector<std::string> lines_;
};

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
  // A packet for each viewer: each holds its packet open, and locked.
  for (const char* sub : {"scrolling/", "paused/"}) {
    std::filesystem::create_directory(d + sub);
    vx2::bench::WritePacket(
        d + sub + "P1.NET", INT64_MAX, kMails, [&](int64_t i) {
          vx2::fixture::Item item;
          item.text = kHeaderLines + bodies[static_cast<size_t>(i)];
          return item;
        });
  }
  // Turn about, so that both see the machine alike; the best of each.
  ViewerRun scrolling_run(d + "scrolling/", false);
  ViewerRun paused_run(d + "paused/", true);
  InterpreterRun interpreter_run(bodies);
  double scrolling_t = 1e9, paused_t = 1e9, interpreter_t = 1e9;
  for (int r = 0; r < kRuns; ++r) {
    scrolling_t = std::min(scrolling_t, scrolling_run.Once());
    interpreter_t = std::min(interpreter_t, interpreter_run.Once());
    paused_t = std::min(paused_t, paused_run.Once());
  }
  const double mb = static_cast<double>(bytes) / 1e6;
  const double scrolling = mb / scrolling_t;
  const double paused = mb / paused_t;
  const double interpreter = mb / interpreter_t;
  std::fprintf(stderr, "viewer %.1f MB/s, interpreter %.1f MB/s\n", scrolling,
               interpreter);
  vx2::bench::Figure("viewer_vs_ansi", scrolling / interpreter);
  vx2::bench::Figure("viewer_scrolling_mb_per_s", scrolling);
  vx2::bench::Figure("viewer_paused_mb_per_s", paused);
  vx2::bench::Figure("viewer_peak_rss_mib", vx2::bench::PeakRssMib());
  return 0;
}
