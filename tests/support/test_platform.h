// Test stand-ins for the platform: scripted keys, a settable clock that
// moves forward when read, a recording speaker, a captured console, a
// display that only counts, and a fixed environment.
#ifndef VX2_TESTS_SUPPORT_TEST_PLATFORM_H_
#define VX2_TESTS_SUPPORT_TEST_PLATFORM_H_

#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace vx2::test {

// Thrown when the program waits for a key that the script does not have:
// the test fails instead of hanging.
struct KeysExhausted : std::runtime_error {
  KeysExhausted() : std::runtime_error("the key script ran out") {}
};

class ScriptedKeys : public KeySource {
 public:
  std::string Poll(int wait_ms) override;
  // Ordinary characters, each one key.
  void Type(const std::string& text);
  void Key(const std::string& key) { keys_.push_back({key, 0}); }
  void Ext(int scan) { keys_.push_back({ExtKey(scan), 0}); }
  // After `polls` empty polls the next key arrives (a key typed "later").
  void KeyAfter(int polls, const std::string& key);
  size_t Pending() const { return keys_.size(); }
  // Empty polls tolerated before KeysExhausted.
  int patience = 200000;
  // Called with each key just before it is handed out: a test looks at
  // the screen the key was typed on.
  std::function<void(const std::string& key)> before_key;

 private:
  struct Scripted {
    std::string key;
    int delay;  // empty polls before the key arrives
  };
  std::deque<Scripted> keys_;
  int empty_polls_ = 0;
};

class TestClock : public Clock {
 public:
  int64_t NowMs() override {
    const int64_t now = ms_;
    ms_ += step_ms;
    return now;
  }
  void Set(int year, int month, int day, int hour, int minute, int second) {
    ms_ = LocalMs(year, month, day, hour, minute, second);
  }
  void SetMs(int64_t ms) { ms_ = ms; }
  int64_t Peek() const { return ms_; }
  int64_t step_ms = 10;  // how far each read moves the clock

 private:
  int64_t ms_ = LocalMs(2026, 12, 31, 12, 0, 0);
};

class RecordingSpeaker : public Speaker {
 public:
  struct ToneCall {
    int hz;
    double ticks;
  };
  void Tone(int hz, double ticks) override { tones.push_back({hz, ticks}); }
  void Play(const std::vector<Note>& notes) override { music.push_back(notes); }
  std::vector<ToneCall> tones;
  std::vector<std::vector<Note>> music;
};

class CapturedConsole : public Console {
 public:
  void Write(std::string_view text) override { out.append(text); }
  // The written text split at "\n".
  std::vector<std::string> Lines() const;
  std::string out;
};

class TestDisplay : public Display {
 public:
  void CheckTerminal() override {
    ++terminal_checks;
    if (on_check_terminal) on_check_terminal();
  }
  bool CanShowRows(int rows) override { return rows <= max_rows; }
  void Present(const CellScreen& screen) override {
    ++presents;
    if (on_present) on_present(screen);
  }
  void Shutdown() override { ++shutdowns; }
  void Bell() override { ++bells; }
  int SizeChanges() const override { return size_changes; }
  // A window made larger or smaller: the rows it fits and one more change.
  void Resize(int rows) {
    max_rows = rows;
    ++size_changes;
  }
  int max_rows = 50;
  int size_changes = 0;
  int presents = 0;
  // Called with the screen at every push: what the terminal was shown.
  std::function<void(const CellScreen&)> on_present;
  int shutdowns = 0;
  int bells = 0;
  int terminal_checks = 0;
  // Stands for a terminal the program cannot use (it ends the program).
  std::function<void()> on_check_terminal;
};

class TestEnvironment : public Environment {
 public:
  std::optional<std::string> Get(const std::string& name) override {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  }
  std::string CurrentDir() override { return cwd; }
  std::map<std::string, std::string> vars;
  std::string cwd = ".";
};

}  // namespace vx2::test

#endif  // VX2_TESTS_SUPPORT_TEST_PLATFORM_H_
