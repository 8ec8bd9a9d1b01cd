#include "platform/terminal_speaker.h"

namespace vx2 {

void TerminalSpeaker::Tone(int hz, double ticks) {
  if (hz <= 0 || hz == kSilentHz || ticks <= 0) return;
  Ring();
}

void TerminalSpeaker::Play(const std::vector<Note>& notes) {
  for (const Note& n : notes) {
    if (n.hz > 0 && n.ms > 0) {
      Ring();
      return;
    }
  }
}

void TerminalSpeaker::Ring() {
  const int64_t now = clock_.NowMs();
  // A clock set back (midnight in a test, a corrected system time) must
  // not silence the bell for good.
  if (rang_ && now >= last_ms_ && now - last_ms_ < kMinGapMs) return;
  rang_ = true;
  last_ms_ = now;
  display_.Bell();
}

}  // namespace vx2
