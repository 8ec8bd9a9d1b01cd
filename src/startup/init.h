// The initialisation sequence: settings, host configuration, resource file,
// packets, text mode, title screen, first paint, settings upkeep, password.
#ifndef VX2_STARTUP_INIT_H_
#define VX2_STARTUP_INIT_H_

namespace vx2 {

struct App;

void Init(App& app);

}  // namespace vx2

#endif  // VX2_STARTUP_INIT_H_
