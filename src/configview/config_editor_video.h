// The video fields of the configuration editor: high resolution for the
// text viewer (F) and the browser (G), and the working row count (H). Each
// switches the screen at once when the new settings ask for another mode.
#ifndef VX2_CONFIGVIEW_CONFIG_EDITOR_VIDEO_H_
#define VX2_CONFIGVIEW_CONFIG_EDITOR_VIDEO_H_

namespace vx2 {

struct App;

// Each returns whether a setting changed; with /NOHI, or when only 25 rows
// work, its pop-up says why nothing can change.
bool ToggleMaxRes(App& app);     // SCR_MAX_REZ (off takes MAX_REZ_GUI along)
bool ToggleMaxResGui(App& app);  // MAX_REZ_GUI
bool NextVidDefault(App& app);   // VID_DEFAULT to the next usable row count

}  // namespace vx2

#endif  // VX2_CONFIGVIEW_CONFIG_EDITOR_VIDEO_H_
