// The speaker of a terminal: a tone rings the terminal bell. A signal of
// several tones (the rising five-step one) rings once: a bell at most per
// tone request and not more often than four times a second. Pauses
// (32767 Hz) and tones of no duration ring nothing; a tune of ANSI music
// rings once at most.
#ifndef VX2_PLATFORM_TERMINAL_SPEAKER_H_
#define VX2_PLATFORM_TERMINAL_SPEAKER_H_

#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/speaker.h"

namespace vx2 {

class TerminalSpeaker : public Speaker {
 public:
  static constexpr int64_t kMinGapMs = 250;

  TerminalSpeaker(Display& display, Clock& clock)
      : display_(display), clock_(clock) {}
  void Tone(int hz, double ticks) override;
  void Play(const std::vector<Note>& notes) override;

 private:
  void Ring();

  Display& display_;
  Clock& clock_;
  bool rang_ = false;
  int64_t last_ms_ = 0;
};

}  // namespace vx2

#endif  // VX2_PLATFORM_TERMINAL_SPEAKER_H_
