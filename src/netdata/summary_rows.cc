#include "netdata/summary_rows.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "items/helpers.h"
#include "items/item_access.h"
#include "items/keyboard.h"
#include "items/questions.h"
#include "packet/item_header.h"
#include "startup/app.h"
#include "ui/screens.h"

namespace vx2 {
namespace {

// The row an item belongs to, as a byte string: main and minor type, and
// the subtype field where it tells the sub.
std::string IdentityOf(uint16_t main_type, uint16_t minor_type,
                       const std::string& subtype) {
  std::string key(4, '\0');
  key[0] = static_cast<char>(main_type >> 8);
  key[1] = static_cast<char>(main_type & 0xFF);
  key[2] = static_cast<char>(minor_type >> 8);
  key[3] = static_cast<char>(minor_type & 0xFF);
  if (SubIdentifies(main_type)) key += subtype;
  return key;
}

}  // namespace

bool HasSubtype(uint32_t main_type) {
  return main_type == 3 || main_type == 5 || SubIdentifies(main_type);
}

bool SubIdentifies(uint32_t main_type) {
  return (main_type >= 16 && main_type <= 19) || main_type == 26;
}

std::string SummarySubtype(const CurrentItem& item) {
  if (!HasSubtype(item.main_type)) return std::string(kSubtypeWidth, ' ');
  const std::string text = item.subtype.substr(0, kSubtypeWidth);
  if (IsNum(text)) return RightIn(text, kSubtypeWidth);
  std::string field = text;
  field.resize(kSubtypeWidth, ' ');
  return field;
}

bool OfSummaryRow(const SummaryRow& row, const CurrentItem& item) {
  if (item.main_type != row.main_type || item.minor_type != row.minor_type) {
    return false;
  }
  return !SubIdentifies(row.main_type) || SummarySubtype(item) == row.subtype;
}

std::string SummarySortKey(const SummaryRow& row) {
  std::string sub = CFix(row.subtype);
  sub.resize(kSubtypeWidth, ' ');
  return RightIn(std::to_string(row.main_type), 5) +
         RightIn(std::to_string(row.minor_type), 5) + sub;
}

bool MakeSummary(App& app, std::vector<SummaryRow>* out) {
  std::vector<SummaryRow>& rows = *out;
  rows.clear();
  Message(app, 1, "Stand by - Generating summary data");
  std::unordered_map<std::string, size_t> row_of;
  int64_t now = Stamp(app);
  const int32_t items = app.pkt.item_count;
  for (int32_t k = 1; k <= items; ++k) {
    GetKey(app, kKeyPoll);  // the clock and the break key stay alive
    if (ProgressDue(app)) {
      Message(app, 2, "Reading #" + std::to_string(k) + "...");
      now = Stamp(app);
    }
    if (!GetItem(app, k)) {
      rows.clear();
      return false;
    }
    if (static_cast<int>(rows.size()) == kMaxSummaryRows) {
      ErrorPause(app, "Packet has too many item types!",
                 "Stopping here with partial data.  Press any key...");
      break;
    }
    const CurrentItem& it = app.item;
    const std::string subtype = SummarySubtype(it);
    const auto main_type = static_cast<uint16_t>(it.main_type);
    const auto minor_type = static_cast<uint16_t>(it.minor_type);
    auto [at, added] = row_of.try_emplace(
        IdentityOf(main_type, minor_type, subtype), rows.size());
    if (added) {
      SummaryRow r;
      r.main_type = main_type;
      r.minor_type = minor_type;
      r.subtype = subtype;
      r.first_item = k;
      rows.push_back(r);
    }
    SummaryRow& r = rows[at->second];
    ++r.count;
    const int32_t days = AgeHours(now, it.header.stamp) / 24;
    r.oldest = std::max(r.oldest, days);
    r.newest = std::min(r.newest, days);
    r.bytes +=
        kHeaderSize +
        2 * static_cast<int64_t>(std::max<int16_t>(0, it.header.dest_count)) +
        it.header.text_length;
    if (it.index.flags & kFlagTagged) ++r.tagged;
    if (it.index.Deleted()) ++r.deleted;
  }

  Message(app, 1, "Stand by - Sorting summary data...");
  Message(app, 2, "");
  std::vector<std::string> keys;
  keys.reserve(rows.size());
  for (const SummaryRow& r : rows) keys.push_back(SummarySortKey(r));
  std::vector<size_t> order(rows.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    GetKey(app, kKeyPoll);
    return keys[a] < keys[b];
  });
  std::vector<SummaryRow> sorted;
  sorted.reserve(rows.size());
  for (size_t i : order) sorted.push_back(std::move(rows[i]));
  rows = std::move(sorted);
  return true;
}

}  // namespace vx2
