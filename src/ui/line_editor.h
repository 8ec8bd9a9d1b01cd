// The one-line field editor and the yes/no question that every prompt of
// the program uses.
#ifndef VX2_UI_LINE_EDITOR_H_
#define VX2_UI_LINE_EDITOR_H_

#include <string>

namespace vx2 {

struct App;

// Edits a field of `width` cells at row, col (0 = the cursor's row or
// column), starting with `def`. Only the characters in `accepted` (compared
// in upper case) are taken, and letters are kept in upper case. Without
// echo the field shows "*" up to its last non-blank and keeps the letters
// as typed (a password is compared exactly). Enter returns the
// field without surrounding blanks; ESC clears a field that holds
// something and returns "" from an empty one.
std::string Build(App& app, int row, int col, int width,
                  const std::string& accepted, const std::string& def,
                  bool echo);

// Asks yes or no at the cursor: " [Y/n] " or " [y/N] " (shown when
// `prompt` is set), then Y, N or Enter (the default) prints " Yes." or
// " No." and pauses half a second. With SAFETY off the default is returned
// without asking.
bool YesOrNo(App& app, bool prompt, bool def);

}  // namespace vx2

#endif  // VX2_UI_LINE_EDITOR_H_
