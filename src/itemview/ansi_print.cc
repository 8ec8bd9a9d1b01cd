#include "itemview/ansi_print.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "itemview/text_status_line.h"
#include "platform/cell_screen.h"
#include "platform/error_numbers.h"
#include "ui/ansi_music.h"
#include "ui/app.h"
#include "ui/keyboard.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

constexpr int kCols = CellScreen::kCols;
constexpr char kMusicEnd = 14;
constexpr int kBellHz = 1250;
constexpr double kBellTicks = 2;
// An unterminated sequence stops growing here; the rest of it is dropped
// until it ends.
constexpr size_t kMaxEscape = 65536;

// What a character does outside an escape sequence.
enum CharClass : uint8_t {
  kPrint,
  kIgnore,
  kOpenEscape,
  kHeart,
  kBell,
  kBackspace,
  kFormFeed,
  kReturn,
  kPipe,
};

constexpr std::array<uint8_t, 256> MakeClasses() {
  std::array<uint8_t, 256> t{};
  for (int c : {9, 10, 11, 28, 30, 31}) t[c] = kIgnore;
  t[27] = kOpenEscape;
  t[3] = kHeart;
  t[7] = kBell;
  t[8] = t[29] = kBackspace;
  t[12] = kFormFeed;
  t[13] = kReturn;
  t['|'] = kPipe;
  return t;
}
constexpr std::array<uint8_t, 256> kClass = MakeClasses();

// The characters that end a sequence other than music.
constexpr bool IsFinalChar(char c) {
  switch (c) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'H':
    case 'J':
    case 'K':
    case 'f':
    case 'm':
    case 's':
    case 'u':
      return true;
    default:
      return false;
  }
}

constexpr std::array<bool, 256> MakeFinals() {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = IsFinalChar(static_cast<char>(c));
  return t;
}
constexpr std::array<bool, 256> kFinal = MakeFinals();
inline bool IsFinal(char c) { return kFinal[static_cast<uint8_t>(c)]; }

// The characters a music sequence keeps; the others are dropped.
constexpr bool IsMusicChar(char c) {
  if (c == ' ' || (c >= '0' && c <= '9')) return true;
  for (char m : std::string_view("ABCDEFGMNLOPST.<>-+#")) {
    if (c == m) return true;
  }
  return false;
}

// ANSI colour numbers 0..7 as DOS colours (ANSI 1 is red, DOS 4).
constexpr int kAnsiToDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The parameters of a sequence: the text between "[" and the final
// character split at ";", each read as a number the way the BBS reads it
// (leading blanks and a sign allowed, reading stops at the first other
// character, nothing is 0) and rounded. Huge values stay huge without
// overflowing; every range check refuses them.
class Params {
 public:
  explicit Params(std::string_view text) : text_(text) {
    if (!text_.empty() && text_[0] == '[') text_.remove_prefix(1);
  }
  bool Empty() const { return text_.empty(); }
  // The next parameter; false after the last one.
  bool Next(int& value) {
    if (done_) return false;
    const size_t end = std::min(text_.find(';', pos_), text_.size());
    value = Read(text_.substr(pos_, end - pos_));
    if (end >= text_.size()) {
      done_ = true;
    } else {
      pos_ = end + 1;
    }
    return true;
  }
  int Count() const {
    return static_cast<int>(std::count(text_.begin(), text_.end(), ';')) + 1;
  }

 private:
  static constexpr int64_t kMaxValue = 1000000000;

  static int Read(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    // Whole numbers in integers: colours and moves have no fractions.
    int64_t whole = 0;
    while (i < s.size() && IsDigit(s[i])) {
      if (whole < kMaxValue) whole = whole * 10 + (s[i] - '0');
      ++i;
    }
    long r = static_cast<long>(std::min(whole, kMaxValue));
    if (i < s.size() && s[i] == '.') {
      double v = static_cast<double>(whole);
      double scale = 0.1;
      for (++i; i < s.size() && IsDigit(s[i]); ++i, scale /= 10) {
        v += (s[i] - '0') * scale;
      }
      r = std::lround(std::min(v, 1e9));
    }
    return static_cast<int>(negative ? -r : r);
  }

  std::string_view text_;
  size_t pos_ = 0;
  bool done_ = false;
};

class Interpreter {
 public:
  explicit Interpreter(App& app)
      : app_(app),
        out_(app.out),
        screen_(app.sys.screen),
        rows_(screen_.Rows()),
        text_bottom_(TextAreaBottom(app)) {
    out_.row = std::clamp(out_.row, 1, rows_);
    out_.col = std::clamp(out_.col, 1, kCols + 1);
    TakeColours();
  }

  void Run(std::string_view line) {
    size_t i = 0;
    while (i < line.size()) {
      try {
        i = Step(line, i);
      } catch (const std::bad_alloc&) {
        ErrLog(app_, err::kOutOfMemory, "ANSIprint");
        ++i;
      }
    }
  }

  void Finish() {
    if (!out_.saved_or_restored) {
      out_.saved_row = out_.row;
      out_.saved_col = std::min(out_.col, kCols);
    }
    screen_.Locate(out_.row, std::min(out_.col, kCols));
    screen_.SetAttr(attr_);
  }

