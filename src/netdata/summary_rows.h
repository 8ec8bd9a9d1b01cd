// The rows of the packet summary: one per item type (main type, minor type
// and, for sub-board traffic, the sub), with how many items, how old, how
// many bytes, and how many of them are tagged or deleted.
#ifndef VX2_NETDATA_SUMMARY_ROWS_H_
#define VX2_NETDATA_SUMMARY_ROWS_H_

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace vx2 {

struct App;
struct CurrentItem;

// The most rows a summary holds: the count is a 16-bit value.
inline constexpr int kMaxSummaryRows = 32767;
inline constexpr int kSubtypeWidth = 7;

struct SummaryRow {
  uint16_t main_type = 0;
  uint16_t minor_type = 0;
  // 7 characters: blanks for a type without a subtype, else the subtype
  // text right-aligned when it is a number and left-aligned otherwise.
  std::string subtype = std::string(kSubtypeWidth, ' ');
  int32_t count = 0;
  int32_t oldest = -1;  // age in whole days
  int32_t newest = std::numeric_limits<int32_t>::max();
  // 24 + 2 x list length + text length of every item; kept in 64 bits,
  // since one type of a large packet passes 2 GiB.
  int64_t bytes = 0;
  int32_t tagged = 0;
  int32_t deleted = 0;
  // The first item of the type: the item whose sub the sub view looks up.
  int32_t first_item = 0;
};

// Main types whose items carry a subtype text and belong to a sub: 3 and
// 5 (posts and e-mail to subs, by minor type), 16 to 19 and 26.
bool HasSubtype(uint32_t main_type);
// Main types 16 to 19 and 26: items of one type to different subs are
// told apart by their sub.
bool SubIdentifies(uint32_t main_type);

// The subtype field of a row for an item of a main type with its subtype
// text (as item reading gives it).
std::string SummarySubtype(uint32_t main_type, const std::string& text);

// Whether the item read into the current item record belongs to the row:
// the same main and minor type and, for main types 16 to 19 and 26, the
// same sub.
bool OfSummaryRow(const SummaryRow& row, const CurrentItem& item);

// The order of the rows: the main type and the minor type as 5 digits each,
// then the subtype field, compared as bytes.
std::string SummarySortKey(const SummaryRow& row);

// Builds the rows for the whole packet, sorted, with its progress on the
// message lines; at most kMaxSummaryRows (the rest of the packet is left
// out after a message). False, with no rows, when an item cannot be read.
// The items' heads are read straight through the packet file, as the
// pre-scan reads it; the current item record is left alone.
bool MakeSummary(App& app, std::vector<SummaryRow>* rows);

}  // namespace vx2

#endif  // VX2_NETDATA_SUMMARY_ROWS_H_
