// The pull-down menus of the network data views.
#ifndef VX2_NETDATA_VIEW_MENUS_H_
#define VX2_NETDATA_VIEW_MENUS_H_

#include <string>

namespace vx2 {

struct App;

// Runs the view's menus first..last (PDKey) and returns the key chosen, ""
// when the operator cancelled. When the resource file holds no menu block
// for the view, ESC comes back instead, so that ESC still leaves the view:
// a view is never left without a way out.
std::string ViewMenus(App& app, int first, int last);

}  // namespace vx2

#endif  // VX2_NETDATA_VIEW_MENUS_H_
