// The questions and error lines of the message lines that the views share:
// a yes/no question that SAFETY off answers with its default unseen, an
// error with its pause, and the prompts for a range of items.
#ifndef VX2_UI_QUESTIONS_H_
#define VX2_UI_QUESTIONS_H_

#include <cstdint>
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

// A range of items from the range prompts; unset while an end is 0.
struct ItemRange {
  int32_t from = 0;
  int32_t to = 0;
  bool Set() const { return from > 0 && to > 0; }
};

// What an empty "from", or one outside 1..N, does to the "to" prompt.
enum class RangeEnds {
  kAskBoth,          // it is asked all the same (the browser's mass marks)
  kStopAtUnsetFrom,  // it is not asked (the item selection list)
};

// verb + "from item [1-N]: ", then verb + "to item [1-N]: " (N the item
// count), each typed on message line 1 as digits, at most as many as N
// has, from an empty start. An empty end or one outside 1..N is unset,
// and the range with it.
ItemRange AskItemRange(App& app, const std::string& verb, RangeEnds ends);

}  // namespace vx2

#endif  // VX2_UI_QUESTIONS_H_
