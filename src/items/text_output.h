// The output state of the text interpreter, shared with the item text
// viewer, which resets it for each item.
#ifndef VX2_ITEMS_TEXT_OUTPUT_H_
#define VX2_ITEMS_TEXT_OUTPUT_H_

#include <cstdint>
#include <string>

namespace vx2 {

struct TextOutput {
  int row = 1, col = 1;
  int saved_row = 1, saved_col = 1;
  int fore = 7, back = 0;
  int32_t total_lines = 0, current_line = 0, page_row = 1;
  std::string escape;
  bool escape_open = false;
  bool heart_used = false;
  bool repositioned = false;
  bool saved_or_restored = false;
  bool new_row = false;
  bool music_line = false;
  bool status_drawn = false;
};

}  // namespace vx2

#endif  // VX2_ITEMS_TEXT_OUTPUT_H_
