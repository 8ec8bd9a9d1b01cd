#include "platform/terminal_restore.h"

#include <curses.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace vx2 {
namespace {

// The program has no mutable globals but these: a signal handler cannot be
// handed an object, yet it must reach the saved terminal modes and leave
// its flags somewhere. Everything here is plain data that the handlers may
// read or write safely.
struct TerminalState {
  int fd = -1;
  struct termios saved {};
  volatile sig_atomic_t modes_saved = 0;
  volatile sig_atomic_t full_screen = 0;
  char reset[256] = {};
  volatile sig_atomic_t reset_len = 0;
  volatile sig_atomic_t end_signals = 0;
  volatile sig_atomic_t resized = 0;
};
TerminalState g_term;

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE,
                                 SIGILL,  SIGQUIT, SIGPIPE};
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Only async-signal-safe calls: write(2) and tcsetattr(3).
void RestoreFromSignal() {
  if (g_term.full_screen && g_term.reset_len > 0) {
    ssize_t ignored = ::write(STDOUT_FILENO, g_term.reset, g_term.reset_len);
    (void)ignored;
  }
  if (g_term.modes_saved) ::tcsetattr(g_term.fd, TCSANOW, &g_term.saved);
}

void OnFatalSignal(int sig) {
  RestoreFromSignal();
  // Handlers are installed with SA_RESETHAND | SA_NODEFER: raising again
  // takes the default action (the core dump, the exit status) at once.
  ::raise(sig);
}

void OnEndSignal(int sig) {
  // The first one asks the program to end in order through its exit; a
  // second one means it is not getting there.
  const sig_atomic_t before = g_term.end_signals;
  g_term.end_signals = before + 1;
  if (before > 0) {
    RestoreFromSignal();
    ::_exit(128 + sig);
  }
}

void OnResize(int) { g_term.resized = 1; }

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  ::sigaction(sig, &sa, nullptr);
}

void RestoreAtExit() { RestoreTerminal(); }

}  // namespace

void InstallTerminalSignalHandlers() {
  for (int sig : kFatalSignals) {
    Install(sig, OnFatalSignal, SA_RESETHAND | SA_NODEFER);
  }
  // No SA_RESTART: a poll() waiting for a key returns at once.
  for (int sig : kEndSignals) Install(sig, OnEndSignal, 0);
  Install(SIGWINCH, OnResize, 0);
  std::atexit(RestoreAtExit);
}

void RememberTerminalModes(int fd) {
  if (g_term.modes_saved) return;
  if (::tcgetattr(fd, &g_term.saved) != 0) return;
  g_term.fd = fd;
  g_term.modes_saved = 1;
}

void NoteFullScreen(bool active, std::string_view reset) {
  if (active) {
    g_term.reset_len = 0;
    const size_t n = std::min(reset.size(), sizeof(g_term.reset));
    std::memcpy(g_term.reset, reset.data(), n);
    g_term.reset_len = static_cast<sig_atomic_t>(n);
  }
  g_term.full_screen = active ? 1 : 0;
}

void RestoreTerminal() {
  if (g_term.full_screen) {
    ::endwin();
    g_term.full_screen = 0;
  }
  if (g_term.modes_saved) ::tcsetattr(g_term.fd, TCSANOW, &g_term.saved);
}

bool EndRequested() { return g_term.end_signals > 0; }

bool TakeResize() {
  if (!g_term.resized) return false;
  g_term.resized = 0;
  return true;
}

}  // namespace vx2