 private:
  // Handles the character at i (or a run of printable ones) and returns
  // where the next one is.
  size_t Step(std::string_view line, size_t i) {
    const char c = line[i];
    if (out_.escape_open) {
      Collect(c);
      return i + 1;
    }
    switch (kClass[static_cast<uint8_t>(c)]) {
      case kPrint:
        return PrintRun(line, i);
      case kIgnore:
        return i + 1;
      case kOpenEscape:
        if (const size_t next = WholeSequence(line, i); next != 0) {
          return next;
        }
        out_.escape.clear();
        out_.escape_open = true;
        return i + 1;
      case kHeart:
        if (i + 1 < line.size() && IsDigit(line[i + 1])) {
          BRIQcolor(app_, line[i + 1] - '0');
          TakeColours();
          out_.heart_used = true;
          return i + 2;
        }
        PutChar(static_cast<uint8_t>(c));
        return i + 1;
      case kBell:
        Tone(app_, kBellHz, kBellTicks);
        return i + 1;
      case kBackspace:
        if (out_.row <= text_bottom_) {
          out_.col = std::max(std::min(out_.col, kCols) - 1, 1);
        }
        return i + 1;
      case kFormFeed:
        ClearScreen();
        return i + 1;
      case kReturn:
        LineEnd();
        return i + 1;
      case kPipe:
        if (PipeCode(line, i)) return i + 3;
        PutChar(static_cast<uint8_t>(c));
        return i + 1;
    }
    return i + 1;
  }

  // Prints characters up to the next one that needs handling.
  size_t PrintRun(std::string_view line, size_t i) {
    if (out_.music_line) {
      // Nothing is printed in a line of music.
      while (i < line.size() &&
             kClass[static_cast<uint8_t>(line[i])] == kPrint) {
        ++i;
      }
      return i;
    }
    size_t end = i;
    while (end < line.size() &&
           kClass[static_cast<uint8_t>(line[end])] == kPrint) {
      ++end;
    }
    // The run goes to the screen a row's part at a time, as PutChar would
    // put it there character by character.
    while (i < end) {
      if (out_.col > kCols) WrapRow();
      const int n = static_cast<int>(
          std::min(end - i, static_cast<size_t>(kCols + 1 - out_.col)));
      screen_.SetRun(out_.row, out_.col, line.data() + i, n, attr_);
      out_.col += n;
      i += static_cast<size_t>(n);
    }
    return i;
  }

  // A sequence that the line holds whole, carried out at once; returns
  // where the next character is, or 0 for a sequence to collect character
  // by character: music, or one that the line does not end.
  size_t WholeSequence(std::string_view line, size_t i) {
    size_t j = i + 1;
    while (j < line.size() && !IsFinal(line[j])) ++j;
    if (j >= line.size() || j - i - 1 >= kMaxEscape) return 0;
    const std::string_view text = line.substr(i + 1, j - i - 1);
    if (text.size() >= 2 && text[0] == '[' && text[1] == 'M') return 0;
    Perform(line[j], text);
    return j + 1;
  }

  void PutChar(uint8_t ch) {
    if (out_.music_line) return;
    if (out_.col > kCols) WrapRow();
    screen_.Set(out_.row, out_.col, Cell{ch, attr_});
    ++out_.col;
  }

  // Past column 80: a row that the line starts by wrapping.
  void WrapRow() {
    out_.col = 1;
    NextRow();
    ++out_.total_lines;
    ++out_.current_line;
    ++out_.page_row;
  }

  // Down one row; on the last row of the text area (or below it, on the
  // status row) the text area scrolls and the status line stays.
  void NextRow() {
    if (out_.row >= text_bottom_) {
      ScrollTextArea();
      out_.row = text_bottom_;
    } else {
      ++out_.row;
    }
  }

  void ScrollTextArea() {
    const int top = screen_.ViewTop();
    const int bottom = screen_.ViewBottom();
    screen_.SetView(1, text_bottom_);
    screen_.SetAttr(attr_);
    screen_.ScrollView();
    screen_.SetView(top, bottom);
  }

  void LineEnd() {
    if (out_.music_line || out_.row >= rows_) return;
    out_.col = 1;
    NextRow();
    out_.new_row = true;
  }

  // "|" + two characters at i: a foreground, a background, or nothing.
  bool PipeCode(std::string_view line, size_t i) {
    if (i + 2 >= line.size()) return false;
    const char a = line[i + 1];
    const char b = line[i + 2];
    if (!IsDigit(b)) return false;
    if (a == 'B' || a == 'b') {
      if (b > '7') return false;
      out_.back = b - '0';
    } else if (IsDigit(a)) {
      const int n = (a - '0') * 10 + (b - '0');
      if (n <= 15) {
        out_.fore = n;
      } else if (n <= 23) {
        out_.back = n - 16;
      } else {
        return false;
      }
    } else {
      return false;
    }
    TakeColours();
    return true;
  }

