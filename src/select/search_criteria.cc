/*
 * Counts the set criteria: five by a nonzero operator, four by a nonzero set byte.
 */
#include "select/search_criteria.h"

namespace vx2 {

int CountSFlags(const SearchCriteria& s) {
  int n = 0;
  for (const uint8_t op :
       {s.main_op, s.minor_op, s.age_op, s.length_op, s.method_op}) {
    if (op != 0) ++n;
  }
  for (const uint8_t set : {s.subtype_set, s.from_set, s.to_set, s.text_set}) {
    if (set != 0) ++n;
  }
  return n;
}

}  // namespace vx2
