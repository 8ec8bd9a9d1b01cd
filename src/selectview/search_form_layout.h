// Where the search form's values are painted. Rows are those of a 25-line
// screen, where the form fills the screen from row 1; on 43 and 50 lines
// the form and its fields move down 9 and 12 rows (MidRow).
#ifndef VX2_SELECTVIEW_SEARCH_FORM_LAYOUT_H_
#define VX2_SELECTVIEW_SEARCH_FORM_LAYOUT_H_

namespace vx2::search_form {

constexpr int kFormRow = 1;
constexpr int kFormCol = 1;

struct Field {
  char key;
  int row;
  int col;
  int width;
};

constexpr Field kMainType{'A', 4, 20, 4};
constexpr Field kMinorType{'B', 5, 20, 7};
constexpr Field kSubtype{'C', 6, 20, 7};
constexpr Field kFrom{'D', 7, 20, 11};
constexpr Field kTo{'E', 8, 20, 11};
constexpr Field kAge{'F', 4, 67, 5};
constexpr Field kLength{'G', 5, 67, 7};
constexpr Field kMethod{'H', 6, 67, 5};
constexpr Field kIncludeDeleted{'I', 7, 67, 1};
constexpr Field kMatchAll{'J', 8, 67, 1};
constexpr Field kText{'K', 11, 5, 72};

constexpr Field kFields[] = {
    kMainType, kMinorType, kSubtype,        kFrom,     kTo,  kAge,
    kLength,   kMethod,    kIncludeDeleted, kMatchAll, kText};

}  // namespace vx2::search_form

#endif  // VX2_SELECTVIEW_SEARCH_FORM_LAYOUT_H_
