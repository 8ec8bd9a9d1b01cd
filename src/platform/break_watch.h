// What a wait outside the program's key loop needs from the keyboard: the
// full screen, waiting for a window large enough, still lets Ctrl+C end
// the program.
#ifndef VX2_PLATFORM_BREAK_WATCH_H_
#define VX2_PLATFORM_BREAK_WATCH_H_

namespace vx2 {

class BreakWatch {
 public:
  virtual ~BreakWatch() = default;
  // Reads keys for up to wait_ms (less when a signal arrives). Other keys
  // are thrown away; the break key is kept for the key source's next Poll.
  // True when the break key came (or an end was asked for by a signal).
  virtual bool WaitForBreak(int wait_ms) = 0;
};

}  // namespace vx2

#endif  // VX2_PLATFORM_BREAK_WATCH_H_
