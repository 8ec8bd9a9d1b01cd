/*
 * Feeds music strings to ParseMusic and compares the notes it appends with expected frequencies
 * and milliseconds. Pitch and length cases go through Listen, which folds the silent tail of a
 * note back into it, while the style cases look at the raw pairs of sound and gap. The table cases
 * start from a fresh MusicState, so a setting in one string cannot leak into the next; the
 * carry-over test passes one state through two calls on purpose.
 */
#include "ui/ansi_music.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx2 {
namespace {

// Frequencies of the default octave 4 (octave 3 starts at middle C).
constexpr double kC4 = 523.2511306011972;
// Octave numbers here lie one below scientific pitch notation: the A of octave 3 is the 440 Hz
// concert pitch, and the default octave sounds an octave higher.
constexpr double kA3 = 440.0;
constexpr double kA4 = 880.0;

// A note with its gap merged back: what the listener counts as one note.
struct Heard {
  double hz;
  double ms;  // the whole length, sounding part and gap
};

// Folds one silent entry into the sounding note before it, so {880, 437.5} and {0, 62.5} become
// {880, 500}. A pause right after a note without a gap would be folded in as well, which is why
// the table below keeps its pauses on their own.
std::vector<Heard> Listen(const std::vector<Note>& notes) {
  std::vector<Heard> out;
  bool open = false;  // the last note heard can still take its gap
  for (const Note& n : notes) {
    if (n.hz == 0 && open) {
      out.back().ms += n.ms;
      open = false;
      continue;
    }
    out.push_back({n.hz, n.ms});
    open = n.hz != 0;
  }
  return out;
}

struct MusicCase {
  const char* music;
  std::vector<Heard> heard;
};

// A length is 240000 / (length * tempo) ms: the defaults 4 and 120 give 500, and L64 at T255 about
// 14.7. A dot multiplies by 1.5, so 500 becomes 750, 1125 and 1687.5. Note numbers are 12 * octave
// + 1 for C, which makes O3A number 46.
TEST(ParseMusicTest, NotesOctavesLengthsAndTempo) {
  const MusicCase cases[] = {
      {"C", {{kC4, 500}}},
      {"c", {{kC4, 500}}},
      {"O3A", {{kA3, 500}}},
      {"A", {{kA4, 500}}},
      {"A#", {{NoteHz(59), 500}}},
      {"A+", {{NoteHz(59), 500}}},
      {"A-", {{NoteHz(57), 500}}},
      {"O3 A B C", {{kA3, 500}, {NoteHz(48), 500}, {NoteHz(37), 500}}},
      {"O3A>A<<A", {{kA3, 500}, {kA4, 500}, {220, 500}}},
      {"O0<C", {{NoteHz(1), 500}}},
      {"O6>B", {{NoteHz(84), 500}}},
      {"O6B#", {{NoteHz(84), 500}}},  // no higher note than 84
      {"O9A", {{kA4, 500}}},          // octave out of range: unchanged
      {"A8", {{kA4, 250}}},
      {"L8AA2A", {{kA4, 250}, {kA4, 1000}, {kA4, 250}}},
      {"L0A", {{kA4, 500}}},  // length out of range: unchanged
      {"A65", {{kA4, 500}}},
      {"A.", {{kA4, 750}}},
      {"A4..", {{kA4, 1125}}},
      {"A...", {{kA4, 1687.5}}},
      {"A....................", {{kA4, 1687.5}}},  // three dots at most
      {"T60A", {{kA4, 1000}}},
      {"T255L64A", {{kA4, 240000.0 / (64 * 255)}}},
      {"T10A", {{kA4, 500}}},  // tempo out of range: unchanged
      {"T99999999999A", {{kA4, 500}}},
      {"N46", {{kA3, 500}}},
      {"N85", {}},
      {"P4", {{0, 500}}},
      {"P8.", {{0, 375}}},
      {"N0", {{0, 500}}},
      {"MFMBA", {{kA4, 500}}},
      {"X?A", {{kA4, 500}}},
      {"", {}},
  };
  for (const MusicCase& c : cases) {
    SCOPED_TRACE(c.music);
    MusicState state;
    std::vector<Note> notes;
    ParseMusic(c.music, state, notes);
    const std::vector<Heard> heard = Listen(notes);
    ASSERT_EQ(heard.size(), c.heard.size());
    for (size_t i = 0; i < heard.size(); ++i) {
      EXPECT_NEAR(heard[i].hz, c.heard[i].hz, 1e-6) << i;
      EXPECT_NEAR(heard[i].ms, c.heard[i].ms, 1e-6) << i;
    }
  }
}

// The style decides how much of the 500 ms sounds: seven eighths (437.5) by default and with MN,
// all of it with ML, three quarters (375) with MS. Legato adds no zero-length gap entry.
TEST(ParseMusicTest, StylesShareANoteBetweenSoundAndGap) {
  struct StyleCase {
    const char* music;
    std::vector<Note> notes;
  };
  const StyleCase cases[] = {
      {"A", {{kA4, 437.5}, {0, 62.5}}},
      {"MNA", {{kA4, 437.5}, {0, 62.5}}},
      {"MLA", {{kA4, 500}}},
      {"MSA", {{kA4, 375}, {0, 125}}},
      {"MSP4", {{0, 500}}},  // a pause has no gap
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.music);
    MusicState state;
    std::vector<Note> notes;
    ParseMusic(c.music, state, notes);
    ASSERT_EQ(notes.size(), c.notes.size());
    for (size_t i = 0; i < notes.size(); ++i) {
      EXPECT_DOUBLE_EQ(notes[i].hz, c.notes[i].hz);
      EXPECT_DOUBLE_EQ(notes[i].ms, c.notes[i].ms);
    }
  }
}

// The first string only changes settings and yields no note. The second then plays A in octave 2
// as an eighth at tempo 60, 240000 / (8 * 60) = 500 ms, split in two entries by the staccato
// style.
TEST(ParseMusicTest, SettingsCarryOverToTheNextSequence) {
  MusicState state;
  std::vector<Note> notes;
  ParseMusic("T60L8O2MS", state, notes);
  EXPECT_TRUE(notes.empty());
  ParseMusic("A", state, notes);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_DOUBLE_EQ(notes[0].hz, 220.0);
  EXPECT_DOUBLE_EQ(notes[0].ms + notes[1].ms, 500.0);
  EXPECT_EQ(state.octave, 2);
  EXPECT_EQ(state.style, MusicState::Style::kStaccato);
}

}  // namespace
}  // namespace vx2

namespace vx2 {
namespace {

TEST(AnsiMusicDotsTest, ARunOfDotsStopsLengtheningAfterTheThird) {
  MusicState three_state, four_state, many_state;
  std::vector<Note> three, four, many;
  ParseMusic("C...", three_state, three);
  ParseMusic("C....", four_state, four);
  ParseMusic("C" + std::string(40, '.'), many_state, many);
  auto total = [](const std::vector<Note>& notes) {
    double ms = 0;
    for (const Note& n : notes) ms += n.ms;
    return ms;
  };
  // Without this check two empty lists would compare equal with a total of 0.
  ASSERT_FALSE(four.empty());
  EXPECT_DOUBLE_EQ(total(four), total(three));
  EXPECT_DOUBLE_EQ(total(many), total(three));
}

}  // namespace
}  // namespace vx2
