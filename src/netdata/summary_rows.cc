#include "netdata/summary_rows.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <optional>

#include "files/file_access.h"
#include "items/helpers.h"
#include "items/item_access.h"
#include "packet/item_header.h"
#include "packet/packet_window.h"
#include "platform/error_numbers.h"
#include "ui/app.h"
#include "ui/keyboard.h"
#include "ui/questions.h"
#include "ui/screens.h"

namespace vx2 {
namespace {

// Items between looks at the keyboard and the progress, as in the
// pre-scan: a few microseconds, so the clock and the break key stay alive
// while a million items cost no million clock readings.
constexpr int kItemsPerTick = 64;
// The bytes after an item's list that hold a stored sub name.
constexpr size_t kSubtypeBytes = 8;

// Reads the items' heads (header, list and the sub name bytes after it)
// one after the other through one large window over the packet file, as
// the pre-scan reads it.
class HeadReader {
 public:
  explicit HeadReader(App& app) {
    OpenFile* file = FFile(app, app.pkt.packet_fn);
    if (file == nullptr || file->Flush() != err::kNone ||
        file->Length(&length_) != err::kNone) {
      return;
    }
    window_.emplace(file->Raw(), length_);
  }

  // The head of the item whose index record is `record`: its header bytes
  // (and the list and sub name bytes after them, `extra` bytes more), or
  // nullptr when the item cannot be read.
  const uint8_t* Head(const IndexRecord& record, size_t extra = 0) {
    if (!window_ || record.position < 1 ||
        record.position + kHeaderSize - 1 > length_) {
      return nullptr;
    }
    const uint8_t* bytes = nullptr;
    // Beyond the end of the file the window reads zeros.
    if (window_->Fetch(record.position, kHeaderSize + extra, &bytes) !=
        err::kNone) {
      return nullptr;
    }
    return bytes;
  }

 private:
  int64_t length_ = 0;
  std::optional<PacketWindow> window_;
};

// Where the rows are found, by main and minor type and, for the sub-board
// types, the subtype field packed into a number: an open-addressed table,
// one probe in the common case.
class RowIndex {
 public:
  // The row of a type, made with `make` when there is none.
  template <typename Make>
  size_t Find(uint32_t type, uint64_t sub, Make make) {
    for (size_t i = Hash(type, sub);; i = (i + 1) & Mask()) {
      Slot& slot = slots_[i];
      if (slot.row == kEmpty) {
        const auto row = static_cast<uint32_t>(make());
        slot = Slot{type, row, sub};
        if (++used_ * 2 > slots_.size()) Grow();
        return row;
      }
      if (slot.type == type && slot.sub == sub) return slot.row;
    }
  }

  // The subtype field as the number the table keys on.
  static uint64_t Pack(const std::string& field) {
    uint64_t sub = 0;
    std::memcpy(&sub, field.data(), std::min<size_t>(field.size(), 7));
    return sub;
  }

 private:
  struct Slot {
    uint32_t type = 0;
    uint32_t row = kEmpty;
    uint64_t sub = 0;
  };
  static constexpr uint32_t kEmpty = UINT32_MAX;

  size_t Mask() const { return slots_.size() - 1; }
  size_t Hash(uint32_t type, uint64_t sub) const {
    const uint64_t h =
        (type ^ (sub * 0x9E3779B97F4A7C15ull)) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<size_t>(h >> 32) & Mask();
  }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.size() * 2, Slot{});
    for (const Slot& s : old) {
      if (s.row == kEmpty) continue;
      size_t i = Hash(s.type, s.sub);
      while (slots_[i].row != kEmpty) i = (i + 1) & Mask();
      slots_[i] = s;
    }
  }

  std::vector<Slot> slots_ = std::vector<Slot>(64);
  size_t used_ = 0;
};

void Tally(SummaryRow& r, const ItemHeader& h, uint8_t flags, int64_t now) {
  ++r.count;
  const int32_t days = AgeHours(now, h.stamp) / 24;
  r.oldest = std::max(r.oldest, days);
  r.newest = std::min(r.newest, days);
  r.bytes += kHeaderSize +
             2 * static_cast<int64_t>(std::max<int16_t>(0, h.dest_count)) +
             h.text_length;
  if (flags & kFlagTagged) ++r.tagged;
  if (flags & (kFlagDeleted | kFlagBlanked)) ++r.deleted;
}

