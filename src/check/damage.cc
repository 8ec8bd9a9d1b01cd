#include "check/damage.h"

#include <algorithm>

#include "items/index_record.h"
#include "packet/item_header.h"
#include "platform/error_numbers.h"
#include "ui/app.h"

namespace vx2::check {
namespace {

Action ActionOf(Repair::Kind kind) {
  switch (kind) {
    case Repair::Kind::kSkip:
      return Action::kSkip;
    case Repair::Kind::kBlank:
      return Action::kBlank;
    case Repair::Kind::kBlankPrevious:
      return Action::kBlankPrevious;
    case Repair::Kind::kGiveUpPrevious:
      return Action::kGiveUp;
    case Repair::Kind::kTruncate:
      return Action::kTruncate;
    case Repair::Kind::kBlankFirst:
      return Action::kBlankFirst;
  }
  return Action::kBlank;
}

Stretch StretchOf(const Repair& r) {
  Stretch s;
  s.offset = r.from - 1;
  s.length = r.to - r.from;
  s.action = ActionOf(r.kind);
  s.item = r.item;
  s.grows_by = r.grows_by;
  if (r.given_up) {
    const GivenUpItem& g = *r.given_up;
    s.lost = LostItem{g.position - 1, g.size, g.main_type, g.minor_type,
                      g.was_blanked};
  }
  return s;
}

}  // namespace

int FindDamage(App& app, CopiedFile& copy, const std::vector<Repair>& repairs,
               std::vector<Stretch>* out) {
  out->clear();
  // Bytes before the first item that a blanked item starting at position
  // 1 took in later were not left as they are after all.
  const bool first_taken_in =
      std::any_of(repairs.begin(), repairs.end(), [](const Repair& r) {
        return r.kind != Repair::Kind::kSkip && r.blanked_at == 1;
      });
  for (const Repair& r : repairs) {
    if (r.kind == Repair::Kind::kSkip && first_taken_in) continue;
    out->push_back(StretchOf(r));
  }

  // Every other header the pre-scan wrote is a blanked item of other
  // software made plain filler: its list folded into its text, minor type 0.
  const std::vector<uint8_t>& index = app.pkt.index;
  const int32_t count = app.pkt.item_count;
  if (copy.Changed() &&
      index.size() >= static_cast<size_t>(count) * kIndexRecordSize) {
    for (int32_t k = 1; k <= count; ++k) {
      const IndexRecord r = IndexRecord::Decode(
          index.data() + static_cast<size_t>(k - 1) * kIndexRecordSize);
      const int64_t offset = int64_t{r.position} - 1;
      if (!copy.Written(offset)) continue;
      const bool repaired =
          std::any_of(repairs.begin(), repairs.end(),
                      [&](const Repair& x) { return x.item == k; });
      if (!repaired) {
        out->push_back(
            Stretch{offset, kHeaderSize, Action::kNormalize, k, {}, 0});
      }
    }
  }
  std::stable_sort(
      out->begin(), out->end(),
      [](const Stretch& a, const Stretch& b) { return a.offset < b.offset; });
  return err::kNone;
}

bool NoValidItem(const std::vector<Repair>& repairs) {
  return !repairs.empty() && repairs.front().from == 1 &&
         repairs.front().kind == Repair::Kind::kTruncate;
}

bool FirstItemInvalid(const std::vector<Repair>& repairs) {
  if (repairs.empty() || repairs.front().from != 1) return false;
  const Repair::Kind k = repairs.front().kind;
  return k == Repair::Kind::kSkip || k == Repair::Kind::kBlank ||
         k == Repair::Kind::kTruncate;
}

}  // namespace vx2::check
