#include "check/item_census.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "items/helpers.h"
#include "items/item_access.h"
#include "items/item_types.h"
#include "netdata/node_database.h"
#include "netdata/nonex_list.h"
#include "startup/app.h"

namespace vx2::check {
namespace {

constexpr int kHoursPerDay = 24;

// The subtype that tells two rows of the same types apart: only for the
// sub requests and responses and the posts by name; the minor type does
// it for the others.
bool SubtypeSeparates(uint32_t main_type) {
  return (main_type >= 16 && main_type <= 19) || main_type == 26;
}

// The subtype a row shows: the one item reading gives for the posts too.
bool SubtypeShown(uint32_t main_type) {
  return main_type == 3 || main_type == 5 || SubtypeSeparates(main_type);
}

using RowKey = std::tuple<uint32_t, uint32_t, std::string>;

}  // namespace

bool TakeCensus(App& app, Census* out) {
  *out = Census{};
  std::map<RowKey, TypeRow> rows;
  std::map<RowKey, int32_t> first_item;
  const bool nodes = app.nodes.Loaded();
  for (int32_t n = 1; n <= app.pkt.item_count; ++n) {
    if (!GetItem(app, n)) return false;
    const CurrentItem& item = app.item;
    const uint32_t main_type = item.main_type;
    const RowKey key{main_type, item.minor_type,
                     SubtypeSeparates(main_type) ? item.subtype : ""};
    auto [it, fresh] = rows.try_emplace(key);
    TypeRow& row = it->second;
    if (fresh) {
      row.main_type = main_type;
      row.minor_type = item.minor_type;
      if (SubtypeShown(main_type)) row.subtype = item.subtype;
      first_item[key] = n;
    }
    const int32_t days = FindAge(app, item.header.stamp) / kHoursPerDay;
    ++row.count;
    row.bytes += item.header.Size();
    row.oldest_days = std::max(row.oldest_days, days);
    row.newest_days = fresh ? days : std::min(row.newest_days, days);
    if (!nodes) continue;
    // 0 names no node: the destination of a blanked item.
    const bool unknown = std::any_of(
        item.dests.begin(), item.dests.end(),
        [&](uint16_t node) { return node != 0 && FindNode(app, node) == 0; });
    if (unknown) {
      UnknownDestinations& u = out->unknown;
      if (u.first_items.size() < UnknownDestinations::kMaxListed) {
        u.first_items.push_back(n);
      }
      ++u.items;
    }
  }
  // The nodes themselves, as the nonexistent-node list counts them.
  if (nodes && out->unknown.items > 0 && CountNonEx(app) > 0) {
    for (const NonExEntry& e : app.nonex) {
      out->unknown.nodes.push_back(
          UnknownNode{e.node, e.count, e.oldest, e.newest});
    }
  }
  for (auto& [key, row] : rows) {
    row.label = ItemName(app, first_item[key], row.main_type, row.minor_type);
    out->types.push_back(std::move(row));
  }
  return true;
}

}  // namespace vx2::check
