// The help viewer: the main help's list of topics, a topic's list of
// commands, and the scrolling full-screen text of one help code. All texts
// come from the resource file.
#ifndef VX2_UI_HELP_VIEWER_H_
#define VX2_UI_HELP_VIEWER_H_

#include <cstdint>
#include <string>

namespace vx2 {

struct App;

// The main help, from the browser, until ESC.
void MainHelp(App& app);
// Topic `position` of the main help (its list of commands, or its text),
// under `title`, until ESC.
void TopicList(App& app, int position, const std::string& title = "");
// The text of a help code (any case) until ESC. True when it painted the
// whole screen (the caller repaints its own); false when there was nothing
// to show or only the framed not-found message (the screen is as it was).
bool ExtHelp(App& app, const std::string& code);

// The window height h of the help text: the window shows h + 1 lines.
int HelpTextSpan(int screen_lines);

}  // namespace vx2

#endif  // VX2_UI_HELP_VIEWER_H_
