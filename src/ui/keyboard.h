// Reading keys: the one-key reader GetKey in its modes, and the poll under
// it that also keeps the terminal up to date.
#ifndef VX2_UI_KEYBOARD_H_
#define VX2_UI_KEYBOARD_H_

#include <string>

namespace vx2 {

struct App;

// GetKey modes: wait for a key (the clock field is not drawn, for views
// that cover the top row), wait with the clock drawn, or poll (the clock
// drawn too).
constexpr int kKeyWait = 0;
constexpr int kKeyWaitForceClock = -1;
constexpr int kKeyPoll = -2;

// One key as DOS key text ("" only when polling and none is waiting).
// Every key passes the break check.
std::string GetKey(App& app, int mode = kKeyWait);
// GetKey in a waiting mode that returns "" instead of waiting while the
// screen's row count is not `rows` (a window made too small for the text
// mode the caller drew on).
std::string GetKeyUnlessResized(App& app, int mode, int rows);
// The usable row counts: 25, and 43 and 50 when the display fits them and
// /NOHI is not given. Measured at start and after every resize.
void MeasureUsableRows(App& app);
// Pushes the screen to the terminal (not in console mode), and reads one
// key if one arrives within wait_ms. Break keys are handled here.
std::string PollKey(App& app, int wait_ms);
// Pushes the screen to the terminal now, or when the last push is a few
// milliseconds old.
void Refresh(App& app, bool force);
// Whether a walk over many items should draw its progress now: true at most
// once per terminal refresh, so that a walk over millions of items costs a
// few hundred draws, not one per item. The walk draws its final state
// itself when it ends.
bool ProgressDue(App& app);
// The same at `now_ms`, a time just read from the clock.
bool ProgressDue(App& app, int64_t now_ms);
// Seconds since midnight, with fractions, from the clock.
double SecondsSinceMidnight(App& app);

// Whether a key is the extended key of a scan code (character 0 + scan).
inline bool IsExt(const std::string& key, int scan) {
  return key.size() == 2 && key[0] == '\0' &&
         static_cast<unsigned char>(key[1]) == scan;
}

}  // namespace vx2

#endif  // VX2_UI_KEYBOARD_H_
