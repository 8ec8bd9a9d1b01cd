// Extraction: the readable text of e-mails and posts of the loaded packet
// written to a plain text file, with or without a boxed header block per
// item and the BBS's formatting codes, as the operator chooses.
#ifndef VX2_EXTRACTVIEW_EXTRACT_H_
#define VX2_EXTRACTVIEW_EXTRACT_H_

#include <cstdint>
#include <string>

namespace vx2 {

struct App;

// Which items one extraction visits.
struct ExtractRequest {
  enum class Mode {
    kItem,   // the start item only
    kRange,  // a range asked from the operator, with the two filters
    kType,   // every item of one packet-summary row's type
  };
  Mode mode = Mode::kItem;
  int32_t start_item = 0;
  bool matching_only = false;  // range: items that satisfy the search form
  bool tagged_only = false;    // range: tagged items
  // The summary row's type identity: main type, minor type and subtype
  // text (a number counts as no subtype).
  uint32_t main_type = 0;
  uint32_t minor_type = 0;
  std::string subtype;

  static ExtractRequest Item(int32_t item);
  static ExtractRequest Range(bool matching_only, bool tagged_only);
  static ExtractRequest OfType(uint32_t main_type, uint32_t minor_type,
                               const std::string& subtype);
};

// Asks where and under which name to write, append or overwrite, what to
// include and (for a range) which items, then writes them. Only items of
// main types 2, 3, 5, 7 and 26 with text method 0 are written. Returns the
// number of items written: 0 when the operator cancels, on a refusal and
// after a full disk (each with its message). The current item record is
// left holding the last item visited: the caller reads its own again.
int32_t Extract(App& app, const ExtractRequest& request);

// The count message of the callers: n + " item" (+ "s") + " extracted".
std::string ExtractedText(int32_t n);

}  // namespace vx2

#endif  // VX2_EXTRACTVIEW_EXTRACT_H_
