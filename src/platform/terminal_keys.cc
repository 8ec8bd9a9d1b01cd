/*
 * Turns raw terminal or pipe input into key text, one key per Poll. Poll loops over ReadSome,
 * which waits and feeds bytes to the decoder, and also wakes for the decoder's own deadline.
 * WaitForBreak is built on Poll and hands a break it consumed back through break_held_. The
 * constructor must save the terminal modes before changing them, since the destructor restores
 * that copy.
 */
#include "platform/terminal_keys.h"

#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/terminal_restore.h"
#include "platform/terminfo_keys.h"

namespace vx2 {
namespace {

void EnterRawMode(int fd) {
  struct termios t;
  if (::tcgetattr(fd, &t) != 0) return;
  t.c_lflag &= ~(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  t.c_iflag &= ~(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  // Reads never wait: poll() does the waiting.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSANOW, &t);
}

}  // namespace

int EscapeDelayMs(const char* escdelay) {
  constexpr int kMaxMs = 10000;
  if (escdelay == nullptr || *escdelay == '\0') {
    return KeyDecoder::kDefaultEscapeMs;
  }
  int ms = 0;
  for (const char* p = escdelay; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return KeyDecoder::kDefaultEscapeMs;
    ms = ms * 10 + (*p - '0');
    // Checked at each digit, so ms cannot overflow on a long string: it never passes 100009 before
    // the return.
    if (ms > kMaxMs) return KeyDecoder::kDefaultEscapeMs;
  }
  return ms;
}

int64_t MonotonicMs() {
  struct timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

TerminalKeys::TerminalKeys(int fd)
    : fd_(fd),
      tty_(::isatty(fd) == 1),
      decoder_(EscapeDelayMs(std::getenv("ESCDELAY"))) {
  if (!tty_) return;
  RememberTerminalModes(fd_);
  EnterRawMode(fd_);
  for (KeySequence& k : TerminfoKeySequences(fd_)) {
    decoder_.AddSequence(k.bytes, std::move(k.key));
  }
}

TerminalKeys::~TerminalKeys() {
  if (tty_) RestoreTerminal();
}

std::string TerminalKeys::Poll(int wait_ms) {
  if (EndRequested()) return BreakKey();
  if (break_held_) {
    break_held_ = false;
    return BreakKey();
  }
  const int64_t deadline = MonotonicMs() + std::max(wait_ms, 0);
  for (;;) {
    int64_t now = MonotonicMs();
    decoder_.Flush(now);
    if (decoder_.HasKey()) return decoder_.Next();
    // Tested after HasKey, so keys decoded before the hang-up are delivered first.
    if (!open_ && tty_) return BreakKey();  // the terminal hung up
    int64_t until = deadline;
    // The wait ends at the earlier of the two limits: with 1000 ms asked for and a decoder
    // deadline 25 ms away, poll gets 25 and the loop then flushes.
    if (decoder_.Deadline() >= 0) until = std::min(until, decoder_.Deadline());
    const int timeout = static_cast<int>(std::max<int64_t>(until - now, 0));
    if (!ReadSome(timeout)) {
      // A signal: an end asked for, or a resize the caller should draw.
      return EndRequested() ? BreakKey() : std::string();
    }
    now = MonotonicMs();
    if (now >= deadline) {
      decoder_.Flush(now);
      return decoder_.Next();
    }
  }
}

bool TerminalKeys::WaitForBreak(int wait_ms) {
  const int64_t deadline = MonotonicMs() + std::max(wait_ms, 0);
  for (;;) {
    const int64_t left = deadline - MonotonicMs();
    const std::string key = Poll(static_cast<int>(std::max<int64_t>(left, 0)));
    if (key == BreakKey()) {
      // Poll has used up this break, so it is kept for the next Poll; after an end signal Poll
      // reports the break by itself.
      break_held_ = !EndRequested();
      return true;
    }
    // Other keys read while waiting are dropped.
    if (key.empty() || left <= 0) return false;
  }
}

bool TerminalKeys::ReadSome(int timeout_ms) {
  if (!open_) {
    // Nothing more will come; wait as asked so a polling loop does not spin.
    if (::poll(nullptr, 0, timeout_ms) < 0 && errno == EINTR) return false;
    return true;
  }
  struct pollfd p = {fd_, POLLIN, 0};
  const int rc = ::poll(&p, 1, timeout_ms);
  if (rc < 0) return errno != EINTR;
  if (rc == 0) return true;
  // Input is read before a hang-up is looked at, so bytes that came just ahead of it are still
  // decoded.
  if (p.revents & POLLIN) {
    char buf[512];
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n > 0) {
      decoder_.Feed(std::string_view(buf, static_cast<size_t>(n)),
                    MonotonicMs());
      return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return errno != EINTR;
    // A pipe at its end; a terminal that hung up reads 0 or fails (EIO).
    if (n < 0 || !tty_ || (p.revents & POLLHUP)) open_ = false;
    return true;
  }
  if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) open_ = false;
  return true;
}

}  // namespace vx2