  // A character while a sequence is open.
  void Collect(char c) {
    std::string& seq = out_.escape;
    const bool music = seq.size() >= 2 && seq[0] == '[' && seq[1] == 'M';
    if (music) {
      if (c == kMusicEnd) {
        PlayMusic();
        Close();
      } else if (IsMusicChar(c) && seq.size() < kMaxEscape) {
        seq.push_back(c);
      }
      return;
    }
    if (IsFinal(c)) {
      Perform(c, seq);
      Close();
    } else if (seq.size() < kMaxEscape) {
      seq.push_back(c);
    }
  }

  void Close() {
    out_.escape.clear();
    out_.escape_open = false;
  }

  void PlayMusic() {
    if (!app_.set.sound || out_.escape.size() <= 3) return;
    out_.notes.clear();
    ParseMusic(std::string_view(out_.escape).substr(3), out_.music, out_.notes);
    if (!out_.notes.empty()) app_.sys.speaker.Play(out_.notes);
  }

  bool OnScreen(int row, int col) const {
    return row >= 1 && row <= rows_ && col >= 1 && col <= kCols;
  }

  void Perform(char final, std::string_view text) {
    Params params(text);
    switch (final) {
      case 'A':
      case 'B':
      case 'C':
      case 'D': {
        int n = 0;
        params.Next(n);
        n = std::max(n, 1);
        int row = out_.row;
        int col = std::min(out_.col, kCols);
        if (final == 'A') row -= std::min(n, rows_);
        if (final == 'B') row += std::min(n, rows_);
        if (final == 'C') col += std::min(n, kCols);
        if (final == 'D') col -= std::min(n, kCols);
        if (OnScreen(row, col)) {
          out_.row = row;
          out_.col = col;
        }
        if (final == 'A' || final == 'B') out_.repositioned = true;
        break;
      }
      case 'H':
      case 'f': {
        out_.repositioned = true;
        if (params.Empty()) break;
        int row = 0;
        int col = std::min(out_.col, kCols);
        params.Next(row);
        if (params.Count() >= 2) params.Next(col);
        if (OnScreen(row, col)) {
          out_.row = row;
          out_.col = col;
        }
        break;
      }
      case 'J':
        ClearScreen();
        break;
      case 'K':
        // The status row is never blanked.
        if (out_.row < rows_ && out_.col <= kCols) {
          screen_.FillRun(out_.row, out_.col, kCols + 1 - out_.col,
                          Cell{' ', attr_});
        }
        break;
      case 'm': {
        int p = 0;
        while (params.Next(p)) Colour(p);
        TakeColours();
        break;
      }
      case 's':
        out_.saved_row = out_.row;
        out_.saved_col = std::min(out_.col, kCols);
        out_.saved_or_restored = true;
        break;
      case 'u':
        if (OnScreen(out_.saved_row, out_.saved_col)) {
          out_.row = out_.saved_row;
          out_.col = out_.saved_col;
        }
        out_.repositioned = true;
        out_.saved_or_restored = true;
        break;
    }
  }

  void Colour(int p) {
    int& fore = out_.fore;
    int& back = out_.back;
    if (p == 0) {
      fore = 7;
      back = 0;
    } else if (p == 1) {
      fore |= 8;
    } else if (p == 2) {
      fore &= 0x17;
    } else if (p == 5) {
      fore |= 16;
    } else if (p == 7) {
      fore = 0;
      back = 7;
    } else if (p == 8) {
      fore = 0;
      back = 0;
    } else if (p >= 30 && p <= 37) {
      fore = (fore & 0x18) | kAnsiToDos[p - 30];
    } else if (p >= 40 && p <= 47) {
      back = kAnsiToDos[p - 40];
    }
  }

  // The clear screen of "J" and code 12: with PAUSE on the reader gets to
  // finish the page first.
  void ClearScreen() {
    if (app_.set.pause) {
      TextStatusLine(app_);
      ShowPauseMark(app_, text_status::kAlertFore);
      GetKey(app_);
      ShowPauseMark(app_, text_status::kValueFore);
    }
    out_.page_row = 1;
    screen_.SetAttr(MakeAttr(7, 0));
    screen_.Reset(rows_);
    TextStatusLine(app_);
    BRIQcolor(app_, 0);
    TakeColours();
    out_.row = 1;
    out_.col = 1;
  }

  void TakeColours() { attr_ = MakeAttr(out_.fore, out_.back); }

  App& app_;
  TextOutput& out_;
  CellScreen& screen_;
  const int rows_;
  const int text_bottom_;
  uint8_t attr_ = 0x07;
};

}  // namespace

void BRIQcolor(App& app, int code) {
  if (code < 0 || code > 9) return;
  const uint8_t a = app.set.color[static_cast<size_t>(code)];
  app.out.back = (a & 0x70) / 16;
  app.out.fore = (a & 0x0F) + (a > 127 ? 16 : 0);
  app.sys.screen.SetColor(app.out.fore, app.out.back);
}

void ANSIprint(App& app, std::string_view line) {
  TextOutput& out = app.out;
  out.heart_used = false;
  out.repositioned = false;
  out.saved_or_restored = false;
  out.new_row = false;
  Interpreter interpreter(app);
  interpreter.Run(line);
  interpreter.Finish();
}

}  // namespace vx2
