// The initialisation sequence: settings, host configuration, resource file,
// packets, text mode, title screen, first paint, settings upkeep, password.
#ifndef VX2_STARTUP_INIT_H_
#define VX2_STARTUP_INIT_H_

namespace vx2 {

struct App;

// Runs every step; returns only when the program may go on.
void Init(App& app);

// The steps after the packets were found: the sentinel, the pause, the text
// modes, the title screen, the first paint of the browser screen, the
// settings file's upkeep and the system password.
void InitScreen(App& app);

// The usable row counts (25, then 43 and 50 when they work and /NOHI is
// not given) and the working row count.
void FindVideoModes(App& app);

// Rewrites BRIQ.INI when it is missing or out of date (after asking about
// a backup).
void KeepSettingsFile(App& app);

// Asks for the system password when USE_SYS_PASS is on; a wrong one ends
// the program.
void CheckSystemPassword(App& app);

}  // namespace vx2

#endif  // VX2_STARTUP_INIT_H_
