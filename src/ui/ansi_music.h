// ANSI music: the notation of a music sequence (the text after ESC "[M"
// up to its code 14) turned into notes of a frequency and a duration for
// the speaker.
//
// The notation: notes "A".."G", each with "#" or "+" (sharp) or "-"
// (flat), an optional length and dots (each makes the note half as long
// again; dots after the third are passed over); "N" + number plays note
// number 0..84 (0 is a rest); "O" + 0..6 sets the octave, "<" and ">" step
// it; "L" + 1..64 sets the default length (4 = a quarter note); "P" +
// length is a pause; "T" + 32..255 sets the tempo in quarter notes per
// minute; "MN", "ML", "MS" play notes normal (7/8 sounding), legato (all)
// or staccato (3/4); "MF" and "MB" (foreground, background) change nothing
// here, since the speaker always plays in the background. A value out of
// its range leaves the setting as it was; anything else is passed over.
#ifndef VX2_UI_ANSI_MUSIC_H_
#define VX2_UI_ANSI_MUSIC_H_

#include <string_view>
#include <vector>

#include "platform/speaker.h"

namespace vx2 {

// What one music sequence leaves for the next: the state of the notation
// carries over from sequence to sequence within an item.
struct MusicState {
  enum class Style { kNormal, kLegato, kStaccato };
  int octave = 4;
  int length = 4;
  int tempo = 120;
  Style style = Style::kNormal;
};

// The frequency of note number 1..84 (1 is C of octave 0; octave 3 starts
// at middle C, so note 46 is the A of 440 Hz).
double NoteHz(int note_number);

// Appends the notes of `music` to `notes`; rests have frequency 0.
void ParseMusic(std::string_view music, MusicState& state,
                std::vector<Note>& notes);

}  // namespace vx2

#endif  // VX2_UI_ANSI_MUSIC_H_
