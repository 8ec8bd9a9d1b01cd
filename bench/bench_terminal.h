// The real terminal for benchmarks: a pseudo-terminal that stands in for
// the process's standard input and output, a thread that counts the bytes
// the program sends to it, and a program state on the curses display.
#ifndef VX2_BENCH_BENCH_TERMINAL_H_
#define VX2_BENCH_BENCH_TERMINAL_H_

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench_platform.h"
#include "platform/break_watch.h"
#include "platform/curses_display.h"

namespace vx2::bench {

// Quiet on the terminal this long means the terminal has all that was sent.
constexpr auto kSettle = std::chrono::milliseconds(100);

// The master side of a pseudo-terminal whose slave is standard input and
// output; a thread counts the bytes that arrive.
class PtyCounter {
 public:
  bool Open() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
      return false;
    }
    const char* name = ::ptsname(master_);
    if (name == nullptr) return false;
    slave_ = ::open(name, O_RDWR | O_NOCTTY);
    if (slave_ < 0) return false;
    struct winsize ws {};
    ws.ws_row = 25;
    ws.ws_col = 80;
    if (::ioctl(slave_, TIOCSWINSZ, &ws) != 0) return false;
    std::fflush(stdout);
    saved_out_ = ::dup(STDOUT_FILENO);
    saved_in_ = ::dup(STDIN_FILENO);
    if (::dup2(slave_, STDIN_FILENO) < 0 || ::dup2(slave_, STDOUT_FILENO) < 0) {
      return false;
    }
    reader_ = std::thread([this] { Count(); });
    return true;
  }

  // Gives the process its own standard input and output back.
  void Restore() {
    std::fflush(stdout);
    if (saved_out_ >= 0) ::dup2(saved_out_, STDOUT_FILENO);
    if (saved_in_ >= 0) ::dup2(saved_in_, STDIN_FILENO);
    stop_ = true;
    if (reader_.joinable()) reader_.join();
  }

  // The bytes counted once the terminal has been quiet for kSettle.
  int64_t Settled() {
    int64_t seen = bytes_.load();
    auto quiet_since = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - quiet_since < kSettle) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      const int64_t now = bytes_.load();
      if (now != seen) {
        seen = now;
        quiet_since = std::chrono::steady_clock::now();
      }
    }
    return seen;
  }

 private:
  void Count() {
    std::vector<char> buf(1 << 16);
    while (!stop_) {
      struct pollfd p {
        master_, POLLIN, 0
      };
      if (::poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = ::read(master_, buf.data(), buf.size());
      if (n > 0) bytes_ += n;
      if (n <= 0 && (p.revents & POLLHUP)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
  }

  int master_ = -1;
  int slave_ = -1;
  int saved_out_ = -1;
  int saved_in_ = -1;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::atomic<int64_t> bytes_{0};
};

// Makes `pty` the terminal, an xterm of 80 x 25 (TERM set, LINES and
// COLUMNS unset so that the window size counts); false, after saying so,
// when there is no pseudo-terminal.
inline bool OpenBenchTerminal(PtyCounter& pty) {
  ::setenv("TERM", "xterm-256color", 1);
  ::unsetenv("LINES");
  ::unsetenv("COLUMNS");
  if (pty.Open()) return true;
  pty.Restore();
  std::fprintf(stderr, "no pseudo-terminal\n");
  return false;
}

// CPU time of the calling thread, in milliseconds.
inline double ThreadCpuMs() {
  struct timespec ts {};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 +
         static_cast<double>(ts.tv_nsec) / 1e6;
}

// Nothing to wait for: the window is large enough from the start.
class NoBreak : public BreakWatch {
 public:
  bool WaitForBreak(int) override { return false; }
};

// Silent until armed; then `key` `times` times and `last` once. Notes the
// terminal's byte count and the CPU when the first key is asked for (the
// screen before it is on the terminal) and when `last` is (every key's
// screen is). Keys come only to a waiting read, as typed ones do: the polls
// of the program's own loops find none.
class RepeatKeys : public KeySource {
 public:
  RepeatKeys(PtyCounter& pty, std::string key, int times, std::string last)
      : pty_(pty),
        key_(std::move(key)),
        times_(times),
        last_(std::move(last)) {}

  std::string Poll(int wait_ms) override {
    if (!armed || wait_ms <= 0) return std::string();
    const int k = given_++;
    if (k == 0) {
      start_bytes = pty_.Settled();
      start_cpu_ms = ThreadCpuMs();
    }
    if (k < times_) return key_;
    if (k == times_) {
      end_cpu_ms = ThreadCpuMs();
      end_bytes = pty_.Settled();
      return last_;
    }
    return std::string();
  }

  // Prints the totals and the two figures per key; false (after saying so)
  // when the keys never reached their end.
  bool Report(const char* what, const char* bytes_figure,
              const char* cpu_figure) const {
    if (end_bytes == 0) return false;
    std::fprintf(stderr,
                 "first screen %lld bytes; %d %s: %lld bytes, %.1f ms of CPU\n",
                 static_cast<long long>(start_bytes), times_, what,
                 static_cast<long long>(end_bytes - start_bytes),
                 end_cpu_ms - start_cpu_ms);
    Figure(bytes_figure, static_cast<double>(end_bytes - start_bytes) / times_);
    Figure(cpu_figure, (end_cpu_ms - start_cpu_ms) / times_);
    return true;
  }

  bool armed = false;
  int64_t start_bytes = 0, end_bytes = 0;
  double start_cpu_ms = 0, end_cpu_ms = 0;

 private:
  PtyCounter& pty_;
  std::string key_;
  int times_;
  std::string last_;
  int given_ = 0;
};

// A program state on the curses display of the pseudo-terminal, reading
// its keys from `keys`; no clock, no sound, the browser screen not up yet.
struct TerminalApp {
  explicit TerminalApp(KeySource& keys)
      : display(no_break),
        app(Platform{screen, display, keys, clock, speaker, console, files,
                     env}) {
    app.set.clock = false;
    app.set.sound = false;
    app.scr.console_mode = false;
    app.scr.main_on_display = false;
  }
  CellScreen screen;
  NoBreak no_break;
  CursesDisplay display;
  SystemClock clock;
  NoSound speaker;
  NullConsole console;
  PosixFileServices files;
  FixedEnvironment env;
  App app;
};

}  // namespace vx2::bench

#endif  // VX2_BENCH_BENCH_TERMINAL_H_
