// The item text viewer paging through an e-mail of 1 MB: the whole text
// from the first page to the last, with PAUSE on (a key at every page) and
// off (scrolling through), in MB of text per second. Prints "figure NAME
// VALUE" lines.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_platform.h"
#include "fixtures/fixtures.h"
#include "items/file_access.h"
#include "items/text_viewer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kTextBytes = 1 << 20;

// Enter at every full page, the space bar once the text has been shown.
class PageKeys : public vx2::KeySource {
 public:
  vx2::App* app = nullptr;
  std::string Poll(int) override {
    const vx2::TextOutput& out = app->out;
    return out.total_lines > 1 && out.current_line >= out.total_lines ? " "
                                                                      : "\r";
  }
};

void WriteFile(const std::string& path, const vx2::fixture::Bytes& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()),
          static_cast<std::streamsize>(bytes.size()));
}

std::string MailText() {
  std::string text("Big\0Writer@1\r\nToday\r\n", 21);
  for (int n = 0; text.size() < kTextBytes; ++n) {
    std::string line = "|1" + std::to_string(n % 6) + "Line " +
                       std::to_string(n) + " \x1b[1;33m";
    while (line.size() < 76) line.push_back(static_cast<char>('a' + n % 26));
    text += line + "\r\n";
  }
  return text;
}

double MegabytesPerSecond(const std::string& dir, bool pause, int rounds) {
  vx2::bench::BenchApp q;
  PageKeys keys;
  vx2::App app(vx2::Platform{q.screen, q.display, keys, q.clock, q.speaker,
                             q.console, q.files, q.env});
  keys.app = &app;
  app.set.clock = false;
  app.set.sound = false;
  app.set.pause = pause;
  app.scr.console_mode = false;
  app.scr.main_on_display = true;
  vx2::OpenPacket& pkt = app.pkt;
  pkt.dir = dir + "/";
  pkt.file = "P1.NET";
  pkt.item_count = 1;
  pkt.packet_fn = vx2::FOpen(app, "B", pkt.dir + pkt.file, 0, true);
  pkt.index_fn = vx2::FOpen(app, "R", pkt.dir + "P1.VX2", 19, true);
  if (pkt.packet_fn == 0 || pkt.index_fn == 0) return 0;
  double best = 0;
  for (int r = 0; r < rounds; ++r) {
    int32_t item = 1;
    const auto start = Clock::now();
    vx2::ShowText(app, item);
    const double s = vx2::bench::Seconds(Clock::now() - start);
    const double mbps = static_cast<double>(kTextBytes) / 1e6 / s;
    if (mbps > best) best = mbps;
  }
  return best;
}

}  // namespace

int main() {
  vx2::bench::BenchDir dir;
  vx2::fixture::Item mail;
  mail.text = MailText();
  vx2::fixture::Packet packet;
  packet.Add(mail);
  vx2::fixture::IndexEntry entry;
  entry.position = 1;
  entry.text_length = mail.TextLength();
  entry.main_type = 2;
  entry.from_node = 1;
  entry.destination = 2;
  WriteFile(dir.path() + "/P1.NET", packet.bytes());
  WriteFile(dir.path() + "/P1.VX2", vx2::fixture::IndexFile({entry}));
  vx2::bench::Figure("viewer_1mb_paused_mb_per_s",
                     MegabytesPerSecond(dir.path(), true, 3));
  vx2::bench::Figure("viewer_1mb_scrolling_mb_per_s",
                     MegabytesPerSecond(dir.path(), false, 3));
  vx2::bench::Figure("viewer_peak_rss_mib", vx2::bench::PeakRssMib());
  return 0;
}
