#include "extractview/extract_questions.h"

#include <algorithm>
#include <cctype>

#include "items/helpers.h"
#include "ui/app.h"
#include "ui/keyboard.h"
#include "ui/line_editor.h"
#include "ui/questions.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

constexpr char kEsc = 27;
constexpr int kNameWidth = 12;
// What a DOS file name may hold (letters are taken in upper case).
const std::string kNameChars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ`~!@#$^&()-_[]{}'.0123456789\"";

bool EqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// A name that is no file in the directory: its own directory or the one
// above it, or a path leading elsewhere.
bool NamesNoFile(const std::string& name) {
  return name.find_first_of("/\\") != std::string::npos ||
         name.find_first_not_of('.') == std::string::npos;
}

// Reads keys until one of `choices` (upper-cased) comes; ESC gives
// `cancel`; every other key sounds the low tone.
char ReadChoice(App& app, const std::string& choices, char cancel) {
  for (;;) {
    const std::string key = GetKey(app, kKeyWaitForceClock);
    if (key.size() != 1) {
      LoTone(app);
      continue;
    }
    if (key[0] == kEsc) return cancel;
    const char c =
        static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    if (choices.find(c) != std::string::npos) return c;
    LoTone(app);
  }
}

// One end of a range: asked again until it lies in 1..item count; 0 for
// an empty answer.
int32_t AskEnd(App& app, const std::string& which, const std::string& def) {
  const int32_t n = app.pkt.item_count;
  const std::string top = std::to_string(n);
  for (;;) {
    Message(app, 1, "Extract " + which + " [1-" + top + "]: ");
    const std::string typed =
        Build(app, 0, 0, static_cast<int>(top.size()), "0123456789", def, true);
    if (typed.empty()) return 0;
    const int64_t value = std::stoll(typed);
    if (value >= 1 && value <= n) return static_cast<int32_t>(value);
    LoTone(app);
  }
}

}  // namespace

bool AskExtract(App& app, const std::string& question, bool def) {
  if (!app.set.safety) return def;
  Message(app, 2, "");
  Message(app, 1, question);
  return YesOrNo(app, true, def);
}

std::string AskDestination(App& app) {
  Message(app, 2, "");
  Message(app, 1, "Extract to: [G]files Dir, [N]et Dir, or [C]ancel?");
  switch (ReadChoice(app, "GNC", 'C')) {
    case 'G':
      return app.host.gfiles_dir;
    case 'N': {
      const PacketLists& lists = app.lists;
      const int net = lists.cur_net;
      // Packets found on an alternate path belong to no network entry.
      if (net >= 1 && net < static_cast<int>(lists.nets.size())) {
        return lists.nets[static_cast<size_t>(net)].dir;
      }
      return app.pkt.dir;
    }
    default:
      return std::string();
  }
}

std::string AskFileName(App& app) {
  Message(app, 1, "Write To Filename: ");
  const std::string typed = Build(app, 0, 0, kNameWidth, kNameChars, "", true);
  if (typed.empty()) return std::string();
  if (NamesNoFile(typed) || FAdjust(typed) != typed ||
      EqualNoCase(typed, app.pkt.file)) {
    ErrorPause(app, "Invalid filename!");
    return std::string();
  }
  return typed;
}

char AskExisting(App& app) {
  Message(app, 1, "\a\aFile exists!  [A]ppend, [O]verwrite, or [C]ancel?");
  const char c = ReadChoice(app, "AOC", 'C');
  return c == 'C' ? 0 : c;
}

bool AskSettings(App& app, bool range, ExtractOptions* options, bool* deleted) {
  options->header = AskExtract(app, "Include message header?", true);
  options->optional_lines = AskExtract(app, "Include optional lines?", true);
  options->colour =
      AskExtract(app, "Include BRIQansi / pipe code color?", true);
  options->force_lf = AskExtract(app, "Force LF after CR?", true);
  *deleted = !range || AskExtract(app, "Include deleted items?", true);
  return AskExtract(app, "Proceed using these settings?", true);
}

bool AskRange(App& app, int32_t* from, int32_t* to) {
  Message(app, 2, "");
  *from = AskEnd(app, "from item", "1");
  if (*from == 0) return false;
  *to = AskEnd(app, "to item", std::to_string(app.pkt.item_count));
  return *to != 0;
}

}  // namespace vx2
