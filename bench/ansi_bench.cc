// Throughput of the text interpreter into the cell screen, in MB of input
// per second, each at its best of a few rounds, and against libvterm's
// screen (80 x 25) on the same bytes in the same run:
//
//   figure ansi_plain_mbps        plain lines
//   figure ansi_colour_mbps       a pipe, heart or ANSI colour code every
//                                 four characters
//   figure ansi_plain_vs_libvterm plain lines (>= 10)
//   figure ansi_pipe_vs_libvterm  plain lines with pipe codes
//   figure ansi_sgr_vs_libvterm   an ESC[...m every four characters (>= 8)
//   figure ansi_art_vs_libvterm   ANSI art: absolute and relative moves,
//                                 save and restore, erase line, colours,
//                                 CP437 blocks, a clear screen every 200
//                                 lines (>= 3)
//
// Without libvterm (Debian libvterm-dev) only the rates are printed.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_platform.h"
#include "itemview/ansi_print.h"

#ifdef VX2_HAVE_VTERM
#include <vterm.h>
#endif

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

// Lines of `per_line` codes (taken by turns), each followed by `run`
// letters from `first` on.
std::vector<std::string> CodedLines(size_t bytes,
                                    const std::vector<std::string>& codes,
                                    int per_line, int run, char first) {
  std::vector<std::string> lines;
  size_t total = 0;
  const int count = static_cast<int>(codes.size());
  for (int n = 0; total < bytes; ++n) {
    std::string line;
    for (int i = 0; i < per_line; ++i) {
      line += codes[static_cast<size_t>((n + i) % count)];
      for (int k = 0; k < run; ++k)
        line.push_back(static_cast<char>(first + (n + i + k) % 26));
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
  return CodedLines(bytes,
                    {"|14",
                     "\x03"
                     "3",
                     "\x1b[1;31m", "|B1",
                     "\x03"
                     "7",
                     "\x1b[0;44;37m", "|07", "\x1b[32m"},
                    14, 4, 'a');
}

// Plain lines with a pipe code every ten characters.
std::vector<std::string> PipeLines(size_t bytes) {
  return CodedLines(bytes, {"|14", "|07", "|B1", "|11", "|15", "|B0"}, 6, 10,
                    'A');
}

// A colour sequence every four characters.
std::vector<std::string> SgrLines(size_t bytes) {
  return CodedLines(bytes,
                    {"\x1b[1;31m", "\x1b[0;44;37m", "\x1b[32m", "\x1b[1;33;40m",
                     "\x1b[0m", "\x1b[5;36m"},
                    9, 4, 'a');
}

// ANSI art as drawing programs write it: the cursor placed absolutely and
// moved relatively, the position saved and restored, the rest of a row
// erased, colours, runs of CP437 blocks and shades, and a clear screen
// every 200 lines.
std::vector<std::string> ArtLines(size_t bytes) {
  static const char kBlocks[] = "\xdb\xdb\xb2\xb1\xb0\xdc\xdf\xdd\xde";
  std::vector<std::string> lines;
  size_t total = 0;
  char buf[64];
  for (int n = 0; total < bytes; ++n) {
    std::string line;
    if (n % 200 == 0) line += "\x1b[2J";
    std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", 1 + n % 24, 1 + n % 7);
    line += buf;
    for (int i = 0; i < 6; ++i) {
      std::snprintf(buf, sizeof buf, "\x1b[%d;%d;%dm", i % 2, 30 + (n + i) % 8,
                    40 + (n * 3 + i) % 8);
      line += buf;
      for (int k = 0; k < 7; ++k) line.push_back(kBlocks[(n + i + k) % 9]);
      switch (i) {
        case 1:
          line += "\x1b[s\x1b[2A";
          break;
        case 2:
          line += "\x1b[u\x1b[3C";
          break;
        case 3:
          line += "\x1b[B\x1b[4D";
          break;
        case 4:
          line += "\x1b[A";
          break;
      }
    }
    line += "\x1b[K\r\n";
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

#ifdef VX2_HAVE_VTERM
// libvterm's screen on the same bytes: 8-bit characters (CP437 is no
// UTF-8), the stream fed in large pieces as a terminal reads it.
double VtermMegabytesPerSecond(const std::vector<std::string>& lines,
                               int rounds) {
  std::string stream;
  for (const std::string& l : lines) stream += l;
  const double s = vx2::bench::BestOf(rounds, [&] {
    VTerm* vt = vterm_new(25, 80);
    vterm_set_utf8(vt, 0);
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
    const double t = vx2::bench::TimeIt([&] {
      constexpr size_t kPiece = 64 << 10;
      for (size_t at = 0; at < stream.size(); at += kPiece) {
        vterm_input_write(vt, stream.data() + at,
                          std::min(kPiece, stream.size() - at));
      }
    });
    vterm_free(vt);
    return t;
  });
  return static_cast<double>(stream.size()) / 1e6 / s;
}
#endif

// The interpreter's rate on a stream, and with libvterm its ratio.
void Against(const char* name, const std::vector<std::string>& lines) {
  const double ours = MegabytesPerSecond(lines, 5);
#ifdef VX2_HAVE_VTERM
  const double peer = VtermMegabytesPerSecond(lines, 5);
  std::fprintf(stderr, "%s: %.0f MB/s, libvterm %.0f MB/s\n", name, ours, peer);
  vx2::bench::Figure(std::string("ansi_") + name + "_vs_libvterm", ours / peer);
#else
  std::fprintf(stderr, "%s: %.0f MB/s (no libvterm to compare with)\n", name,
               ours);
#endif
}

}  // namespace

int main() {
  constexpr size_t kBytes = 32u << 20;
  vx2::bench::Figure("ansi_plain_mbps",
                     MegabytesPerSecond(PlainLines(kBytes), 5));
  vx2::bench::Figure("ansi_colour_mbps",
                     MegabytesPerSecond(ColourLines(kBytes), 5));
  Against("plain", PlainLines(kBytes));
  Against("pipe", PipeLines(kBytes));
  Against("sgr", SgrLines(kBytes));
  Against("art", ArtLines(kBytes));
  return 0;
}
