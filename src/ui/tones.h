// The two signal tones and the timed wait that most messages end with.
#ifndef VX2_UI_TONES_H_
#define VX2_UI_TONES_H_

namespace vx2 {

struct App;

// A tone through the speaker; silent with SOUND off.
void Tone(App& app, int hz, double ticks);
// Rising five-step signal.
void Bleep(App& app);
// Short low tone (refused keys, warnings); the error tone.
void LoTone(App& app);
// Waits `seconds` (0 = until a key). With key_ends a key ends the wait
// early; otherwise keys are read and thrown away. The clock is refreshed
// meanwhile (drawn when clock_flag is set).
void Delay(App& app, double seconds, bool key_ends, bool clock_flag = true);

}  // namespace vx2

#endif  // VX2_UI_TONES_H_
