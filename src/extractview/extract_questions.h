// The questions of an extraction, each on the message lines: where to
// write, the file name, append or overwrite, the settings and the range.
// Each gives "nothing" when the operator cancels (or a name is refused,
// after its message).
#ifndef VX2_EXTRACTVIEW_EXTRACT_QUESTIONS_H_
#define VX2_EXTRACTVIEW_EXTRACT_QUESTIONS_H_

#include <cstdint>
#include <string>

#include "output/extract_text.h"

namespace vx2 {

struct App;

// G: the BBS's general-files directory, N: the packet network's data
// directory; "" for C or ESC.
std::string AskDestination(App& app);

// The file name, typed with the characters a DOS name may hold. "" when
// the answer is empty, or after the invalid-filename error for a name that
// the 8.3 form would change, "." or "..", a path, or the loaded packet's
// own name.
std::string AskFileName(App& app);

// The answer to "File exists!": 'A' (append), 'O' (overwrite), or 0.
char AskExisting(App& app);

// The settings questions (with SAFETY off every answer is yes). With
// `range`, deleted items may be included; otherwise they are. False when
// the operator does not proceed.
bool AskSettings(App& app, bool range, ExtractOptions* options, bool* deleted);

// The first and the last item of a range, 1..item count, either way
// round; false when an answer is empty.
bool AskRange(App& app, int32_t* from, int32_t* to);

// A yes/no question on line 1 after clearing line 2; with SAFETY off the
// default without a word on the screen.
bool AskExtract(App& app, const std::string& question, bool def);

}  // namespace vx2

#endif  // VX2_EXTRACTVIEW_EXTRACT_QUESTIONS_H_
