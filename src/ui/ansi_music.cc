#include "ui/ansi_music.h"

#include <cmath>

namespace vx2 {
namespace {

constexpr int kMaxOctave = 6;
constexpr int kMaxNote = 84;
constexpr int kMaxLength = 64;
constexpr int kMinTempo = 32;
constexpr int kMaxTempo = 255;
constexpr int kMaxDots = 3;
// The A above middle C (440 Hz) is note number 46.
constexpr int kNoteOf440Hz = 46;

// Semitones above C of the letters A..G.
constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};

// Reads the characters of one music sequence.
class MusicReader {
 public:
  explicit MusicReader(std::string_view text) : text_(text) {}

  bool AtEnd() { return pos_ >= text_.size(); }
  char Next() { return text_[pos_++]; }
  bool Take(char c) {
    SkipBlanks();
    if (pos_ < text_.size() && Upper(text_[pos_]) == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // A decimal number after a command, or -1 when there is none. Very long
  // numbers stay large instead of overflowing; every range check then
  // refuses them.
  int Number() {
    SkipBlanks();
    if (pos_ >= text_.size() || !IsDigit(text_[pos_])) return -1;
    int value = 0;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) {
      if (value < 1000000) value = value * 10 + (text_[pos_] - '0');
      ++pos_;
    }
    return value;
  }
  // Each dot makes a note half as long again. Dots after the third are
  // passed over: a row of them would make a note of hours, or endless.
  double Dots() {
    double factor = 1.0;
    for (int n = 0; Take('.'); ++n) {
      if (n < kMaxDots) factor *= 1.5;
    }
    return factor;
  }

  static char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }

 private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  void SkipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

// Milliseconds of a note of length `length` (4 = quarter) at the tempo.
double LengthMs(int length, int tempo) {
  return 240000.0 / (static_cast<double>(length) * tempo);
}

// A note (or rest) of `ms`, split into its sounding part and the gap the
// style leaves after it.
void AddNote(double hz, double ms, MusicState::Style style,
             std::vector<Note>& notes) {
  if (hz == 0) {
    notes.push_back(Note{0, ms});
    return;
  }
  const double sounding = style == MusicState::Style::kLegato     ? 1.0
                          : style == MusicState::Style::kStaccato ? 0.75
                                                                  : 0.875;
  notes.push_back(Note{hz, ms * sounding});
  if (sounding < 1.0) notes.push_back(Note{0, ms * (1.0 - sounding)});
}

}  // namespace

double NoteHz(int note_number) {
  return 440.0 * std::pow(2.0, (note_number - kNoteOf440Hz) / 12.0);
}

void ParseMusic(std::string_view music, MusicState& state,
                std::vector<Note>& notes) {
  MusicReader in(music);
  while (!in.AtEnd()) {
    const char c = MusicReader::Upper(in.Next());
    if (c >= 'A' && c <= 'G') {
      int number = 12 * state.octave + kSemitone[c - 'A'] + 1;
      if (in.Take('#') || in.Take('+')) {
        ++number;
      } else if (in.Take('-')) {
        --number;
      }
      if (number < 1) number = 1;
      if (number > kMaxNote) number = kMaxNote;
      int length = in.Number();
      if (length < 1 || length > kMaxLength) length = state.length;
      const double ms = LengthMs(length, state.tempo) * in.Dots();
      AddNote(NoteHz(number), ms, state.style, notes);
    } else if (c == 'N') {
      const int number = in.Number();
      if (number < 0 || number > kMaxNote) continue;
      const double ms = LengthMs(state.length, state.tempo) * in.Dots();
      AddNote(number == 0 ? 0 : NoteHz(number), ms, state.style, notes);
    } else if (c == 'P') {
      int length = in.Number();
      if (length < 1 || length > kMaxLength) length = state.length;
      const double ms = LengthMs(length, state.tempo) * in.Dots();
      AddNote(0, ms, state.style, notes);
    } else if (c == 'O') {
      const int octave = in.Number();
      if (octave >= 0 && octave <= kMaxOctave) state.octave = octave;
    } else if (c == '<') {
      if (state.octave > 0) --state.octave;
    } else if (c == '>') {
      if (state.octave < kMaxOctave) ++state.octave;
    } else if (c == 'L') {
      const int length = in.Number();
      if (length >= 1 && length <= kMaxLength) state.length = length;
    } else if (c == 'T') {
      const int tempo = in.Number();
      if (tempo >= kMinTempo && tempo <= kMaxTempo) state.tempo = tempo;
    } else if (c == 'M') {
      if (in.Take('N')) {
        state.style = MusicState::Style::kNormal;
      } else if (in.Take('L')) {
        state.style = MusicState::Style::kLegato;
      } else if (in.Take('S')) {
        state.style = MusicState::Style::kStaccato;
      } else {
        // "MF" and "MB": the speaker always plays in the background.
        if (!in.Take('F')) in.Take('B');
      }
    }
    // Blanks, stray digits, dots and signs are passed over.
  }
}

}  // namespace vx2
