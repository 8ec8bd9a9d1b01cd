// The next or previous item whose index flags have a bit set, found by
// walking the index from an item with wrap-around.
#ifndef VX2_SELECT_FIND_FLAGGED_H_
#define VX2_SELECT_FIND_FLAGGED_H_

#include <cstdint>

namespace vx2 {

struct App;

// Visits start+1 .. last, then 1 .. start forwards, or start-1 .. 1, then
// last .. start backwards (the start item last) and returns the first item
// with the flag bit; -1 when there is none.
int32_t FindFlagged(App& app, int32_t start, uint8_t bit, bool backwards);

}  // namespace vx2

#endif  // VX2_SELECT_FIND_FLAGGED_H_
