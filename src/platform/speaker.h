// The PC speaker's replacement: tones of a frequency and a duration in clock
// ticks (1/18.2 s), and the notes of ANSI music.
#ifndef VX2_PLATFORM_SPEAKER_H_
#define VX2_PLATFORM_SPEAKER_H_

#include <vector>

namespace vx2 {

// A tone of 32767 Hz is used as a pause (inaudible).
constexpr int kSilentHz = 32767;

struct Note {
  double hz = 0;  // 0 = a rest
  double ms = 0;
};

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void Tone(int hz, double ticks) = 0;
  // Notes of an ANSI music line, played in the background.
  virtual void Play(const std::vector<Note>& notes) = 0;
};

}  // namespace vx2

#endif  // VX2_PLATFORM_SPEAKER_H_
