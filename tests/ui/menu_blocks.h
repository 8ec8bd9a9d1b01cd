// Menu and help blocks of the resource file built from field values, for
// tests of the menus, the help viewer and the views that open them.
#ifndef VX2_TESTS_UI_MENU_BLOCKS_H_
#define VX2_TESTS_UI_MENU_BLOCKS_H_

#include <string>
#include <vector>

#include "rescomp/bin_format.h"

namespace vx2::test {

// Packs field values into the byte layouts of menu and help blocks and returns each as a block
// name with its payload, ready for rescomp::BuildBin. Counts and lengths stand in front of what
// they measure, in one byte each except for the line count of a help text, so a larger value would
// wrap at 256. Nothing is checked here, and the helpers share no state.
struct MenuEntry {
  std::string text;  // "\x04" for a separator
  std::string label;
  std::string key;  // one character, or "\0" + scan code
};

struct HelpCommand {
  std::string name;
  std::string key;
  std::string code;
  std::string text;
};

// Longer text is cut and shorter text padded with blanks, so the fields behind it keep their
// offsets.
inline std::string Field(const std::string& s, size_t n) {
  std::string f = s.substr(0, n);
  f.resize(n, ' ');
  return f;
}

inline rescomp::Block PdmIndex(const std::vector<int>& cols) {
  std::string p(1, static_cast<char>(cols.size()));
  for (int c : cols) p.push_back(static_cast<char>(c));
  return {"pdm_index", p};
}

inline rescomp::Block PdmData(const std::string& name, const std::string& title,
                              const std::vector<MenuEntry>& entries) {
  std::string p;
  p.push_back(static_cast<char>(entries.size()));
  p.push_back(static_cast<char>(title.size()));
  p += title;
  for (const MenuEntry& e : entries) {
    p += Field(e.text, 30) + Field(e.label, 10);
    // A plain key gets the marker byte 0xFF in front, so "T" is stored as FF 54; an extended key
    // already has two bytes, zero and the scan code.
    if (e.key.size() == 1) {
      p += std::string("\xFF") + e.key;
    } else {
      p += e.key.substr(0, 2);
    }
  }
  return {"pdm_data_" + name, p};
}

inline rescomp::Block HelpIndex(const std::vector<std::string>& topics) {
  std::string p(1, static_cast<char>(topics.size()));
  for (const std::string& t : topics) {
    p.push_back(static_cast<char>(t.size()));
    p += t;
  }
  return {"help_index", p};
}

inline rescomp::Block HelpTopic(const std::string& name,
                                const std::vector<HelpCommand>& commands) {
  std::string p(1, static_cast<char>(commands.size()));
  for (const HelpCommand& c : commands) {
    // 30 + 10 + 11 + 69 gives 120 bytes per command.
    p += Field(c.name, 30) + Field(c.key, 10) + Field(c.code, 11) +
         Field(c.text, 69);
  }
  return {"help_topic_" + name, p};
}

inline rescomp::Block HelpText(const std::string& code,
                               const std::string& title,
                               const std::vector<std::string>& lines) {
  std::string p(1, static_cast<char>(title.size()));
  p += title;
  // The low byte goes first: 300 lines are stored as 2C 01.
  p.push_back(static_cast<char>(lines.size() & 0xFF));
  p.push_back(static_cast<char>(lines.size() >> 8));
  for (const std::string& l : lines) {
    p.push_back(static_cast<char>(l.size()));
    p += l;
  }
  return {"help_text_" + code, p};
}

}  // namespace vx2::test

#endif  // VX2_TESTS_UI_MENU_BLOCKS_H_
