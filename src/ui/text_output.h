// The output state of the text interpreter, shared with the item text
// viewer, which resets it for each item.
#ifndef VX2_UI_TEXT_OUTPUT_H_
#define VX2_UI_TEXT_OUTPUT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "ui/ansi_music.h"

namespace vx2 {

struct TextOutput {
  // Rows 1..screen rows - 1 are the text area, the last row holds the
  // status line. Column 81 means the last column has just been written:
  // the next character goes on at column 1 of the next row (as on a
  // terminal, a line of exactly 80 characters and its line end take one
  // row, not two).
  int row = 1, col = 1;
  int saved_row = 1, saved_col = 1;
  int fore = 7, back = 0;  // foreground 0..31 (16..31 blinking), 0..7
  int32_t total_lines = 0, current_line = 0, page_row = 1;
  // The characters collected since an ESC, while a sequence is open. It
  // keeps its capacity from line to line.
  std::string escape;
  bool escape_open = false;
  // Per-line flags, cleared by each ANSIprint.
  bool heart_used = false;
  bool repositioned = false;  // a sequence ending in A, B, H, f or u
  bool saved_or_restored = false;
  bool new_row = false;  // the line end started a row
  // Set by the viewer for a line that holds only ANSI music.
  bool music_line = false;
  bool status_drawn = false;
  // The music notation's octave, length, tempo and style go on from one
  // music sequence to the next; `notes` is reused for each of them.
  MusicState music;
  std::vector<Note> notes;
};

}  // namespace vx2

#endif  // VX2_UI_TEXT_OUTPUT_H_
