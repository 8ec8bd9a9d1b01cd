// The one search form of the run.
#ifndef VX2_SELECT_SEARCH_CRITERIA_H_
#define VX2_SELECT_SEARCH_CRITERIA_H_

#include <cstdint>
#include <string>

namespace vx2 {

// Operator codes: 0 not set, 1 "<", 2 ">", 3 "<>", 4 "=", 5 "<=", 6 ">=".
struct SearchCriteria {
  uint16_t main_value = 0;
  uint8_t main_op = 0;
  uint16_t minor_value = 0;
  uint8_t minor_op = 0;
  std::string subtype = std::string(7, ' ');
  uint8_t subtype_set = 0;
  uint16_t from_user = 0;
  uint16_t from_node = 0;
  uint8_t from_set = 0;
  uint16_t to_user = 0;
  uint16_t to_node = 0;
  uint8_t to_set = 0;
  uint16_t age_value = 0;
  uint8_t age_op = 0;
  uint16_t length_value = 0;
  uint8_t length_op = 0;
  uint16_t method_value = 0;
  uint8_t method_op = 0;
  std::string text = std::string(72, ' ');
  uint8_t text_set = 0;
  uint8_t include_deleted = 0;
  uint8_t match_all = 255;

  // Back to the empty form: nothing set, match all on.
  void Reset() { *this = SearchCriteria{}; }
};

// The number of set criteria (0..9); the two options never count.
int CountSFlags(const SearchCriteria& s);

}  // namespace vx2

#endif  // VX2_SELECT_SEARCH_CRITERIA_H_
