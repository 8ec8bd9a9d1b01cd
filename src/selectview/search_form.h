// The search form: editing it (SetSearch), painting its values
// (ShowSearchForm) and turning a field entry into criteria.
#ifndef VX2_SELECTVIEW_SEARCH_FORM_H_
#define VX2_SELECTVIEW_SEARCH_FORM_H_

#include <string>

#include "select/search_criteria.h"

namespace vx2 {

struct App;

// Edits the form until ESC; leaves it on the screen.
void SetSearch(App& app);
// Paints every value of the form into the "searchform" block.
void ShowSearchForm(App& app);

// An entry typed into field A..H or K (as the line editor returns it:
// trimmed, letters in upper case). Empty clears the criterion; an entry
// that fails its checks leaves it as it was. False when it was ignored.
bool ApplyFieldEntry(SearchCriteria& s, char field, const std::string& text);
// The text a field starts with when it is edited.
std::string FieldStartText(const SearchCriteria& s, char field);

}  // namespace vx2

#endif  // VX2_SELECTVIEW_SEARCH_FORM_H_
