// The keyboard of the real terminal: reads standard input itself (poll and
// read, never curses) in raw mode and decodes the bytes into DOS key text.
//
// - When standard input is a terminal it is put in raw mode at once, in
//   console mode too: no echo, no line editing, and no signals from the
//   keyboard, so that Ctrl+C arrives as a byte (the break key), Ctrl+S,
//   Ctrl+Q, Ctrl+V and Ctrl+Z as control characters. Output processing
//   stays on, so console lines still end where they should.
// - SIGTERM, SIGHUP and SIGINT make every following Poll report the break
//   key, so the program ends in order through its exit; a terminal that
//   hangs up does the same.
// - When standard input is not a terminal, its bytes are decoded just the
//   same (a script can type keys through a pipe); at its end Poll only
//   waits and returns "".
#ifndef VX2_PLATFORM_TERMINAL_KEYS_H_
#define VX2_PLATFORM_TERMINAL_KEYS_H_

#include <cstdint>
#include <string>

#include "platform/break_watch.h"
#include "platform/key_decoder.h"
#include "platform/key_source.h"

namespace vx2 {

// The escape delay in milliseconds for the value of ESCDELAY, as curses
// programs read it: digits (0 to 10000); unset or anything else gives 25.
int EscapeDelayMs(const char* escdelay);

class TerminalKeys : public KeySource, public BreakWatch {
 public:
  // Reads fd (standard input). The escape delay is 25 ms, or ESCDELAY
  // (milliseconds, as for curses programs) when that is set, for slow
  // remote links.
  explicit TerminalKeys(int fd = 0);
  ~TerminalKeys() override;
  TerminalKeys(const TerminalKeys&) = delete;
  TerminalKeys& operator=(const TerminalKeys&) = delete;

  std::string Poll(int wait_ms) override;
  bool WaitForBreak(int wait_ms) override;

  bool IsTerminal() const { return tty_; }

 private:
  // Waits up to timeout_ms for input and feeds what came to the decoder.
  // False when a signal cut the wait short.
  bool ReadSome(int timeout_ms);

  int fd_;
  bool tty_;
  bool open_ = true;  // false after the end of input
  bool break_held_ = false;
  KeyDecoder decoder_;
};

// Monotonic milliseconds, for the escape delay.
int64_t MonotonicMs();

}  // namespace vx2

#endif  // VX2_PLATFORM_TERMINAL_KEYS_H_
