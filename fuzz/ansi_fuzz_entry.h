// One fuzz input through the text interpreter and the music notation.
// The first byte chooses the settings and the screen height; the rest is
// the text, cut into lines after each carriage return as the viewer reads
// it. Returns false when the output state leaves its ranges.
#ifndef VX2_FUZZ_ANSI_FUZZ_ENTRY_H_
#define VX2_FUZZ_ANSI_FUZZ_ENTRY_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "itemview/ansi_print.h"
#include "itemview/text_status_line.h"
#include "quiet_platform.h"
#include "ui/ansi_music.h"

namespace vx2 {

inline bool OutputStateInRange(const App& app) {
  const TextOutput& out = app.out;
  const int rows = app.sys.screen.Rows();
  return out.row >= 1 && out.row <= rows && out.col >= 1 &&
         out.col <= CellScreen::kCols + 1 && out.fore >= 0 && out.fore <= 31 &&
         out.back >= 0 && out.back <= 7 && out.page_row >= 1 &&
         out.total_lines >= 0 && out.current_line >= 0 &&
         app.sys.screen.ViewTop() == 1 && app.sys.screen.ViewBottom() == rows;
}

inline bool AnsiFuzzOne(const uint8_t* data, size_t size) {
  if (size == 0) return true;
  const uint8_t choice = data[0];
  static constexpr int kRows[4] = {25, 43, 50, 25};
  quiet::QuietApp q(kRows[(choice >> 3) & 3]);
  App& app = q.app;
  app.set.pause = (choice & 1) != 0;
  app.set.sound = (choice & 2) != 0;
  app.out.music_line = (choice & 4) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1),
                              size - 1);

  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\r', start);
    end = end == std::string_view::npos ? text.size() : end + 1;
    if (end < text.size() && text[end] == '\n') ++end;
    ++app.out.total_lines;
    TextStatusLine(app);
    ANSIprint(app, text.substr(start, end - start));
    ++app.out.current_line;
    if (!OutputStateInRange(app)) return false;
    start = end;
  }

  MusicState music;
  std::vector<Note> notes;
  ParseMusic(text, music, notes);
  for (const Note& n : notes) {
    if (!(n.hz >= 0 && n.hz < 20000 && n.ms > 0 && n.ms < 1e6)) return false;
  }
  return true;
}

}  // namespace vx2

#endif  // VX2_FUZZ_ANSI_FUZZ_ENTRY_H_
