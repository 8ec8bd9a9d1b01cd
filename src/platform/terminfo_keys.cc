/*
 * Looks up in terminfo the bytes the terminal sends for special keys and pairs each sequence with
 * an extended key text.
 */
#include "platform/terminfo_keys.h"

#include <curses.h>
#include <term.h>

#include "platform/key_source.h"

namespace vx2 {

std::vector<KeySequence> TerminfoKeySequences(int fd) {
  struct Named {
    const char* cap;
    int scan;
  };
  static constexpr Named kCaps[] = {
      {"kf1", 59},    {"kf2", 60},    {"kf3", 61},    {"kf4", 62},
      {"kf5", 63},    {"kf6", 64},    {"kf7", 65},    {"kf8", 66},
      {"kf9", 67},    {"kf10", 68},   {"kcuu1", 72},  {"kcud1", 80},
      {"kcub1", 75},  {"kcuf1", 77},  {"khome", 71},  {"kend", 79},
      {"kpp", 73},    {"knp", 81},    {"kich1", 82},  {"kdch1", 83},
      {"kb2", 76},    {"kLFT5", 115}, {"kRIT5", 116}, {"kUP5", 141},
      {"kDN5", 145},  {"kHOM5", 119}, {"kEND5", 117}, {"kLFT3", 155},
      {"kRIT3", 157}, {"kf29", 98},  // F29 is Ctrl+F5 in xterm's numbering
  };
  std::vector<KeySequence> found;
  int status = 0;
  // With a status pointer setupterm returns an error instead of ending the program, so an unknown
  // terminal yields an empty list.
  if (setupterm(nullptr, fd, &status) != OK) return found;
  for (const Named& n : kCaps) {
    const char* s = tigetstr(n.cap);
    // Null marks an absent capability, -1 a name that is not a string one.
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) continue;
    found.push_back({s, ExtKey(n.scan)});
  }
  del_curterm(cur_term);
  return found;
}

}  // namespace vx2
