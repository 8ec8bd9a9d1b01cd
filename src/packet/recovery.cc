#include "packet/recovery.h"

#include <algorithm>
#include <bit>
#include <cstring>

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

// The position of the next item after the invalid one at `from` - 1, or
// limit + 1 when no valid header follows. The first valid header is taken
// when what it claims is confirmed (see Confirmed) and it is no blanked
// item. Otherwise a confirmed header inside the stretch it claims is
// taken instead: a blanked item claims nothing about what it covers, so
// one found inside damage (where the from user 65535 of a real item can
// land on the main type) never swallows items that are valid on their
// own. When there is none, the first header is taken as it is. An error
// number.
int FindValidHeader(ScanState& s, int64_t from, int64_t limit, int64_t* found) {
  if (const int e = Search(s, from, limit, false, found); e != err::kNone) {
    return e;
  }
  const int64_t first = *found;
  if (first > limit) return err::kNone;
  const uint8_t* bytes = nullptr;
  if (const int e = s.packet.Fetch(first, kHeaderSize, &bytes);
      e != err::kNone) {
    return e;
  }
  uint8_t header[kHeaderSize];
  std::memcpy(header, bytes, kHeaderSize);
  ItemHeader h = ItemHeader::Decode(header);
  CheckHeader(h, first, s.packet.Length());
  if (h.main_type != kBlankedType) {
    bool yes = false;
    if (const int e = Confirmed(s, first, header, &yes); e != err::kNone) {
      return e;
    }
    if (yes) return err::kNone;
  }
  const int64_t inside = std::min(limit, first + h.Size() - 1);
  int64_t better = 0;
  if (const int e = Search(s, first + 1, inside, true, &better);
      e != err::kNone) {
    return e;
  }
  *found = better <= inside ? better : first;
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
  // The last position where a whole header could start.
  const int64_t limit = s.packet.Length() + 1 - kHeaderSize;
  int64_t p = 0;
  if (const int e = FindValidHeader(s, start + 1, limit, &p); e != err::kNone) {
    s.Report(e);
    return RecoveryOutcome::kAbandon;
  }
  s.position = p;

  // The current item record describes the header last tested.
  const uint8_t* bytes = nullptr;
  if (const int e = s.packet.Fetch(p, kHeaderSize, &bytes); e != err::kNone) {
    s.Report(e);
    return RecoveryOutcome::kAbandon;
  }
  std::memcpy(app.item.header_bytes.data(), bytes, kHeaderSize);
  app.item.header = ItemHeader::Decode(bytes);
  WidenHeader(app.item);
  const bool found = p <= limit;

  if (!found) {
    // Nothing valid follows: one blanked item covers the rest of the file.
    // With fewer than 24 bytes left its header still goes in whole.
    const int64_t k = p - start - 1;
    Message(app, 2,
            "Unable to recover!  Truncating here [" + std::to_string(k + 24) +
                " bytes skipped].");
    const int32_t text = static_cast<int32_t>(k);
    if (const int e = s.WriteBlanked(start, text); e != err::kNone) {
      s.Report(e);
      return RecoveryOutcome::kAbandon;
    }
    if (const int e = s.index.Append(s.BlankedRecord(start, text));
        e != err::kNone) {
      s.Report(e);
      return RecoveryOutcome::kAbandon;
    }
    ++pkt.item_count;
    ++app.counts.recovery_deleted;
    s.position = start + kHeaderSize + k;
    s.ShowProgress(true);
    pkt.current = 1;
    return RecoveryOutcome::kTruncated;
  }

  const int64_t gap = p - start;
  Message(app, 2,
          "    Recovery successful @" + std::to_string(p) + " [" +
              std::to_string(gap) + " byte" + Plural(gap) + " skipped].");
  if (gap >= kHeaderSize) {
    // The skipped bytes become a blanked item of their own.
    const int32_t text = static_cast<int32_t>(gap - kHeaderSize);
    if (const int e = s.WriteBlanked(start, text); e != err::kNone) {
      s.Report(e);
      return RecoveryOutcome::kAbandon;
    }
    if (const int e = s.index.Append(s.BlankedRecord(start, text));
        e != err::kNone) {
      s.Report(e);
      return RecoveryOutcome::kAbandon;
    }
    ++pkt.item_count;
    ++app.counts.recovery_deleted;
    s.previous = start;
  } else if (pkt.item_count > 0) {
    // Too few bytes for a header: the item before them takes them in.
    Message(app, 2,
            "    Notice: Item #" + std::to_string(pkt.item_count) +
                " has been deleted by error recovery!");
    const int32_t text = static_cast<int32_t>(p - s.previous - kHeaderSize);
    const bool counted =
        (s.index.Get(pkt.item_count).flags & kFlagBlanked) != 0;
    if (const int e = s.WriteBlanked(s.previous, text); e != err::kNone) {
      s.Report(e);
      return RecoveryOutcome::kAbandon;
    }
    if (const int e =
            s.index.Rewrite(pkt.item_count, s.BlankedRecord(s.previous, text));
        e != err::kNone) {
      s.Report(e);
      return RecoveryOutcome::kAbandon;
    }
    // A blanked item that takes in more bytes is still one blanked item.
    if (!counted) ++app.counts.recovery_deleted;
  } else {
    // Bytes before the first item belong to no item and stay as they are.
    s.previous = p;
  }
  s.position = p;
  s.ShowProgress(true);
  return RecoveryOutcome::kContinue;
}

}  // namespace vx2
