// The questions and error lines of the message lines that the views share:
// a yes/no question that SAFETY off answers with its default unseen, and an
// error with its pause.
#ifndef VX2_ITEMS_QUESTIONS_H_
#define VX2_ITEMS_QUESTIONS_H_

#include <string>

namespace vx2 {

struct App;

// A yes/no question on message line 1 after clearing line 2; with SAFETY
// off the default, without a word on the screen.
bool Ask(App& app, const std::string& question, bool def);
// The same with line 2 left as the caller wrote it.
bool AskKeepingLine2(App& app, const std::string& question, bool def);
// An error on line 1 ("Error: " after the bell, which sounds the low
// tone), line 2 and a pause of up to 15 seconds that a key ends.
void ErrorPause(App& app, const std::string& text,
                const std::string& line2 = "Press any key...");

}  // namespace vx2

#endif  // VX2_ITEMS_QUESTIONS_H_
