// A program state for benchmarks: the real clock and files, a display and
// keyboard that do nothing, so that what is measured is the program's own
// work.
#ifndef VX2_BENCH_BENCH_PLATFORM_H_
#define VX2_BENCH_BENCH_PLATFORM_H_

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/posix_file_services.h"
#include "platform/system_clock.h"
#include "startup/app.h"

namespace vx2::bench {

class QuietDisplay : public Display {
 public:
  bool CanShowRows(int) override { return true; }
  void Present(const CellScreen&) override { ++presents; }
  void Shutdown() override {}
  void Bell() override {}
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

// A fresh directory under /tmp (or $VX2_BENCH_DIR), removed at the end.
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

// Reads a whole file sequentially in large blocks; returns the seconds.
double TimeSequentialRead(const std::string& path);
// Runs a shell command (a baseline such as cp); returns the seconds.
double TimeCommand(const std::string& command);
// Drops the file's pages from the page cache where the system allows it,
// so that baseline and measured runs start alike.
void Figure(const std::string& name, double value);
// Peak resident memory of the process so far, in MiB.
double PeakRssMib();

}  // namespace vx2::bench

#endif  // VX2_BENCH_BENCH_PLATFORM_H_