void SortRows(App& app, std::vector<SummaryRow>& rows) {
  std::vector<std::string> keys;
  keys.reserve(rows.size());
  for (const SummaryRow& r : rows) keys.push_back(SummarySortKey(r));
  std::vector<size_t> order(rows.size());
  std::iota(order.begin(), order.end(), size_t{0});
  int compared = 0;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (++compared % kItemsPerTick == 0) GetKey(app, kKeyPoll);
    return keys[a] < keys[b];
  });
  std::vector<SummaryRow> sorted;
  sorted.reserve(rows.size());
  for (size_t i : order) sorted.push_back(std::move(rows[i]));
  rows = std::move(sorted);
}

}  // namespace

bool HasSubtype(uint32_t main_type) {
  return main_type == 3 || main_type == 5 || SubIdentifies(main_type);
}

bool SubIdentifies(uint32_t main_type) {
  return (main_type >= 16 && main_type <= 19) || main_type == 26;
}

std::string SummarySubtype(uint32_t main_type, const std::string& text) {
  if (!HasSubtype(main_type)) return std::string(kSubtypeWidth, ' ');
  const std::string cut = text.substr(0, kSubtypeWidth);
  if (IsNum(cut)) return RightIn(cut, kSubtypeWidth);
  return LeftIn(cut, kSubtypeWidth);
}

bool OfSummaryRow(const SummaryRow& row, const CurrentItem& item) {
  if (item.main_type != row.main_type || item.minor_type != row.minor_type) {
    return false;
  }
  return !SubIdentifies(row.main_type) ||
         SummarySubtype(item.main_type, item.subtype) == row.subtype;
}

std::string SummarySortKey(const SummaryRow& row) {
  return RightIn(std::to_string(row.main_type), 5) +
         RightIn(std::to_string(row.minor_type), 5) +
         LeftIn(CFix(row.subtype), kSubtypeWidth);
}

bool MakeSummary(App& app, std::vector<SummaryRow>* out) {
  std::vector<SummaryRow>& rows = *out;
  rows.clear();
  Message(app, 1, "Stand by - Generating summary data");
  HeadReader reader(app);
  RowIndex index;
  int64_t now = Stamp(app);
  IndexRecord record;
  std::string sub_field;
  const int32_t items = app.pkt.item_count;
  for (int32_t k = 1; k <= items; ++k) {
    if (k % kItemsPerTick == 1) {
      GetKey(app, kKeyPoll);  // the clock and the break key stay alive
      if (ProgressDue(app)) {
        Message(app, 2, "Reading #" + std::to_string(k) + "...");
        now = Stamp(app);
      }
    }
    const uint8_t* head = nullptr;
    if (ReadIndex(app, k, &record) != err::kNone ||
        (head = reader.Head(record)) == nullptr) {
      rows.clear();
      return false;
    }
    const ItemHeader header = ItemHeader::Decode(head);
    if (static_cast<int>(rows.size()) == kMaxSummaryRows) {
      ErrorPause(app, "Packet has too many item types!",
                 "Stopping here with partial data.  Press any key...");
      break;
    }
    // The subtype field: of the sub-board types for every item (it tells
    // the sub), of the other types with one only for a new row.
    bool unreadable = false;
    auto field = [&]() -> std::string {
      // The sub name stands after the destination list.
      const size_t list =
          2 * static_cast<size_t>(std::max<int16_t>(0, header.dest_count));
      const uint8_t* bytes = reader.Head(record, list + kSubtypeBytes);
      if (bytes == nullptr) {
        unreadable = true;
        return std::string();
      }
      return SummarySubtype(header.main_type,
                            ItemSubtype(header, bytes + kHeaderSize + list));
    };
    uint64_t sub = 0;
    if (SubIdentifies(header.main_type)) {
      sub_field = field();
      sub = RowIndex::Pack(sub_field);
    }
    const uint32_t type =
        static_cast<uint32_t>(header.main_type) << 16 | header.minor_type;
    const size_t at = index.Find(type, sub, [&] {
      SummaryRow r;
      r.main_type = header.main_type;
      r.minor_type = header.minor_type;
      if (SubIdentifies(header.main_type)) {
        r.subtype = sub_field;
      } else if (HasSubtype(header.main_type)) {
        r.subtype = field();
      }
      r.first_item = k;
      rows.push_back(r);
      return rows.size() - 1;
    });
    if (unreadable) {
      rows.clear();
      return false;
    }
    Tally(rows[at], header, record.flags, now);
  }

  Message(app, 1, "Stand by - Sorting summary data...");
  Message(app, 2, "");
  SortRows(app, rows);
  return true;
}

}  // namespace vx2
