#include "ui/line_editor.h"

#include <gtest/gtest.h>

#include "platform/key_source.h"
#include "support/test_app.h"
#include "ui/resource_file.h"

namespace vx2 {
namespace {

constexpr int kHome = 71, kLeft = 75, kRight = 77, kEnd = 79, kIns = 82,
              kDel = 83;
const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ";

class LineEditorTest : public ::testing::Test {
 protected:
  LineEditorTest() { t.FullScreen(); }
  int LowTones() const {
    int n = 0;
    for (const auto& tone : t.speaker.tones) n += tone.hz == 125;
    return n;
  }
  test::TestApp t;
};

TEST_F(LineEditorTest, DigitFieldIgnoresLettersAndRefusesAFifthDigit) {
  t.keys.Type("12a3x45\r");
  EXPECT_EQ(Build(t.app, 10, 5, 4, "0123456789", "", true), "1234");
  EXPECT_EQ(LowTones(), 1);
  EXPECT_EQ(t.Text(10, 5, 4), "1234");
  EXPECT_EQ(t.At(10, 5).attr,
            MakeAttr(t.app.set.cbar_fore, t.app.set.cbar_back));
  EXPECT_EQ(t.Text(10, 9, 1), " ");  // nothing drawn past the field
}

TEST_F(LineEditorTest, TypedCharactersAreComparedAndKeptInUpperCase) {
  t.keys.Type("bBcq\r");
  EXPECT_EQ(Build(t.app, 3, 1, 8, "abc", "", true), "BBC");
}

TEST_F(LineEditorTest, InsertModeShiftsAndOverwriteReplacesAndTheModeIsKept) {
  ASSERT_TRUE(t.app.insert_mode);
  t.keys.Ext(kHome);
  t.keys.Type("X");    // XABCD
  t.keys.Ext(kIns);    // overwrite from here on
  t.keys.Type("Y\r");  // XYBCD
  EXPECT_EQ(Build(t.app, 5, 1, 6, kLetters, "ABCD", true), "XYBCD");
  EXPECT_FALSE(t.app.insert_mode);

  // The next field starts in overwrite mode.
  t.keys.Ext(kHome);
  t.keys.Type("Z\r");
  EXPECT_EQ(Build(t.app, 5, 1, 6, kLetters, "ABCD", true), "ZBCD");
}

TEST_F(LineEditorTest, InsertIntoAFullFieldDropsTheLastCharacter) {
  t.keys.Ext(kHome);
  t.keys.Type("X");
  t.keys.Ext(kEnd);    // after the last non-blank: the end of the field
  t.keys.Type("Y");    // past the end: refused
  t.keys.Ext(kLeft);   // on the last cell
  t.keys.Type("Z\r");  // inserted there, replacing it
  EXPECT_EQ(Build(t.app, 5, 1, 4, kLetters, "ABCD", true), "XABZ");
  EXPECT_EQ(LowTones(), 1);
}

TEST_F(LineEditorTest, BackspaceAndDelete) {
  t.keys.Ext(kHome);
  t.keys.Type("\b");  // at the start: the error tone
  t.keys.Ext(kRight);
  t.keys.Ext(kRight);
  t.keys.Type("\b");  // removes B: ACDE, cursor on C
  t.keys.Ext(kDel);   // removes C: ADE
  t.keys.Type("\r");
  EXPECT_EQ(Build(t.app, 5, 1, 6, kLetters, "ABCDE", true), "ADE");
  EXPECT_EQ(LowTones(), 1);
  EXPECT_EQ(t.Text(5, 1, 6), "ADE   ");
}

TEST_F(LineEditorTest, CursorStaysWithinTheTextAndOneCellAfterIt) {
  t.keys.Ext(kLeft);  // from after "AB" onto B
  t.keys.Ext(kHome);
  t.keys.Ext(kLeft);                               // at the start already
  for (int i = 0; i < 5; ++i) t.keys.Ext(kRight);  // stops after "AB"
  t.keys.Type("C\r");
  EXPECT_EQ(Build(t.app, 5, 1, 8, kLetters, "AB", true), "ABC");
}

TEST_F(LineEditorTest, EscClearsTheFieldThenReturnsEmpty) {
  t.keys.Type("\x1b");
  t.keys.Type("\x1b");
  EXPECT_EQ(Build(t.app, 8, 10, 6, kLetters, "HELLO", true), "");
  EXPECT_EQ(t.Text(8, 10, 6), "      ");

  t.keys.Type("\x1bnew\r");
  EXPECT_EQ(Build(t.app, 8, 10, 6, kLetters, "HELLO", true), "NEW");
}

TEST_F(LineEditorTest, HiddenEntryShowsStarsUpToTheLastNonBlank) {
  t.keys.Type("a b");
  t.keys.Ext(kHome);
  t.keys.Type("\r");
  // A hidden entry (the password) keeps the letters as typed.
  EXPECT_EQ(Build(t.app, 12, 20, 6, kLetters, "", false), "a b");
  EXPECT_EQ(t.Text(12, 20, 6), "***   ");
}

TEST_F(LineEditorTest, EnterTrimsBlanksAndOtherKeysAreIgnored) {
  t.keys.Ext(59 + 1);  // F2: nothing
  t.keys.Type("\t\r");
  EXPECT_EQ(Build(t.app, 5, 1, 8, kLetters, " AB  ", true), "AB");
}

// A resource file holding one screen block: the pop-up "editkeys", a
// 10 x 1 box reading "EDIT  KEYS".
std::string EditKeysResource() {
  const std::string key = "scr_data_editkeys";
  const std::string payload = std::string{10, 1} + "EDIT  KEYS";
  std::string stored = key;
  stored.resize(30, ' ');
  const int position = 8 + 2 + 34 + 1;
  std::string out = "VEXA2GUI";
  out += std::string{1, 0};  // one block
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>(position >> 8 * i));
  out += stored;
  out += static_cast<char>(key.size()) + key;
  out += std::string{static_cast<char>(payload.size()), 0} + payload;
  return out;
}

TEST_F(LineEditorTest, F1ShowsTheEditingKeysAndTheFieldGoesOn) {
  t.dir.Write("VEXA2GUI.BIN", EditKeysResource());
  t.app.gui.installed.clear();
  LoadATable(t.app);
  t.keys.Type("ab");
  t.keys.Ext(59);    // F1: the pop-up waits for a key
  t.keys.Type("x");  // ends the pop-up, is not typed
  t.keys.Type("c\r");
  EXPECT_EQ(Build(t.app, 13, 1, 6, kLetters, "", true), "ABC");
  EXPECT_TRUE(t.speaker.tones.empty());  // this pop-up comes without a tone
  EXPECT_EQ(t.Text(13, 1, 6), "ABC   ");
  EXPECT_EQ(t.Text(13, 36, 10), std::string(10, ' '));  // box taken away
}

TEST_F(LineEditorTest, RowAndColumnZeroMeanTheCursor) {
  t.screen.Locate(7, 20);
  t.keys.Type("ok\r");
  EXPECT_EQ(Build(t.app, 0, 0, 3, kLetters, "", true), "OK");
  EXPECT_EQ(t.Text(7, 20, 3), "OK ");
}

TEST_F(LineEditorTest, YesOrNoWithSafetyOffTakesTheDefaultAtOnce) {
  t.app.set.safety = false;
  t.keys.Type("n");
  EXPECT_TRUE(YesOrNo(t.app, true, true));
  EXPECT_FALSE(YesOrNo(t.app, true, false));
  EXPECT_EQ(t.keys.Pending(), 1u);
  EXPECT_EQ(t.Text(1), std::string(80, ' '));
}

TEST_F(LineEditorTest, YesOrNoAnswersAndPausesHalfASecond) {
  struct Case {
    std::string keys;
    bool def;
    bool answer;
    std::string shown;
    int tones;
  } cases[] = {
      {"y", false, true, " [y/N]  Yes.", 0},
      {"N", true, false, " [Y/n]  No.", 0},
      {"\r", true, true, " [Y/n]  Yes.", 0},
      {"\r", false, false, " [y/N]  No.", 0},
      {"x\x1bY", false, true, " [y/N]  Yes.", 2},
  };
  for (const Case& c : cases) {
    test::TestApp a;
    a.FullScreen();
    a.screen.Locate(21, 6);
    a.keys.Type(c.keys);
    const int64_t before = a.clock.Peek();
    EXPECT_EQ(YesOrNo(a.app, true, c.def), c.answer) << c.keys;
    EXPECT_EQ(a.Text(21, 6, static_cast<int>(c.shown.size())), c.shown);
    EXPECT_GE(a.clock.Peek() - before, 500);
    EXPECT_LT(a.clock.Peek() - before, 1500);
    EXPECT_EQ(static_cast<int>(a.speaker.tones.size()), c.tones) << c.keys;
  }
}

TEST_F(LineEditorTest, YesOrNoWithoutPromptShowsOnlyTheAnswer) {
  t.screen.Locate(21, 6);
  t.keys.Type("n");
  EXPECT_FALSE(YesOrNo(t.app, false, true));
  EXPECT_EQ(t.Text(21, 6, 5), " No. ");
  EXPECT_EQ(t.At(21, 7).attr, MakeAttr(15, 1));
}

}  // namespace
}  // namespace vx2
