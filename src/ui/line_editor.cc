/*
 * Reads a one-line field and a yes/no answer from the keyboard. Build holds the field as a string
 * of exactly width characters, padded with blanks, plus a cursor offset; each pass draws both
 * through DrawField, waits in GetKey and applies one key to them. Trailing blanks count as empty,
 * so the cursor limits and the result come from UsedLength and Trimmed, not from the size of the
 * string. The insert or overwrite mode lives in App, so a change made in one field carries over to
 * the next.
 */
#include "ui/line_editor.h"

#include "platform/key_source.h"
#include "ui/app.h"
#include "ui/keyboard.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

// Scan codes of the editing keys.
constexpr int kF1 = 59;
constexpr int kHome = 71;
constexpr int kLeft = 75;
constexpr int kRight = 77;
constexpr int kEnd = 79;
constexpr int kIns = 82;
constexpr int kDel = 83;

constexpr char kBackspace = 8;
constexpr char kEnter = 13;
constexpr char kEsc = 27;

constexpr int kAnswerFore = 15;
constexpr int kAnswerBack = 1;
constexpr double kAnswerPause = 0.5;

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperText(std::string s) {
  for (char& c : s) c = Upper(c);
  return s;
}

// Length of the field up to its last non-blank.
int UsedLength(const std::string& field) {
  // The search gives an index, so one is added: AB followed by blanks gives index 1 and length 2.
  // A field of blanks alone has length 0.
  const size_t last = field.find_last_not_of(' ');
  return last == std::string::npos ? 0 : static_cast<int>(last) + 1;
}

std::string Trimmed(const std::string& field) {
  const size_t first = field.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return field.substr(first, field.find_last_not_of(' ') - first + 1);
}

void DrawField(App& app, int row, int col, const std::string& field, bool echo,
               int pos) {
  std::string shown = field;
  if (!echo) {
    // Blanks inside the entry are masked too and only the trailing padding stays blank: AB C in
    // six cells shows four stars and two blanks.
    const int used = UsedLength(field);
    for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
      shown[static_cast<size_t>(i)] = i < used ? '*' : ' ';
    }
  }
  PrintAt(app, row, col, app.set.cbar_fore, app.set.cbar_back, shown);
  app.sys.screen.Locate(row, col + pos);
}

}  // namespace

std::string Build(App& app, int row, int col, int width,
                  const std::string& accepted, const std::string& def,
                  bool echo) {
  CellScreen& screen = app.sys.screen;
  if (row == 0) row = screen.CursorRow();
  if (col == 0) col = screen.CursorCol();
  // The width is cast to size_t below, where a negative number would become a huge size.
  if (width < 1) width = 1;
  const std::string allowed = UpperText(accepted);
  std::string field = def.substr(0, static_cast<size_t>(width));
  // The cursor starts behind the default: with width 8 and def ABC the field is ABC plus five
  // blanks and pos is 3. pos runs from 0 to width; at width it stands behind the last cell, where
  // a typed character is refused.
  const int start = static_cast<int>(field.size());
  field.resize(static_cast<size_t>(width), ' ');
  int pos = start;

  const bool cursor_was_visible = screen.CursorVisible();
  screen.ShowCursor(true);
  std::string result;
  for (bool done = false; !done;) {
    DrawField(app, row, col, field, echo, pos);
    // Waiting here instead of polling in a loop: the field only changes on
    // a key, and the clock keeps running meanwhile.
    const std::string key = GetKey(app, kKeyWaitForceClock);
    if (key.size() == 2 && key[0] == '\0') {
      switch (static_cast<unsigned char>(key[1])) {
        case kF1:
          PopUp(app, "editkeys");
          break;
        case kHome:
          pos = 0;
          break;
        case kEnd:
          pos = UsedLength(field);
          break;
        case kLeft:
          if (pos > 0) --pos;
          break;
        case kRight:
          if (pos < UsedLength(field) && pos < width) ++pos;
          break;
        case kIns:
          app.insert_mode = !app.insert_mode;
          break;
        case kDel:
          if (pos < width) {
            // Each erase is paired with a blank at the end, so the field keeps exactly width
            // characters.
            field.erase(static_cast<size_t>(pos), 1);
            field.push_back(' ');
          }
          break;
        default:
          break;  // other extended keys do nothing here
      }
      continue;
    }
    if (key.size() != 1) continue;
    const char c = key[0];
    if (c == kBackspace) {
      if (pos == 0) {
        LoTone(app);
      } else {
        --pos;
        field.erase(static_cast<size_t>(pos), 1);
        field.push_back(' ');
      }
    } else if (c == kEnter) {
      // A blank field gives an empty string here too, so the caller cannot tell Enter on nothing
      // from ESC.
      result = Trimmed(field);
      done = true;
    } else if (c == kEsc) {
      if (UsedLength(field) == 0) {
        result.clear();
        done = true;
      } else {
        field.assign(static_cast<size_t>(width), ' ');
        pos = 0;
      }
    } else if (c != '\0' && allowed.find(Upper(c)) != std::string::npos) {
      // A hidden entry is a secret compared exactly: it keeps its case.
      const char typed = echo ? Upper(c) : c;
      if (pos >= width) {
        LoTone(app);
      } else {
        if (app.insert_mode) {
          // The field keeps its width: the last character falls off.
          field.insert(static_cast<size_t>(pos), 1, typed);
          field.resize(static_cast<size_t>(width));
        } else {
          field[static_cast<size_t>(pos)] = typed;
        }
        ++pos;
      }
    }
  }
  DrawField(app, row, col, field, echo, pos);
  screen.ShowCursor(cursor_was_visible);
  return result;
}

bool YesOrNo(App& app, bool prompt, bool def) {
  // def is also the answer when nobody is asked, so it must be a value the caller can act on
  // unconfirmed.
  if (!app.set.safety) return def;
  CellScreen& screen = app.sys.screen;
  if (prompt) screen.Print(def ? " [Y/n] " : " [y/N] ");
  for (;;) {
    const std::string key = GetKey(app, kKeyWaitForceClock);
    bool answer;
    if (key.size() == 1 && Upper(key[0]) == 'Y') {
      answer = true;
    } else if (key.size() == 1 && Upper(key[0]) == 'N') {
      answer = false;
    } else if (key.size() == 1 && key[0] == kEnter) {
      answer = def;
    } else {
      // ESC lands here as well: the question has no cancel and ends only on Y, N or Enter.
      LoTone(app);
      continue;
    }
    screen.SetColor(kAnswerFore, kAnswerBack);
    screen.Print(answer ? " Yes." : " No.");
    Delay(app, kAnswerPause, false);
    return answer;
  }
}

}  // namespace vx2
