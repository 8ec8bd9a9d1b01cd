// A program state for benchmarks: the real clock and files, a display and
// keyboard that do nothing, so that what is measured is the program's own
// work; and the helpers the benchmarks share.
#ifndef VX2_BENCH_BENCH_PLATFORM_H_
#define VX2_BENCH_BENCH_PLATFORM_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/packet_items.h"
#include "platform/posix_file_services.h"
#include "platform/system_clock.h"
#include "ui/app.h"

namespace vx2::bench {

class QuietDisplay : public Display {
 public:
  bool CanShowRows(int) override { return true; }
  void Present(const CellScreen&) override { ++presents; }
  void Shutdown() override {}
  void Bell() override {}
  int SizeChanges() const override { return 0; }
  long presents = 0;
};

class NoKeys : public KeySource {
 public:
  std::string Poll(int) override { return std::string(); }
};

class NoSound : public Speaker {
 public:
  void Tone(int, double) override {}
  void Play(const std::vector<Note>&) override {}
};

class NullConsole : public Console {
 public:
  void Write(std::string_view) override {}
};

class FixedEnvironment : public Environment {
 public:
  std::optional<std::string> Get(const std::string&) override {
    return std::nullopt;
  }
  std::string CurrentDir() override { return "."; }
};

// The browser screen is up, no clock, no sound, and SAFETY off: no one
// answers, so a question takes its default instead of waiting for ever.
struct BenchApp {
  BenchApp();
  CellScreen screen;
  QuietDisplay display;
  NoKeys keys;
  SystemClock clock;
  NoSound speaker;
  NullConsole console;
  PosixFileServices files;
  FixedEnvironment env;
  App app;
};

// A fresh directory under /tmp (or $VX2_BENCH_DIR), removed at the end
// unless $VX2_BENCH_KEEP is set (to look at what a benchmark ran on).
class BenchDir {
 public:
  BenchDir();
  ~BenchDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// The size of the big packets in MiB: $VX2_BENCH_MIB, else 256.
int64_t PacketMib();

// Seconds that a call takes.
double TimeIt(const std::function<void()>& run);
// The least of `runs` times that `once` returns: the run that the machine
// disturbed least.
double BestOf(int runs, const std::function<double()>& once);

// Reads a whole file sequentially in large blocks; returns the seconds.
double TimeSequentialRead(const std::string& path);
// Runs a command (argv[0] looked up on PATH, output to /dev/null); returns
// the seconds, or a negative value when it could not be run.
double TimeCommand(const std::vector<std::string>& argv);

// Writes items made by `make` (called with 0, 1, 2, ...) to `out` until
// at least `bytes` bytes or `max_items` items are written; returns the
// item count.
int64_t WriteItems(std::ostream& out, int64_t bytes, int64_t max_items,
                   const std::function<fixture::Item(int64_t)>& make);
// The same into a new file.
int64_t WritePacket(const std::string& path, int64_t bytes, int64_t max_items,
                    const std::function<fixture::Item(int64_t)>& make);

// Pre-scans dir + file as the program loads a packet (index in dir); false
// when the pre-scan fails, after saying so on standard error.
bool ScanPacket(BenchApp& b, const std::string& dir, const std::string& file);

// Closes the packet and the item index that a pre-scan left open, so that
// the next pre-scan opens them anew.
void CloseScanned(App& app);

// Runs a shell command (a baseline such as cp); returns the seconds.
double TimeCommand(const std::string& command);

// Prints "figure NAME VALUE".
void Figure(const std::string& name, double value);
// Peak resident memory of the process so far, in bytes.
double PeakRssBytes();
inline double PeakRssMib() { return PeakRssBytes() / (1024.0 * 1024.0); }

}  // namespace vx2::bench

#endif  // VX2_BENCH_BENCH_PLATFORM_H_
