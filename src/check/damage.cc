#include "check/damage.h"

#include <array>

#include "items/index_record.h"
#include "packet/item_header.h"
#include "packet/validate.h"
#include "platform/error_numbers.h"
#include "ui/app.h"

namespace vx2::check {
namespace {

// The 24 header bytes at a 0-based offset; what lies past the end reads
// as zero.
template <typename ReadFn>
int ReadHeader(ReadFn read, int64_t offset, ItemHeader* out) {
  std::array<uint8_t, kHeaderSize> bytes{};
  size_t got = 0;
  if (const int e = read(offset, bytes.data(), bytes.size(), &got);
      e != err::kNone) {
    return e;
  }
  *out = ItemHeader::Decode(bytes.data());
  return err::kNone;
}

}  // namespace

int FindDamage(App& app, CopiedFile& copy, std::vector<Stretch>* out) {
  out->clear();
  const std::vector<uint8_t>& index = app.pkt.index;
  const int32_t count = app.pkt.item_count;
  if (count < 1 ||
      index.size() < static_cast<size_t>(count) * kIndexRecordSize) {
    return err::kNone;
  }
  int64_t original_length = 0;
  int64_t length = 0;
  if (const int e = copy.OriginalLength(&original_length); e != err::kNone) {
    return e;
  }
  if (const int e = copy.Length(&length); e != err::kNone) return e;
  const auto repaired = [&](int64_t o, void* b, size_t n, size_t* got) {
    return copy.ReadAt(o, b, n, got);
  };
  const auto original = [&](int64_t o, void* b, size_t n, size_t* got) {
    return copy.ReadOriginal(o, b, n, got);
  };

  // Nothing written: at most bytes before the first item.
  const int32_t last = copy.Changed() ? count : 1;
  for (int32_t k = 1; k <= last; ++k) {
    const IndexRecord r = IndexRecord::Decode(
        index.data() + static_cast<size_t>(k - 1) * kIndexRecordSize);
    const int64_t offset = int64_t{r.position} - 1;
    if (k == 1 && offset > 0) {
      // Bytes before the first item belong to no item.
      out->push_back(Stretch{0, offset, Action::kSkip, 0, {}, 0});
    }
    // Every header the pre-scan writes starts at an item's position.
    if (!copy.Written(offset)) continue;
    ItemHeader now;
    ItemHeader was;
    if (const int e = ReadHeader(repaired, offset, &now); e != err::kNone) {
      return e;
    }
    if (const int e = ReadHeader(original, offset, &was); e != err::kNone) {
      return e;
    }
    const int64_t size = now.Size();
    const HeaderCheck check =
        CheckHeader(was, int64_t{r.position}, original_length);
    if (check.valid) {
      const int64_t was_size = was.Size();
      if (size > was_size) {
        // Too few bytes after it for a header: this item took them in.
        LostItem lost{offset, was_size, was.main_type, was.minor_type,
                      was.main_type == kBlankedType};
        out->push_back(Stretch{offset + was_size, size - was_size,
                               Action::kBlankPrevious, k, lost, 0});
      } else {
        // A blanked item made plain filler: its list folded into its text,
        // its minor type 0.
        out->push_back(
            Stretch{offset, kHeaderSize, Action::kNormalize, k, {}, 0});
      }
      continue;
    }
    if (k == count) {
      // Nothing valid follows: the rest of the file is one blanked item.
      out->push_back(Stretch{offset,
                             original_length - offset,
                             Action::kTruncate,
                             k,
                             {},
                             length - original_length});
    } else {
      out->push_back(Stretch{offset, size, Action::kBlank, k, {}, 0});
    }
  }
  return err::kNone;
}

bool NoValidItem(const std::vector<Stretch>& damage) {
  return !damage.empty() && damage.front().offset == 0 &&
         damage.front().action == Action::kTruncate;
}

bool FirstItemInvalid(const std::vector<Stretch>& damage) {
  if (damage.empty() || damage.front().offset != 0) return false;
  const Action a = damage.front().action;
  return a == Action::kSkip || a == Action::kBlank || a == Action::kTruncate;
}

}  // namespace vx2::check
