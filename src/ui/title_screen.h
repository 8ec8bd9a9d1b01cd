// The title screen shown once during start-up, before the browser screen.
#ifndef VX2_UI_TITLE_SCREEN_H_
#define VX2_UI_TITLE_SCREEN_H_

#include <string_view>

namespace vx2 {

struct App;

// The product banner: the product name and its version.
inline constexpr std::string_view kProductBanner = "VEXA-II v1.11";

// 25 rows, the screen block "mainlogo" at row 8, the banner centred on row
// 16, then a pause of 2 seconds that a key ends.
void ShowLogo(App& app);

}  // namespace vx2

#endif  // VX2_UI_TITLE_SCREEN_H_
