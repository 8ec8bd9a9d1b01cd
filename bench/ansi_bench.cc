// Throughput of the text interpreter into the cell screen, plain text and
// text with a colour code every four characters, in MB of input per
// second, each at its best of a few rounds. Prints "figure NAME VALUE"
// lines.
#include <string>
#include <vector>

#include "bench_platform.h"
#include "itemview/ansi_print.h"

namespace {

// Lines of 78 characters and CR LF, as an item's body has them; the
// screen scrolls at every line once it is full.
std::vector<std::string> PlainLines(size_t bytes) {
  std::vector<std::string> lines;
  std::string line;
  size_t total = 0;
  for (int n = 0; total < bytes; ++n) {
    line.clear();
    for (int i = 0; i < 78; ++i) {
      line.push_back(static_cast<char>(' ' + (n * 7 + i) % 90));
    }
    line += "\r\n";
    total += line.size();
    lines.push_back(line);
  }
  return lines;
}

// Four characters, then a colour code: pipe codes, heart codes and ANSI
// colour sequences by turns.
std::vector<std::string> ColourLines(size_t bytes) {
  static const char* kCodes[] = {"|14",
                                 "\x03"
                                 "3",
                                 "\x1b[1;31m",
                                 "|B1",
                                 "\x03"
                                 "7",
                                 "\x1b[0;44;37m",
                                 "|07",
                                 "\x1b[32m"};
  std::vector<std::string> lines;
  std::string line;
  size_t total = 0;
  for (int n = 0; total < bytes; ++n) {
    line.clear();
    for (int i = 0; i < 14; ++i) {
      line += kCodes[(n + i) % 8];
      for (int k = 0; k < 4; ++k)
        line.push_back(static_cast<char>('a' + (n + i + k) % 26));
    }
    line += "\r\n";
    total += line.size();
    lines.push_back(line);
  }
  return lines;
}

double MegabytesPerSecond(const std::vector<std::string>& lines, int rounds) {
  size_t bytes = 0;
  for (const std::string& l : lines) bytes += l.size();
  vx2::bench::BenchApp q;
  q.app.set.pause = false;
  q.app.set.sound = false;
  const double s = vx2::bench::BestOf(rounds, [&] {
    q.app.out = vx2::TextOutput{};
    return vx2::bench::TimeIt([&] {
      for (const std::string& l : lines) vx2::ANSIprint(q.app, l);
    });
  });
  return static_cast<double>(bytes) / 1e6 / s;
}

}  // namespace

int main() {
  constexpr size_t kBytes = 32u << 20;
  vx2::bench::Figure("ansi_plain_mbps",
                     MegabytesPerSecond(PlainLines(kBytes), 5));
  vx2::bench::Figure("ansi_colour_mbps",
                     MegabytesPerSecond(ColourLines(kBytes), 5));
  return 0;
}
