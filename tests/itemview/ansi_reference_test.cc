// The text interpreter against the one it replaced, kept here as the
// reference: the same cells, cursor, colours, counters, tones and music on
// every fuzz seed (of every target: the interpreter's own starts from
// none) and variants of them, the inputs kept from the interpreter's fuzz
// runs, and random streams of the codes it knows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <random>
#include <string>
#include <string_view>

#include "itemview/ansi_print.h"
#include "itemview/text_status_line.h"
#include "platform/cell_screen.h"
#include "platform/error_numbers.h"
#include "seeds/fuzz_seeds.h"
#include "support/fuzz_smoke.h"
#include "support/test_app.h"
#include "ui/ansi_music.h"
#include "ui/app.h"
#include "ui/err_log.h"
#include "ui/keyboard.h"
#include "ui/tones.h"

namespace vx2 {
namespace reference {
namespace {

// The reference: the interpreter as it was, a character at a time.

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
constexpr bool IsFinal(char c) {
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
  static int Read(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    double v = 0;
    while (i < s.size() && IsDigit(s[i])) {
      if (v < 1e9) v = v * 10 + (s[i] - '0');
      ++i;
    }
    if (i < s.size() && s[i] == '.') {
      double scale = 0.1;
      for (++i; i < s.size() && IsDigit(s[i]); ++i, scale /= 10) {
        v += (s[i] - '0') * scale;
      }
    }
    const long r = std::lround(std::min(v, 1e9));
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
    while (i < line.size()) {
      const uint8_t ch = static_cast<uint8_t>(line[i]);
      if (kClass[ch] != kPrint) break;
      PutChar(ch);
      ++i;
    }
    return i;
  }

  void PutChar(uint8_t ch) {
    if (out_.music_line) return;
    if (out_.col > kCols) {
      out_.col = 1;
      NextRow();
      ++out_.total_lines;
      ++out_.current_line;
      ++out_.page_row;
    }
    screen_.Set(out_.row, out_.col, Cell{ch, attr_});
    ++out_.col;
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
      Perform(c);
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

  void Perform(char final) {
    Params params(out_.escape);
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
        if (out_.row < rows_) {
          for (int c = out_.col; c <= kCols; ++c) {
            screen_.Set(out_.row, c, Cell{' ', attr_});
          }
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

void ReferenceANSIprint(App& app, std::string_view line) {
  TextOutput& out = app.out;
  out.heart_used = false;
  out.repositioned = false;
  out.saved_or_restored = false;
  out.new_row = false;
  Interpreter interpreter(app);
  interpreter.Run(line);
  interpreter.Finish();
}

}  // namespace reference

namespace {

using PrintFn = void (*)(App&, std::string_view);

struct Seen {
  std::vector<Cell> cells;
  int row, col, saved_row, saved_col, fore, back;
  int32_t total, current, page;
  bool heart, repositioned, saved, new_row, open;
  std::string escape;
  size_t tones, music;
  uint64_t changed;  // the screen counted a change
  bool operator==(const Seen&) const = default;
};

// The text through one interpreter, cut into lines as the viewer and the
// fuzz target cut it; the choice byte sets PAUSE, SOUND, a music line and
// the screen height as there.
Seen Print(PrintFn print, const std::string& input) {
  test::TestApp t;
  t.FullScreen();
  App& app = t.app;
  const uint8_t choice = input.empty() ? 0 : static_cast<uint8_t>(input[0]);
  static constexpr int kRows[4] = {25, 43, 50, 25};
  t.screen.Reset(kRows[(choice >> 3) & 3]);
  app.set.pause = (choice & 1) != 0;
  app.set.sound = (choice & 2) != 0;
  app.out.music_line = (choice & 4) != 0;
  // A key for every pause a clear screen makes.
  for (int k = 0; k < 2000; ++k) t.keys.Type(" ");
  const std::string_view text =
      std::string_view(input).substr(std::min<size_t>(1, input.size()));
  const uint64_t version = t.screen.Version();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\r', start);
    end = end == std::string_view::npos ? text.size() : end + 1;
    if (end < text.size() && text[end] == '\n') ++end;
    print(app, text.substr(start, end - start));
    start = end;
  }
  const TextOutput& o = app.out;
  return Seen{t.screen.Cells(),
              o.row,
              o.col,
              o.saved_row,
              o.saved_col,
              o.fore,
              o.back,
              o.total_lines,
              o.current_line,
              o.page_row,
              o.heart_used,
              o.repositioned,
              o.saved_or_restored,
              o.new_row,
              o.escape_open,
              o.escape,
              t.speaker.tones.size(),
              t.speaker.music.size(),
              t.screen.Version() != version};
}

void ExpectSameAsReference(const std::string& input, const std::string& what) {
  const Seen want = Print(reference::ReferenceANSIprint, input);
  const Seen got = Print(ANSIprint, input);
  EXPECT_TRUE(got == want) << what;
}

TEST(AnsiReferenceTest, SameAsTheReferenceOnEverySeedAndItsVariants) {
  std::mt19937 rng(24);
  for (const std::string& target : fuzz::SeedTargets()) {
    for (const fuzz::Seed& seed : fuzz::Seeds(target)) {
      const std::string name = target + "/" + seed.name;
      ExpectSameAsReference(seed.bytes, name);
      for (int v = 0; v < 3; ++v) {
        ExpectSameAsReference(test::Variant(seed.bytes, rng),
                              name + " variant " + std::to_string(v));
      }
    }
  }
  for (const auto& [name, bytes] : test::KeptFuzzInputs("ansi")) {
    ExpectSameAsReference(bytes, name);
  }
}

// Pieces of text the interpreter treats each its own way: moves, saves,
// erases and clears, colours with odd parameters, sequences left open or
// cut by a line end, music, pipe and heart codes, control codes, long
// runs that wrap.
TEST(AnsiReferenceTest, SameAsTheReferenceOnRandomStreams) {
  static const char* kPieces[] = {
      "\x1b[5;10H",
      "\x1b[H",
      "\x1b[0;0f",
      "\x1b[99;99H",
      "\x1b[3A",
      "\x1b[0B",
      "\x1b[79C",
      "\x1b[2D",
      "\x1b[s",
      "\x1b[u",
      "\x1b[K",
      "\x1b[2J",
      "\x1b[1;31m",
      "\x1b[0m",
      "\x1b[;5;m",
      "\x1b[ 4.6m",
      "\x1b[-3A",
      "\x1b[+2B",
      "\x1b[99999999999C",
      "\x1b[",
      "\x1b[12",
      "\x1bX",
      "\x1b[MFGA\x0e",
      "\x1b[MT120",
      "|14",
      "|B7",
      "|99",
      "|b",
      "\x03"
      "5",
      "\x03x",
      "\x07",
      "\x08",
      "\x0c",
      "\x1d",
      "\t",
      "\r",
      "\r\n",
      "\xdb\xdb\xb2\xb1",
      "Hello",
      "0123456789012345678901234567890123456789",
  };
  constexpr size_t kCount = sizeof kPieces / sizeof kPieces[0];
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    std::string input(1, static_cast<char>(rng()));
    const int pieces = 1 + static_cast<int>(rng() % 200);
    for (int p = 0; p < pieces; ++p) input += kPieces[rng() % kCount];
    ExpectSameAsReference(input, "round " + std::to_string(round));
  }
}

}  // namespace
}  // namespace vx2
