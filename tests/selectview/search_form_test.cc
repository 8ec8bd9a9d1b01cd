/*
 * Checks how text entered in the search form becomes stored criteria, and how the form reads keys
 * and paints the values. The SearchFieldTest cases call ApplyFieldEntry with a field letter and a
 * text, and FieldStartText for the way back from criteria to text. The SetSearchTest cases run the
 * whole form on scripted keys, which end with the ESC that leaves it. A refused entry keeps the
 * old value while an empty one clears the field, so many cases start from a known old value to
 * tell the two apart.
 */
#include "selectview/search_form.h"

#include <gtest/gtest.h>

#include <string>

#include "select/search_criteria.h"
#include "select/select_rig.h"

namespace vx2 {
namespace {

// A numeric criterion before and after an entry.
struct NumericCase {
  // The letter that selects the field in the form. ApplyFieldEntry takes it in upper case here,
  // while the form accepts lower case as well.
  char field;
  const char* text;
  int op;     // expected operator code
  int value;  // expected value
};

// Operator codes are 1 "<", 2 ">", 3 "<>", 4 "=", 5 "<=" and 6 ">=", with 0 for no criterion. A
// number alone means "=", and the two signs of a pair may come in either order. Ranges differ by
// field: A takes 1 to 64, B 0 to 65535, and F, G and H end at 999, 32767 and 998.
TEST(SearchFieldTest, NumericEntries) {
  // Every case starts from operator 2 (">") and value 9, which an ignored
  // entry leaves as it was.
  const NumericCase cases[] = {
      {'A', "5", 4, 5},         {'A', "=5", 4, 5},
      {'A', "5.0", 4, 5},       {'A', "=<5", 5, 5},
      {'A', "<=5", 5, 5},       {'A', "<>7", 3, 7},
      {'A', "><7", 3, 7},       {'A', ">=3", 6, 3},
      {'A', "=>3", 6, 3},       {'A', "<64", 1, 64},
      {'A', "0", 2, 9},         {'A', "65", 2, 9},
      {'A', "=", 2, 9},         {'A', "<<5", 2, 9},
      {'A', "5<", 2, 9},        {'A', "=<", 2, 9},
      {'A', "", 0, 0},          {'B', "0", 4, 0},
      {'B', "65535", 4, 65535}, {'B', "65536", 2, 9},
      {'B', "2.5", 4, 2},  // an exact half goes to the even number
      {'B', "3.5", 4, 4},       {'F', "999", 4, 999},
      {'F', "1000", 2, 9},      {'G', "32767", 4, 32767},
      {'G', "32768", 2, 9},     {'H', "998", 4, 998},
      {'H', "999", 2, 9},       {'H', "", 0, 0},
  };
  for (const NumericCase& c : cases) {
    SCOPED_TRACE(std::string(1, c.field) + " \"" + c.text + "\"");
    SearchCriteria s;
    uint16_t* value = nullptr;
    uint8_t* op = nullptr;
    // Points at the value and operator that belong to the letter, so that one pair of checks
    // serves all five fields. The default branch is field H.
    switch (c.field) {
      case 'A':
        value = &s.main_value;
        op = &s.main_op;
        break;
      case 'B':
        value = &s.minor_value;
        op = &s.minor_op;
        break;
      case 'F':
        value = &s.age_value;
        op = &s.age_op;
        break;
      case 'G':
        value = &s.length_value;
        op = &s.length_op;
        break;
      default:
        value = &s.method_value;
        op = &s.method_op;
        break;
    }
    *value = 9;
    *op = 2;
    ApplyFieldEntry(s, c.field, c.text);
    EXPECT_EQ(*op, c.op);
    EXPECT_EQ(*value, c.value);
  }
}

// An address entry and the set mark, user and node expected after it. The mark is 255 for set and
// 0 for unset.
struct AddressCase {
  char field;
  const char* text;
  int set;
  int user;
  int node;
};

// A number without "@" is a node, and its user is stored as 0. Nodes run from 1 to 65535 and users
// up to 32767, so "32767@1" is taken while "32768@1" leaves 2@3 in place.
TEST(SearchFieldTest, AddressEntries) {
  // Every case starts from 2@3, set.
  const AddressCase cases[] = {
      {'D', "@0", 255, 2, 3},        {'D', "0", 255, 2, 3},
      {'D', "0@5", 255, 0, 5},       {'D', "1@40000", 255, 1, 40000},
      {'D', "@5", 255, 0, 5},        {'D', "5", 255, 0, 5},
      {'D', "1", 255, 0, 1},  // the lowest node, alone
      {'D', "@1", 255, 0, 1},
      {'D', "65535", 255, 0, 65535}, {'D', "65536", 255, 2, 3},
      {'D', "123456", 255, 2, 3},  // six digits are too long for a node
      {'D', "@123456", 255, 2, 3},   {'D', "@65536", 255, 2, 3},
      {'D', "5@", 255, 2, 3},        {'D', "32767@1", 255, 32767, 1},
      {'D', "32768@1", 255, 2, 3},   {'D', "1@0", 255, 2, 3},
      {'D', "1@2@3", 255, 2, 3},     {'D', "", 0, 0, 0},
      {'E', "0@5", 255, 0, 5},       {'E', "", 0, 0, 0},
  };
  for (const AddressCase& c : cases) {
    SCOPED_TRACE(std::string(1, c.field) + " \"" + c.text + "\"");
    SearchCriteria s;
    s.from_user = s.to_user = 2;
    s.from_node = s.to_node = 3;
    s.from_set = s.to_set = 255;
    ApplyFieldEntry(s, c.field, c.text);
    // Field D fills the From criterion and field E the To criterion.
    const bool from = c.field == 'D';
    EXPECT_EQ(from ? s.from_set : s.to_set, c.set);
    EXPECT_EQ(from ? s.from_user : s.to_user, c.user);
    EXPECT_EQ(from ? s.from_node : s.to_node, c.node);
  }
}

// A subtype that starts with a digit must be a number from 1 to 65535 and is stored as typed, so
// "1.5" stays "1.5". One that starts with a letter is taken as text.
TEST(SearchFieldTest, SubtypeAndTextEntries) {
  struct Case {
    char field;
    const char* text;
    int set;
    std::string stored;  // without the padding
  };
  const Case cases[] = {
      {'C', "12", 255, "12"},
      {'C', "ABC", 255, "ABC"},
      {'C', "0", 255, "OLD"},
      {'C', "65536", 255, "OLD"},
      {'C', "65535", 255, "65535"},
      // Starting with a digit, the whole text must be the number.
      {'C', "12ab", 255, "OLD"},
      {'C', "1.5", 255, "1.5"},
      {'C', "", 0, ""},
      {'K', "HELLO WORLD", 255, "HELLO WORLD"},
      {'K', "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.field) + " \"" + c.text + "\"");
    SearchCriteria s;
    // With "OLD" in both fields, a refused entry shows as "OLD" and a cleared one as blanks.
    ApplyFieldEntry(s, 'C', "OLD");
    ApplyFieldEntry(s, 'K', "OLD");
    ApplyFieldEntry(s, c.field, c.text);
    const std::string& stored = c.field == 'C' ? s.subtype : s.text;
    // Stored texts are padded with blanks to the width of their field, also when the field is
    // cleared.
    EXPECT_EQ(stored.size(), c.field == 'C' ? 7u : 72u);
    EXPECT_EQ(c.field == 'C' ? s.subtype_set : s.text_set, c.set);
    // Cuts the padding off. In an all-blank text find_last_not_of gives npos, and npos + 1 wraps
    // to 0, so the result is an empty string.
    EXPECT_EQ(stored.substr(0, stored.find_last_not_of(' ') + 1), c.stored);
  }
}

// An address that is refused sets no criterion: the field stays unset.
TEST(SearchFieldTest, ARefusedAddressSetsNothing) {
  for (const char* text : {"123456", "@65536", "0", "5@", "1@0"}) {
    SCOPED_TRACE(text);
    SearchCriteria s;
    EXPECT_FALSE(ApplyFieldEntry(s, 'D', text));
    EXPECT_EQ(s.from_set, 0);
    EXPECT_EQ(CountSFlags(s), 0);
  }
}

// The start text is rebuilt from the stored criteria, not kept as typed: "=<5" comes back as
// "<=5", and user 0 is left out, so "0@5" becomes "@5". Unset fields start empty.
TEST(SearchFieldTest, AFieldStartsWithWhatItHolds) {
  SearchCriteria s;
  ApplyFieldEntry(s, 'A', "=<5");
  ApplyFieldEntry(s, 'B', "=7");
  ApplyFieldEntry(s, 'D', "0@5");
  ApplyFieldEntry(s, 'E', "1@40000");
  ApplyFieldEntry(s, 'C', "SUB");
  EXPECT_EQ(FieldStartText(s, 'A'), "<=5");
  EXPECT_EQ(FieldStartText(s, 'B'), "7");  // "=" is not shown
  EXPECT_EQ(FieldStartText(s, 'D'), "@5");
  EXPECT_EQ(FieldStartText(s, 'E'), "1@40000");
  EXPECT_EQ(FieldStartText(s, 'C'), "SUB");
  EXPECT_EQ(FieldStartText(s, 'F'), "");
  EXPECT_EQ(FieldStartText(s, 'K'), "");
}

TEST(SetSearchTest, KeysEditTheFormAndItsValuesArePainted) {
  test::SelectRig r;
  App& app = r.t.app;
  // Switched on first, so that the check after the run can show that the form turned it back on.
  app.set.clock = true;
  r.Type("a=<5\r");  // lower-case letters select fields too
  r.Type("D0@5\r");
  r.Type("Ktext\r");  // letters come back in upper case
  // These two fields are switches and take no Enter. Each key flips its value, include_deleted
  // from 0 to 255 and match_all from 255 to 0.
  r.Type("IJ");
  r.Type("x");  // no field: the low tone
  r.Type("\x1b");
  ASSERT_TRUE(r.Run([&] { SetSearch(app); }));
  EXPECT_EQ(app.search.main_op, 5);
  EXPECT_EQ(app.search.main_value, 5);
  EXPECT_EQ(app.search.from_node, 5);
  EXPECT_EQ(app.search.from_set, 255);
  EXPECT_EQ(app.search.text.substr(0, 5), "TEXT ");
  EXPECT_EQ(app.search.include_deleted, 255);
  EXPECT_EQ(app.search.match_all, 0);
  EXPECT_EQ(r.LoTones(), 1);
  // The values at their places on a 25-line screen.
  EXPECT_EQ(r.t.Text(4, 20, 4), "<=5 ");
  EXPECT_EQ(r.t.Text(7, 20, 11), "@5         ");
  EXPECT_EQ(r.t.Text(11, 5, 5), "TEXT ");
  // A switch that is on shows character 254 in its cell, and one that is off shows a blank.
  EXPECT_EQ(r.t.At(7, 67).ch, 254);
  EXPECT_EQ(r.t.At(8, 67).ch, ' ');
  EXPECT_EQ(r.t.At(4, 20).attr, 0x1F);
  EXPECT_EQ(r.t.At(7, 67).attr, 0x1B);
  // The clock stays off the form's top row while a field is edited.
  EXPECT_TRUE(app.set.clock);  // back on after the editing
  EXPECT_NE(r.t.Text(1).find("Search Form"), std::string::npos);
  // The labels of the form stand beside the fields.
  EXPECT_NE(r.t.Text(4, 1, 19).find("Main type"), std::string::npos);
}

// The form keeps its layout and moves down as a whole, by 9 rows on 43 lines and 12 on 50. The
// value of field A, on row 4 of a 25-line screen, is then on row 13 or 16.
TEST(SetSearchTest, OnTallerScreensTheFormMovesDownAndSaysWhatToDo) {
  for (const int lines : {43, 50}) {
    SCOPED_TRACE(lines);
    test::SelectRig r;
    App& app = r.t.app;
    SetMode(app, lines);
    ApplyFieldEntry(app.search, 'A', "7");
    r.Type("\x1b");
    ASSERT_TRUE(r.Run([&] { SetSearch(app); }));
    const int down = lines == 43 ? 9 : 12;
    EXPECT_EQ(r.t.At(1 + down, 1).ch, 201);  // the frame's corner
    EXPECT_EQ(r.t.Text(4 + down, 20, 4), "7   ");
    const int line1 = lines == 43 ? 39 : 46;
    EXPECT_EQ(r.t.Text(line1, 6, 35),
              "Enter search criteria " +
                  std::string(1, static_cast<char>(254)) + " ESC to exit");
  }
}

// Both switches are first set against their start values, since clearing must bring
// include_deleted back to 0 but match_all back to 255.
TEST(SetSearchTest, ZClearsTheFormToItsStartState) {
  test::SelectRig r;
  App& app = r.t.app;
  ApplyFieldEntry(app.search, 'A', "5");
  ApplyFieldEntry(app.search, 'K', "WORD");
  app.search.include_deleted = 255;
  app.search.match_all = 0;
  r.Type("z\x1b");
  ASSERT_TRUE(r.Run([&] { SetSearch(app); }));
  EXPECT_EQ(CountSFlags(app.search), 0);
  EXPECT_EQ(app.search.include_deleted, 0);
  EXPECT_EQ(app.search.match_all, 255);
  EXPECT_EQ(r.t.Text(4, 20, 4), "    ");
}

// The first ESC only empties the field being edited. 65 is above the limit of 64 for field A, so
// Enter keeps ">3" in the criteria and on the screen, and the second ESC leaves the form.
TEST(SetSearchTest, AnInvalidEntryLeavesTheFieldAsItWas) {
  test::SelectRig r;
  App& app = r.t.app;
  ApplyFieldEntry(app.search, 'A', ">3");
  // The field starts with ">3": clear it, type 65, Enter.
  r.Type(
      "A\x1b"
      "65\r\x1b");
  ASSERT_TRUE(r.Run([&] { SetSearch(app); }));
  EXPECT_EQ(app.search.main_op, 2);
  EXPECT_EQ(app.search.main_value, 3);
  EXPECT_EQ(r.t.Text(4, 20, 4), ">3  ");
}

}  // namespace
}  // namespace vx2
