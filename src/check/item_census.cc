#include "check/item_census.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "items/helpers.h"
#include "items/index_record.h"
#include "items/item_types.h"
#include "netdata/node_database.h"
#include "platform/error_numbers.h"
#include "startup/app.h"

namespace vx2::check {
namespace {

constexpr int kHoursPerDay = 24;
// The nonexistent-node list's limits: ages up to 999 days, 32767 nodes.
constexpr int32_t kMaxAgeDays = 999;
constexpr size_t kMaxNodes = 32767;
// The bytes after an item's list that hold its subtype.
constexpr int kSubtypeBytes = 8;

// The subtype tells two rows of the same types apart only for the sub
// requests and responses and the posts by name; the minor type does it
// for the others.
bool SubtypeSeparates(uint32_t main_type) {
  return (main_type >= 16 && main_type <= 19) || main_type == 26;
}

const std::string kNone;

}  // namespace

CensusTaker::CensusTaker(App& app)
    : app_(app),
      now_(Stamp(app)),
      nodes_(app.nodes.Loaded()),
      known_(nodes_ ? 65536 : 0, -1) {}

int32_t CensusTaker::SubtypeNumber(const std::string& subtype) {
  // Items of one sub often follow each other.
  if (!subtypes_.empty() && subtypes_.back() == subtype) {
    return static_cast<int32_t>(subtypes_.size()) - 1;
  }
  const auto [at, added] = subtype_numbers_.try_emplace(
      subtype, static_cast<int32_t>(subtypes_.size()));
  if (added) subtypes_.push_back(subtype);
  return at->second;
}

bool CensusTaker::Known(uint16_t node) {
  int8_t& k = known_[node];
  if (k < 0) k = FindNode(app_, node) > 0 ? 1 : 0;
  return k == 1;
}

CensusTaker::Seen CensusTaker::Describe(const CurrentItem& item) {
  Seen s;
  s.seen = true;
  s.text_length = item.header.text_length;
  s.main_type = static_cast<uint16_t>(item.main_type);
  s.minor_type = static_cast<uint16_t>(item.minor_type);
  s.dest_count = item.header.dest_count;
  s.days = AgeHours(now_, item.header.stamp) / kHoursPerDay;
  if (SubtypeSeparates(item.main_type)) s.subtype = SubtypeNumber(item.subtype);
  s.unknown_at = static_cast<uint32_t>(unknown_.size());
  if (nodes_) {
    // 0 names no node: the destination of a blanked item.
    for (uint16_t node : item.dests) {
      if (node != 0 && !Known(node)) unknown_.push_back(node);
    }
  }
  s.unknown_count = static_cast<uint16_t>(
      std::min<size_t>(unknown_.size() - s.unknown_at, UINT16_MAX));
  return s;
}

void CensusTaker::Taken(ScanState& state, int32_t n, const ItemHeader& header) {
  const size_t count = header.dest_count > 0 ? header.dest_count : 0;
  const uint8_t* head = nullptr;
  // An item not seen here is read again at the end.
  if (state.packet.Fetch(state.start, kHeaderSize + 2 * count + kSubtypeBytes,
                         &head) != err::kNone) {
    return;
  }
  DecodeHead(head, app_.pkt.host_node, item_);
  if (seen_.size() < static_cast<size_t>(n)) {
    // Room as the index writer guesses it: only what is used is touched.
    if (seen_.empty())
      seen_.reserve(static_cast<size_t>(state.packet.Length() / 64 + 16));
    seen_.resize(static_cast<size_t>(n));
  }
  seen_[static_cast<size_t>(n - 1)] = Describe(item_);
}

bool CensusTaker::Finish(Census* out) {
  *out = Census{};
  // The rows by main type, minor type and subtype number.
  std::vector<Counted> counted;
  std::unordered_map<uint64_t, size_t> row_at;
  const auto key_of = [](const Seen& s) {
    return uint64_t{s.main_type} << 48 | uint64_t{s.minor_type} << 32 |
           static_cast<uint32_t>(s.subtype + 1);
  };
  std::vector<UnknownNode>& nodes = out->unknown.nodes;
  std::unordered_map<uint16_t, size_t> node_at;
  const int32_t count = app_.pkt.item_count;
  TypeRow* row = nullptr;
  uint64_t row_key = 0;
  for (int32_t n = 1; n <= count; ++n) {
    IndexRecord r;
    if (ReadIndex(app_, n, &r) != err::kNone) return false;
    Seen s = static_cast<size_t>(n) <= seen_.size()
                 ? seen_[static_cast<size_t>(n - 1)]
                 : Seen{};
    // The recovery blanked it, made it, or made it longer: read it now.
    if (!s.seen || s.text_length != r.text_length ||
        s.main_type != r.main_type || s.minor_type != r.minor_type) {
      if (!GetItem(app_, n)) return false;
      s = Describe(app_.item);
    }
    const int32_t days = s.days;
    const int64_t size = kHeaderSize +
                         2 * int64_t{std::max<int16_t>(0, s.dest_count)} +
                         s.text_length;
    // Items of one type often follow each other.
    const uint64_t key = key_of(s);
    if (row == nullptr || row_key != key) {
      auto [it, fresh] = row_at.try_emplace(key, counted.size());
      if (fresh) {
        Counted c;
        c.row.main_type = s.main_type;
        c.row.minor_type = s.minor_type;
        c.row.subtype =
            s.main_type == 3 || s.main_type == 5 ? std::to_string(s.minor_type)
            : s.subtype >= 0 ? subtypes_[static_cast<size_t>(s.subtype)]
                             : kNone;
        c.row.newest_days = days;
        c.subtype = s.subtype;
        c.first_item = n;
        counted.push_back(std::move(c));
      }
      row = &counted[it->second].row;
      row_key = key;
    }
    ++row->count;
    row->bytes += size;
    row->oldest_days = std::max(row->oldest_days, days);
    row->newest_days = std::min(row->newest_days, days);
    if (s.unknown_count == 0) continue;
    UnknownDestinations& u = out->unknown;
    if (u.first_items.size() < UnknownDestinations::kMaxListed) {
      u.first_items.push_back(n);
    }
    ++u.items;
    const auto age = static_cast<uint16_t>(std::min(days, kMaxAgeDays));
    for (uint32_t k = 0; k < s.unknown_count; ++k) {
      const uint16_t node = unknown_[s.unknown_at + k];
      auto [at, added] = node_at.try_emplace(node, nodes.size());
      if (added) {
        if (nodes.size() >= kMaxNodes) {
          node_at.erase(at);
          continue;
        }
        nodes.push_back(UnknownNode{node, 0, age, age});
      }
      UnknownNode& e = nodes[at->second];
      ++e.destinations;
      e.oldest_days = std::max(e.oldest_days, age);
      e.newest_days = std::min(e.newest_days, age);
    }
  }
  // In the summary's order: by main type, minor type and sub's name.
  const auto name = [&](const Counted& c) -> const std::string& {
    return c.subtype >= 0 ? subtypes_[static_cast<size_t>(c.subtype)] : kNone;
  };
  std::sort(counted.begin(), counted.end(),
            [&](const Counted& a, const Counted& b) {
              return std::tie(a.row.main_type, a.row.minor_type, name(a)) <
                     std::tie(b.row.main_type, b.row.minor_type, name(b));
            });
  for (Counted& c : counted) {
    c.row.label =
        ItemName(app_, c.first_item, c.row.main_type, c.row.minor_type);
    out->types.push_back(std::move(c.row));
  }
  return true;
}

}  // namespace vx2::check
