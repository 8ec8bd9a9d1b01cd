// What the screens of the configuration editor share: painting the main
// screen again, the boxes of the sub-editors, the value prompts and the
// upper-cased keys.
#ifndef VX2_CONFIGVIEW_CONFIG_EDITOR_PARTS_H_
#define VX2_CONFIGVIEW_CONFIG_EDITOR_PARTS_H_

#include <string>

#include "ui/screen_area.h"

namespace vx2 {

struct App;

// The "config" screen at row 6 and its values.
void DrawConfig(App& app);
// The browser screen, the "config" screen and the values, after a view
// that took the whole screen (help) or a new text mode.
void RepaintConfig(App& app);

// A box of the resource file centred on the screen, with the cells under
// it kept to be put back.
struct ConfigBox {
  int top = 0;
  int left = 0;
  SavedArea under;
};
// Saves the screen under the block and draws it; top 0 when it is missing.
ConfigBox OpenBox(App& app, const std::string& block);
void CloseBox(App& app, ConfigBox& box);

// A key of a configuration screen: one character upper-cased, or an
// extended key as it is.
std::string ConfigKey(App& app);
bool IsHelpKey(const std::string& key);
bool IsEsc(const std::string& key);

// Asks for a number lo..hi on message line 1 ("Enter " + what + " [range "
// + lo + "-" + hi + "]") and reads it at row, col; a number outside the
// range gives the not-a-valid-setting error and is asked again. False (the
// value kept) for an empty answer; true when *value got a new value.
bool AskValue(App& app, const std::string& what, int lo, int hi, int row,
              int col, int width, int* value);
// A colour: "foreground color" 0..15 or "background color" 0..7.
bool AskColor(App& app, bool foreground, int row, int col, int* value);

// The sample drawn in the colours being edited.
std::string ColorSample();
// " ON" or "OFF".
std::string OnOff(bool on);

}  // namespace vx2

#endif  // VX2_CONFIGVIEW_CONFIG_EDITOR_PARTS_H_
