#include "select/text_match.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "select/search.h"
#include "select/select_rig.h"
#include "selectview/search_form.h"

namespace vx2 {
namespace {

// The text criterion for every byte value: item b holds "x", b, "x"; the
// form's text "X", B, "X" finds exactly the items whose byte upper-cases
// to B. Only a to z change case; the letters of the PC character set
// above 127 (0x84 and 0x8E, ä and Ä) stay apart.
TEST(TextMatchTest, EveryByteValueUpperCasesAsTheSystemDoes) {
  test::SelectRig r;
  fixture::Packet p;
  for (int b = 0; b < 256; ++b) {
    fixture::Item item;
    item.text = std::string("x") + static_cast<char>(b) + "x";
    p.Add(item);
  }
  r.Load(p);
  auto upper = [](int b) { return b >= 'a' && b <= 'z' ? b - 32 : b; };
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(UpperByte(static_cast<uint8_t>(b)), upper(b)) << b;
  }
  for (int want = 0; want < 256; ++want) {
    if (upper(want) != want) continue;  // a small letter is never typed
    SearchCriteria& s = r.t.app.search;
    s.Reset();
    s.text = std::string("X") + static_cast<char>(want) + "X";
    s.text.resize(72, ' ');
    s.text_set = 255;
    std::vector<int> found, expected;
    for (int b = 0; b < 256; ++b) {
      if (IsMatch(r.t.app, b + 1) == kMatch) found.push_back(b);
      if (upper(b) == want) expected.push_back(b);
    }
    EXPECT_EQ(found, expected) << "byte " << want;
  }
}

// The search against upper-casing a copy and looking for the text in it,
// on texts made of few bytes so that partial matches abound.
TEST(TextMatchTest, FindsWhatACopyInUpperCaseHolds) {
  const std::string alphabet = std::string("aAbB \x84\x8E") + '\0';
  std::mt19937 rng(11);
  for (int round = 0; round < 4000; ++round) {
    std::string text(rng() % 40, ' ');
    for (char& c : text) c = alphabet[rng() % alphabet.size()];
    std::string needle(rng() % 7, ' ');
    for (char& c : needle) c = alphabet[rng() % alphabet.size()];
    std::string upper = text;
    for (char& c : upper)
      c = static_cast<char>(UpperByte(static_cast<uint8_t>(c)));
    const bool expected = upper.find(needle) != std::string::npos;
    EXPECT_EQ(UpperSearch(needle).In(text), expected)
        << "needle \"" << needle << "\" in \"" << text << "\"";
  }
}

// The text is read in pieces: a match across two of them, at the very
// start and at the very end of the longest text counts, one cut short by
// the end of the text does not. A blanked item (examined with include
// deleted) may be longer than a text can be: it is not searched.
TEST(TextMatchTest, MatchesAcrossThePiecesOfALongText) {
  test::SelectRig r;
  struct Case {
    size_t length;
    size_t at;  // where "needle" is written over the y's
    std::string word;
    bool blanked;
    bool match;
  };
  const Case cases[] = {
      {10000, 4093, "needle", false, true},
      {10000, 8190, "needle", false, true},
      {10000, 0, "needle", false, true},
      {32767, 32767 - 6, "needle", false, true},
      {10000, 10000 - 5, "needl", false, false},
      {32767, 100, "needle", true, true},
      {32768, 100, "needle", true, false},
  };
  fixture::Packet p;
  for (const Case& c : cases) {
    fixture::Item item;
    item.text.assign(c.length, 'y');
    item.text.replace(c.at, c.word.size(), c.word);
    if (c.blanked) item.main_type = fixture::kBlankedMainType;
    p.Add(item);
  }
  r.Load(p);
  ASSERT_TRUE(ApplyFieldEntry(r.t.app.search, 'K', "NEEDLE"));
  r.t.app.search.include_deleted = 255;
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(IsMatch(r.t.app, static_cast<int32_t>(i + 1)) == kMatch,
              cases[i].match)
        << "length " << cases[i].length << " at " << cases[i].at;
  }
}

}  // namespace
}  // namespace vx2
