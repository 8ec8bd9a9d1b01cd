/*
 * Gates speaker tones on the sound setting and runs a wait that polls the keyboard until a key or
 * deadline.
 */
#include "ui/tones.h"

#include "platform/speaker.h"
#include "ui/app.h"
#include "ui/keyboard.h"
#include "ui/status_display.h"

namespace vx2 {

void Tone(App& app, int hz, double ticks) {
  if (!app.set.sound || ticks <= 0) return;
  app.sys.speaker.Tone(hz, ticks);
}

void Bleep(App& app) {
  for (int hz = 1000; hz <= 2000; hz += 250) {
    Tone(app, hz, 1);
    Tone(app, kSilentHz, 1);
  }
}

void LoTone(App& app) { Tone(app, 125, 1); }

void Delay(App& app, double seconds, bool key_ends, bool clock_flag) {
  const double start = SecondsSinceMidnight(app);
  const double end = start + seconds;
  for (;;) {
    if (app.set.clock) ShowClock(app, clock_flag);
    const std::string key = PollKey(app, 20);
    if (!key.empty() && (key_ends || seconds == 0)) return;
    double now = SecondsSinceMidnight(app);
    // Starting at 86390 for 20 seconds, end is 86410; a reading of 10 becomes 86410 and finishes.
    if (now < start) now += 86400;  // midnight has passed
    // With zero seconds, end equals start, so only a key may finish.
    if (now >= end && seconds != 0) return;
  }
}

}  // namespace vx2
