#include "packet/recovery.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "items/item_access.h"
#include "packet/validate.h"
#include "platform/bytes.h"
#include "platform/error_numbers.h"
#include "ui/app.h"
#include "ui/line_editor.h"
#include "ui/screens.h"

namespace vx2 {

namespace {

// Positions tested between looks at the keyboard and the progress: a
// damaged stretch is searched at memory speed.
constexpr int64_t kPositionsPerTick = 1 << 16;

std::string Plural(int64_t n) { return n == 1 ? "" : "s"; }

// Whether the 24 bytes at a position could start an item at all, by the
// fields that rule out most positions of a damaged stretch: a blanked
// item's main type 65535, or else a main type 1..64, a text length 0..32767
// (its two high bytes 0, the next below 128), to user 32767 or less and a
// destination count 0..4096 (high byte at most 16). Every position that
// fails here fails the validity rules too.
inline bool MayStartItem(const uint8_t* header) {
  const uint16_t type = GetU16(header + 8);
  if (type == kBlankedType) return true;
  return static_cast<uint16_t>(type - 1) < 64 && header[21] == 0 &&
         header[20] == 0 && header[19] < 0x80 && header[3] < 0x80 &&
         header[13] <= 0x10;
}

// The same test for the 16 positions from `header` at once, one byte lane
// each; a lane is all ones where the position passes. A damaged stretch is
// thereby skipped at a fraction of a nanosecond per position, whatever its
// bytes.
using Lanes = uint8_t __attribute__((vector_size(16)));
inline Lanes LoadLanes(const uint8_t* at) {
  Lanes v;
  std::memcpy(&v, at, sizeof v);
  return v;
}
inline Lanes MayStartItems(const uint8_t* header) {
  const Lanes lo = LoadLanes(header + 8);  // the main type's two bytes
  const Lanes hi = LoadLanes(header + 9);
  const Lanes one = lo - 1;
  const Lanes blanked = reinterpret_cast<Lanes>((lo == 0xFF) & (hi == 0xFF));
  const Lanes item = reinterpret_cast<Lanes>((hi == 0) & (one < 64)) &
                     reinterpret_cast<Lanes>((LoadLanes(header + 21) == 0) &
                                             (LoadLanes(header + 20) == 0)) &
                     reinterpret_cast<Lanes>((LoadLanes(header + 19) < 0x80) &
                                             (LoadLanes(header + 3) < 0x80)) &
                     reinterpret_cast<Lanes>(LoadLanes(header + 13) <= 0x10);
  return blanked | item;
}

inline uint32_t LaneBits(Lanes lanes) {
  uint32_t bits = 0;
  for (int i = 0; i < 16; ++i) bits |= (lanes[i] & 1u) << i;
  return bits;
}

inline bool AnyLane(Lanes lanes) {
  uint64_t a = 0, b = 0;
  std::memcpy(&a, &lanes, 8);
  std::memcpy(&b, reinterpret_cast<const uint8_t*>(&lanes) + 8, 8);
  return (a | b) != 0;
}

// What a valid header at p claims is confirmed when its item ends exactly
// at the end of the file or a valid header follows it. An error number.
int Confirmed(ScanState& s, int64_t p, const uint8_t* header, bool* yes) {
  *yes = false;
  const int64_t length = s.packet.Length();
  ItemHeader h = ItemHeader::Decode(header);
  CheckHeader(h, p, length);  // folds a blanked item's list, as taken
  const int64_t end = p + h.Size();
  if (end == length + 1) {
    *yes = true;
    return err::kNone;
  }
  if (end + kHeaderSize > length + 1) return err::kNone;
  const uint8_t* next = nullptr;
  if (const int e = s.packet.Fetch(end, kHeaderSize, &next); e != err::kNone) {
    return e;
  }
  ItemHeader n = ItemHeader::Decode(next);
  *yes = CheckHeader(n, end, length).valid;
  return err::kNone;
}

// The first position from `from` to `to` whose header is valid and, when
// `confirmed`, confirmed too; to + 1 (at least `from`) when there is none.
// An error number.
int Search(ScanState& s, int64_t from, int64_t to, bool confirmed,
           int64_t* found) {
  const int64_t length = s.packet.Length();
  const auto valid_at = [&](const uint8_t* header, int64_t p) {
    ItemHeader h = ItemHeader::Decode(header);
    return CheckHeader(h, p, length).valid;
  };
  int64_t p = from;
  int64_t next_tick = from + kPositionsPerTick;
  while (p <= to) {
    const uint8_t* data = nullptr;
    size_t avail = 0;
    if (const int e = s.packet.Span(p, kHeaderSize, &data, &avail);
        e != err::kNone) {
      return e;
    }
    const int64_t base = p;
    // Positions whose whole header is in the window, up to the next tick.
    const int64_t last =
        std::min({to, base + static_cast<int64_t>(avail) - kHeaderSize,
                  std::max(next_tick, base) - 1});
    int64_t candidate = -1;
    for (; p + 15 <= last && candidate < 0; p += 16) {
      const uint8_t* header = data + (p - base);
      const Lanes may = MayStartItems(header);
      if (!AnyLane(may)) continue;
      for (uint32_t m = LaneBits(may); m != 0; m &= m - 1) {
        const int lane = std::countr_zero(m);
        if (valid_at(header + lane, p + lane)) {
          candidate = p + lane;
          break;
        }
      }
    }
    for (; p <= last && candidate < 0; ++p) {
      const uint8_t* header = data + (p - base);
      if (MayStartItem(header) && valid_at(header, p)) candidate = p;
    }
    if (candidate >= 0) {
      if (!confirmed) {
        *found = candidate;
        return err::kNone;
      }
      uint8_t header[kHeaderSize];
      std::memcpy(header, data + (candidate - base), kHeaderSize);
      bool yes = false;
      // This may move the window: the search goes on from a new span.
      if (const int e = Confirmed(s, candidate, header, &yes);
          e != err::kNone) {
        return e;
      }
      if (yes) {
        *found = candidate;
        return err::kNone;
      }
      p = candidate + 1;
    }
    if (p >= next_tick) {
      s.position = p;
      s.Tick();
      next_tick = p + kPositionsPerTick;
    }
  }
  *found = std::max(from, to + 1);
  return err::kNone;
}

// The header at a position as the rules take it (a blanked item's list
// folded). An error number.
int HeaderAt(ScanState& s, int64_t p, ItemHeader* h, bool* valid) {
  const uint8_t* bytes = nullptr;
  if (const int e = s.packet.Fetch(p, kHeaderSize, &bytes); e != err::kNone) {
    return e;
  }
  *h = ItemHeader::Decode(bytes);
  *valid = CheckHeader(*h, p, s.packet.Length()).valid;
  return err::kNone;
}

// The position of the next item after the invalid one at `from` - 1, or
// limit + 1 when no valid header follows. The first valid header is taken
// unless the stretch it claims holds a confirmed header (see Confirmed)
// that ends elsewhere: then the first of those is taken instead, so that a
// header found in damage never swallows items that are valid on their own.
// That holds for a blanked item above all: it claims nothing about what it
// covers (and the from user 65535 of a real item can land on the main type
// of one). A confirmed header that ends where the first one does is only
// the tail of what the first one claims, and keeps no more items. An error
// number.
int FindValidHeader(ScanState& s, int64_t from, int64_t limit, int64_t* found) {
  if (const int e = Search(s, from, limit, false, found); e != err::kNone) {
    return e;
  }
  const int64_t first = *found;
  if (first > limit) return err::kNone;
  ItemHeader h;
  bool valid = false;
  if (const int e = HeaderAt(s, first, &h, &valid); e != err::kNone) return e;
  const int64_t end = first + h.Size();
  const int64_t inside = std::min(limit, end - 1);
  for (int64_t at = first + 1; at <= inside;) {
    int64_t better = 0;
    if (const int e = Search(s, at, inside, true, &better); e != err::kNone) {
      return e;
    }
    if (better > inside) break;
    ItemHeader b;
    if (const int e = HeaderAt(s, better, &b, &valid); e != err::kNone) {
      return e;
    }
    if (better + b.Size() != end) {
      *found = better;
      break;
    }
    at = better + 1;
  }
  return err::kNone;
}

// Whether valid headers follow each other from `c` across `start` (none of
// them at `start`, which is not valid), and the one that runs over `start`
// is followed by a valid header or the end of the file. Positions a walk
// passed before without success are in `failed`: a walk that meets one
// fails too, so each position is walked at most once. An error number.
int RunsAcross(ScanState& s, int64_t c, int64_t start,
               std::unordered_set<int64_t>* failed, bool* yes) {
  *yes = false;
  const int64_t length = s.packet.Length();
  std::vector<int64_t> walked;
  int64_t x = c;
  bool valid = true;
  while (x <= start && valid) {
    if (x == start || failed->count(x) > 0) {
      valid = false;
      break;
    }
    walked.push_back(x);
    ItemHeader h;
    if (const int e = HeaderAt(s, x, &h, &valid); e != err::kNone) return e;
    x += h.Size();
  }
  if (valid) {
    if (x == length + 1) {
      *yes = true;
    } else if (x + kHeaderSize <= length + 1) {
      ItemHeader next;
      if (const int e = HeaderAt(s, x, &next, yes); e != err::kNone) return e;
    }
  }
  if (!*yes) failed->insert(walked.begin(), walked.end());
  return err::kNone;
}

// The first position from `from` on, before the invalid header at `start`,
// from which items valid on their own run across `start` (see RunsAcross):
// the last item taken, which ends at `start`, claimed them as its own
// text. 0 when there is none. An error number.
int FindItemsAcross(ScanState& s, int64_t from, int64_t start, int64_t* found) {
  *found = 0;
  std::unordered_set<int64_t> failed;
  for (int64_t c = from; c < start;) {
    int64_t q = 0;
    if (const int e = Search(s, c, start - 1, false, &q); e != err::kNone) {
      return e;
    }
    if (q >= start) break;
    bool yes = false;
    if (const int e = RunsAcross(s, q, start, &failed, &yes); e != err::kNone) {
      return e;
    }
    if (yes) {
      *found = q;
      break;
    }
    c = q + 1;
  }
  return err::kNone;
}

// Repair may go ahead: the setting, or the operator's answer.
bool RepairApproved(ScanState& s) {
  App& app = s.app;
  switch (app.set.auto_repair) {
    case AutoRepair::kNo:
      return false;
    case AutoRepair::kYes:
      return true;
    case AutoRepair::kAsk:
      break;
  }
  // With SAFETY off the answer is the default, yes, without a question.
  if (!app.set.safety) return true;
  Message(app, 2, "[Answering NO will abort loading this packet]");
  Message(app, 1, "Errors detected in this packet!  Correct them?");
  if (!YesOrNo(app, true, false)) return false;
  Message(app, 1, "Pre-scanning " + s.file);
  return true;
}

// Where a blanked item that replaces the last item taken starts: at that
// item, or at position 1 when it is the first item and bytes that belong to
// no item come before it. They are taken in: a later pre-scan would search
// them again, and a header that overlaps the one written here could pass
// then.
int64_t PreviousBlankStart(const ScanState& s) {
  return s.app.pkt.item_count == 1 ? 1 : s.previous;
}

// The current item record describes the header last tested.
bool DescribeTested(ScanState& s, int64_t p) {
  const uint8_t* bytes = nullptr;
  if (const int e = s.packet.Fetch(p, kHeaderSize, &bytes); e != err::kNone) {
    return s.Report(e);
  }
  CurrentItem& item = s.app.item;
  std::memcpy(item.header_bytes.data(), bytes, kHeaderSize);
  item.header = ItemHeader::Decode(bytes);
  WidenHeader(item);
  return true;
}

// A blanked item of its own at repair->from with `text_length` bytes of
// filler, as the next item.
bool BlankOwn(ScanState& s, Repair* repair, int64_t text_length) {
  const int32_t text = static_cast<int32_t>(text_length);
  if (const int e = s.WriteBlanked(repair->from, text); e != err::kNone) {
    return s.Report(e);
  }
  if (const int e = s.index.Append(s.BlankedRecord(repair->from, text));
      e != err::kNone) {
    return s.Report(e);
  }
  ++s.app.pkt.item_count;
  ++s.app.counts.recovery_deleted;
  repair->item = s.app.pkt.item_count;
  repair->blanked_at = repair->from;
  return true;
}

// Item n, taken at `position`, becomes a blanked item from
// repair->blanked_at up to repair->to.
bool BlankTaken(ScanState& s, int32_t n, int64_t position, Repair* repair) {
  App& app = s.app;
  Message(app, 2,
          "    Notice: Item #" + std::to_string(n) +
              " has been deleted by error recovery!");
  ItemHeader h;
  bool valid = false;
  if (const int e = HeaderAt(s, position, &h, &valid); e != err::kNone) {
    return s.Report(e);
  }
  const bool was_blanked = (s.index.Get(n).flags & kFlagBlanked) != 0;
  repair->given_up = GivenUpItem{n,           position,     h.Size(),
                                 h.main_type, h.minor_type, was_blanked};
  // A blanked item that takes in more bytes is still one blanked item.
  if (!was_blanked) ++app.counts.recovery_deleted;
  const int64_t at = repair->blanked_at;
  const int32_t text = static_cast<int32_t>(repair->to - at - kHeaderSize);
  if (const int e = s.WriteBlanked(at, text); e != err::kNone) {
    return s.Report(e);
  }
  if (const int e = s.index.Rewrite(n, s.BlankedRecord(at, text));
      e != err::kNone) {
    return s.Report(e);
  }
  repair->item = n;
  return true;
}

}  // namespace

RecoveryOutcome Recover(ScanState& s) {
  App& app = s.app;
  OpenPacket& pkt = app.pkt;

  if (pkt.item_count == 0) {
    // With SAFETY off the default, no, is taken without a question.
    if (!app.set.safety) return RecoveryOutcome::kAbandon;
    Message(app, 1, "\aWARNING: " + s.file + " might not be a valid packet!");
    Message(app, 2, "Do you want to load it anyway?");
    if (!YesOrNo(app, true, false)) return RecoveryOutcome::kAbandon;
    Message(app, 1, "Pre-scanning " + s.file);
    Message(app, 2, "");
  }
  if (!s.repair_approved) {
    if (!RepairApproved(s)) return RecoveryOutcome::kAbandon;
    s.repair_approved = true;
  }
  Message(app, 2,
          "\aItem #" + std::to_string(pkt.item_count + 1) +
              " appears to be invalid - Recovering");

  const int64_t start = s.start;
  const int64_t length = s.packet.Length();
  Repair repair;
  repair.from = start;

  // Items valid on their own that run across this position inside what
  // the last item taken claimed: that item is the damage, not they.
  int64_t p = 0;
  if (pkt.item_count > 0) {
    if (const int e = FindItemsAcross(s, s.previous + kHeaderSize, start, &p);
        e != err::kNone) {
      s.Report(e);
      return RecoveryOutcome::kAbandon;
    }
  }
  if (p > 0) {
    repair.kind = Repair::Kind::kGiveUpPrevious;
    repair.from = PreviousBlankStart(s);
  } else {
    // The last position where a whole header could start.
    const int64_t limit = length + 1 - kHeaderSize;
    if (const int e = FindValidHeader(s, start + 1, limit, &p);
        e != err::kNone) {
      s.Report(e);
      return RecoveryOutcome::kAbandon;
    }
    if (p > limit) {
      // Nothing valid follows: one blanked item covers the rest of the
      // file. With fewer than 24 bytes left its header still goes in whole.
      s.position = p;
      if (!DescribeTested(s, p)) return RecoveryOutcome::kAbandon;
      const int64_t k = p - start - 1;
      Message(app, 2,
              "Unable to recover!  Truncating here [" + std::to_string(k + 24) +
                  " bytes skipped].");
      repair.kind = Repair::Kind::kTruncate;
      repair.to = length + 1;
      repair.grows_by = std::max<int64_t>(0, start + kHeaderSize - 1 - length);
      if (!BlankOwn(s, &repair, k)) return RecoveryOutcome::kAbandon;
      s.position = start + kHeaderSize + k;
      s.ShowProgress(true);
      s.Repaired(repair);
      pkt.current = 1;
      return RecoveryOutcome::kTruncated;
    }
  }
  repair.to = p;
  s.position = p;
  if (!DescribeTested(s, p)) return RecoveryOutcome::kAbandon;

  const int64_t gap = p - repair.from;
  Message(app, 2,
          "    Recovery successful @" + std::to_string(p) + " [" +
              std::to_string(gap) + " byte" + Plural(gap) + " skipped].");
  if (repair.kind == Repair::Kind::kGiveUpPrevious) {
    repair.blanked_at = repair.from;
    if (!BlankTaken(s, pkt.item_count, s.previous, &repair)) {
      return RecoveryOutcome::kAbandon;
    }
  } else if (gap >= kHeaderSize) {
    // The skipped bytes become a blanked item of their own.
    repair.kind = Repair::Kind::kBlank;
    if (!BlankOwn(s, &repair, gap - kHeaderSize)) {
      return RecoveryOutcome::kAbandon;
    }
    s.previous = start;
  } else if (pkt.item_count > 0) {
    // Too few bytes for a header: the item before them takes them in.
    repair.kind = Repair::Kind::kBlankPrevious;
    repair.blanked_at = PreviousBlankStart(s);
    if (!BlankTaken(s, pkt.item_count, s.previous, &repair)) {
      return RecoveryOutcome::kAbandon;
    }
  } else if (app.item.header.main_type == kBlankedType) {
    // Bytes before the first item go into filler found right after them,
    // which the main loop then takes as it takes any blanked item: no
    // bytes before the first item are left for a later pre-scan to search
    // again against a header this one may still change.
    ItemHeader h = app.item.header;
    CheckHeader(h, p, length);  // folds its list, as taken
    repair.kind = Repair::Kind::kBlank;
    repair.to = p + h.Size();
    repair.blanked_at = start;
    repair.item = pkt.item_count + 1;
    const auto text = static_cast<int32_t>(repair.to - start - kHeaderSize);
    if (const int e = s.WriteBlanked(start, text); e != err::kNone) {
      s.Report(e);
      return RecoveryOutcome::kAbandon;
    }
    s.position = start;
  } else {
    // Bytes before the first item belong to no item and stay as they are.
    repair.kind = Repair::Kind::kSkip;
    s.previous = p;
  }
  s.ShowProgress(true);
  s.Repaired(repair);
  return RecoveryOutcome::kContinue;
}

bool FinishRecovery(ScanState& s) {
  App& app = s.app;
  if (app.pkt.item_count == 0) return true;
  const IndexRecord first = s.index.Get(1);
  if (first.position <= 1) return true;
  // The first item as the next pre-scan finds it: the header at position 1
  // still not valid, and the search after it taking this item again.
  const int64_t length = s.packet.Length();
  const int64_t position = s.position;
  ItemHeader h;
  bool valid = false;
  int64_t p = 0;
  if (const int e = HeaderAt(s, 1, &h, &valid); e != err::kNone) {
    return s.Report(e);
  }
  if (!valid) {
    if (const int e = FindValidHeader(s, 2, length + 1 - kHeaderSize, &p);
        e != err::kNone) {
      return s.Report(e);
    }
  }
  s.position = position;
  if (p == first.position) return true;

  Repair repair;
  repair.kind = Repair::Kind::kBlankFirst;
  repair.from = 1;
  repair.to = app.pkt.item_count > 1 ? s.index.Get(2).position : length + 1;
  repair.blanked_at = 1;
  if (!BlankTaken(s, 1, first.position, &repair)) return false;
  if (s.previous == first.position) s.previous = 1;
  s.Repaired(repair);
  return true;
}

}  // namespace vx2
