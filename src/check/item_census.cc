#include "check/item_census.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "items/helpers.h"
#include "items/index_record.h"
#include "items/item_types.h"
#include "netdata/node_database.h"
#include "platform/bytes.h"
#include "platform/error_numbers.h"
#include "ui/app.h"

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

CensusTaker::Seen CensusTaker::Fields(const ItemHeader& h) const {
  Seen s;
  s.text_length = h.text_length;
  s.main_type = h.main_type;
  s.minor_type = h.minor_type;
  s.dest_count = h.dest_count;
  s.days = AgeHours(now_, h.stamp) / kHoursPerDay;
  return s;
}

void CensusTaker::Unknown(uint16_t node, std::vector<uint16_t>* unknown) {
  // 0 names no node: the destination of a blanked item.
  if (node != 0 && !Known(node)) unknown->push_back(node);
}

CensusTaker::Seen CensusTaker::Describe(const CurrentItem& item,
                                        std::vector<uint16_t>* unknown) {
  Seen s = Fields(item.header);
  if (SubtypeSeparates(item.main_type)) s.subtype = SubtypeNumber(item.subtype);
  unknown->clear();
  if (nodes_) {
    for (uint16_t node : item.dests) Unknown(node, unknown);
  }
  return s;
}

CensusTaker::Seen CensusTaker::DescribeHead(const ItemHeader& h,
                                            const uint8_t* head,
                                            std::vector<uint16_t>* unknown) {
  Seen s = Fields(h);
  const int count = h.dest_count > 0 ? h.dest_count : 0;
  const uint8_t* list = head + kHeaderSize;
  if (SubtypeSeparates(h.main_type)) {
    s.subtype = SubtypeNumber(ItemSubtype(h, list + 2 * count));
  }
  unknown->clear();
  // The destinations as DecodeHead lists them: a blanked item has none.
  if (!nodes_ || h.main_type == kBlankedType) return s;
  if (count > 1) {
    for (int i = 0; i < count; ++i) Unknown(GetU16(list + 2 * i), unknown);
    return s;
  }
  Unknown(static_cast<uint16_t>(OnlyDestination(h, list, app_.pkt.host_node)),
          unknown);
  return s;
}

bool CensusTaker::DescribeAt(ScanState& state, int64_t position, Seen* out,
                             std::vector<uint16_t>* unknown) {
  const uint8_t* head = nullptr;
  if (state.packet.Fetch(position, kHeaderSize, &head) != err::kNone) {
    return false;
  }
  const ItemHeader h = ItemHeader::Decode(head);
  const size_t count = h.dest_count > 0 ? static_cast<size_t>(h.dest_count) : 0;
  if (state.packet.Fetch(position, kHeaderSize + 2 * count + kSubtypeBytes,
                         &head) != err::kNone) {
    return false;
  }
  *out = DescribeHead(h, head, unknown);
  return true;
}

void CensusTaker::Taken(ScanState& state, int32_t n, const ItemHeader& header) {
  // The items before this one are settled now: the recovery changes only
  // the last item taken, and only before the next is taken.
  CountUpTo(n - 1, &state);
  const size_t count = header.dest_count > 0 ? header.dest_count : 0;
  const uint8_t* head = nullptr;
  // An item not seen here is read again when it is counted.
  if (state.packet.Fetch(state.start, kHeaderSize + 2 * count + kSubtypeBytes,
                         &head) != err::kNone) {
    return;
  }
  pending_seen_ = DescribeHead(header, head, &pending_unknown_);
  pending_ = n;
}

void CensusTaker::Repaired(ScanState&, const Repair& repair) {
  if (repair.item == 0 || repair.item > counted_items_) return;
  counted_items_ = 0;
  pending_ = 0;
  counted_.clear();
  row_at_.clear();
  row_ = SIZE_MAX;
  unknown_out_ = UnknownDestinations{};
  node_at_.clear();
}

bool CensusTaker::CountUpTo(int32_t last, ScanState* state) {
  for (int32_t n = counted_items_ + 1; n <= last; ++n) {
    IndexRecord r;
    if (ReadIndex(app_, n, &r) != err::kNone) return false;
    const Seen& p = pending_seen_;
    if (n == pending_ && p.text_length == r.text_length &&
        p.main_type == r.main_type && p.minor_type == r.minor_type) {
      Count(n, p, pending_unknown_);
    } else {
      // The recovery blanked it, made it, or made it longer: read it now.
      Seen s;
      if (state != nullptr) {
        if (!DescribeAt(*state, r.position, &s, &unknown_)) return false;
      } else {
        if (!GetItem(app_, n)) return false;
        s = Describe(app_.item, &unknown_);
      }
      Count(n, s, unknown_);
    }
    counted_items_ = n;
  }
  return true;
}

void CensusTaker::Count(int32_t n, const Seen& s,
                        const std::vector<uint16_t>& unknown) {
  const int32_t days = s.days;
  const int64_t size = kHeaderSize +
                       2 * int64_t{std::max<int16_t>(0, s.dest_count)} +
                       s.text_length;
  const uint64_t key = uint64_t{s.main_type} << 48 |
                       uint64_t{s.minor_type} << 32 |
                       static_cast<uint32_t>(s.subtype + 1);
  if (row_ == SIZE_MAX || row_key_ != key) {
    auto [it, fresh] = row_at_.try_emplace(key, counted_.size());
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
      counted_.push_back(std::move(c));
    }
    row_ = it->second;
    row_key_ = key;
  }
  TypeRow& row = counted_[row_].row;
  ++row.count;
  row.bytes += size;
  row.oldest_days = std::max(row.oldest_days, days);
  row.newest_days = std::min(row.newest_days, days);
  if (unknown.empty()) return;
  UnknownDestinations& u = unknown_out_;
  if (u.first_items.size() < UnknownDestinations::kMaxListed) {
    u.first_items.push_back(n);
  }
  ++u.items;
  const auto age = static_cast<uint16_t>(std::min(days, kMaxAgeDays));
  std::vector<UnknownNode>& nodes = u.nodes;
  const size_t listed = std::min<size_t>(unknown.size(), UINT16_MAX);
  for (size_t k = 0; k < listed; ++k) {
    const uint16_t node = unknown[k];
    auto [at, added] = node_at_.try_emplace(node, nodes.size());
    if (added) {
      if (nodes.size() >= kMaxNodes) {
        node_at_.erase(at);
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

bool CensusTaker::Finish(Census* out) {
  *out = Census{};
  if (!CountUpTo(app_.pkt.item_count, nullptr)) return false;
  std::vector<Counted> counted = std::move(counted_);
  out->unknown = std::move(unknown_out_);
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
