// The configuration editor: the settings of the [VEXA2] section changed on
// screen, with effect at once, and written to BRIQ.INI when the operator
// leaves and agrees. The main screen has one letter key per field; four
// sub-editors handle the cursor bar colours, the clock, the pull-down menu
// colours and the BBS colour table.
#ifndef VX2_CONFIGVIEW_CONFIG_EDITOR_H_
#define VX2_CONFIGVIEW_CONFIG_EDITOR_H_

namespace vx2 {

struct App;

// The main editor, from the browser, until ESC.
void config(App& app);
// The values of the main screen and its two message lines.
void ShowConfig(App& app);

// The sub-editors; each returns whether it changed a setting.
bool SetCBar(App& app);
bool SetCCal(App& app);
bool SetPullDown(App& app);
bool SetBRIQ(App& app);

}  // namespace vx2

#endif  // VX2_CONFIGVIEW_CONFIG_EDITOR_H_
