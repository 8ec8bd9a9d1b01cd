// A whole program state on quiet stand-ins, for the fuzz target and the
// benchmarks: keys that always come (a pause never waits), a clock that
// moves on when read, a speaker and a display that only count.
#ifndef VX2_FUZZ_QUIET_PLATFORM_H_
#define VX2_FUZZ_QUIET_PLATFORM_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/posix_file_services.h"
#include "platform/process_environment.h"
#include "ui/app.h"

namespace vx2::quiet {

class EndlessKeys : public KeySource {
 public:
  std::string Poll(int) override {
    ++polls;
    return " ";
  }
  int64_t polls = 0;
};

class CountingDisplay : public Display {
 public:
  bool CanShowRows(int) override { return true; }
  void Present(const CellScreen&) override { ++presents; }
  void Shutdown() override {}
  void Bell() override {}
  int SizeChanges() const override { return 0; }
  int64_t presents = 0;
};

class SteppingClock : public Clock {
 public:
  int64_t NowMs() override { return ms_ += 10; }

 private:
  int64_t ms_ = 0;
};

class CountingSpeaker : public Speaker {
 public:
  void Tone(int, double) override { ++tones; }
  void Play(const std::vector<Note>& n) override { notes += n.size(); }
  int64_t tones = 0;
  uint64_t notes = 0;
};

class SilentConsole : public Console {
 public:
  void Write(std::string_view) override {}
};

struct QuietApp {
  explicit QuietApp(int rows = 25)
      : screen(rows),
        app(Platform{screen, display, keys, clock, speaker, console, files,
                     env}) {
    app.set.clock = false;
  }
  CellScreen screen;
  CountingDisplay display;
  EndlessKeys keys;
  SteppingClock clock;
  CountingSpeaker speaker;
  SilentConsole console;
  PosixFileServices files;
  ProcessEnvironment env;
  App app;
};

}  // namespace vx2::quiet

#endif  // VX2_FUZZ_QUIET_PLATFORM_H_
