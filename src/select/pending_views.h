// The views that the search form and the tag menu open but that the
// program does not offer yet. Each is the one place to connect the real
// view when it exists.
#ifndef VX2_SELECT_PENDING_VIEWS_H_
#define VX2_SELECT_PENDING_VIEWS_H_

#include <string>

namespace vx2 {

struct App;

// The extended help on a topic ("SF", "TAGS"). True when it painted over
// the screen, so that the caller repaints. Until the help viewer exists
// the key is refused with the low tone.
bool OpenTopicHelp(App& app, const std::string& topic);

}  // namespace vx2

#endif  // VX2_SELECT_PENDING_VIEWS_H_
