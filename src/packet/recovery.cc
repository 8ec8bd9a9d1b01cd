#include "packet/recovery.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "items/item_access.h"
#include "items/line_editor.h"
#include "packet/validate.h"
#include "platform/bytes.h"
#include "platform/error_numbers.h"
#include "startup/app.h"
#include "ui/screens.h"

namespace vx2 {

namespace {

// Positions tested between looks at the keyboard and the progress: a
// damaged stretch is searched at memory speed.
constexpr int64_t kPositionsPerTick = 1 << 16;

std::string Plural(int64_t n) { return n == 1 ? "" : "s"; }

// Whether the 24 bytes at a position could start an item at all: the main
// type of a valid header is 1..64 or a blanked item's 65535.
inline bool MayStartItem(const uint8_t* header) {
  const uint16_t type = GetU16(header + 8);
  return type == kBlankedType || static_cast<uint16_t>(type - 1) < 64;
}

// The same test for the 16 positions from `header` at once, one byte lane
// each; a lane is all ones where the position passes. A damaged stretch is
// thereby skipped at a fraction of a nanosecond per position.
using Lanes = uint8_t __attribute__((vector_size(16)));
inline Lanes MayStartItems(const uint8_t* header) {
  Lanes lo, hi;  // the main type's two bytes for each position
  std::memcpy(&lo, header + 8, sizeof lo);
  std::memcpy(&hi, header + 9, sizeof hi);
  const Lanes one = lo - 1;
  return reinterpret_cast<Lanes>((hi == 0) & (one < 64)) |
         reinterpret_cast<Lanes>((lo == 0xFF) & (hi == 0xFF));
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

// The first position from `from` to `limit` whose header is valid, or
// limit + 1 (at least `from`) when there is none. An error number.
int FindValidHeader(ScanState& s, int64_t from, int64_t limit, int64_t* found) {
  const int64_t length = s.packet.Length();
  const auto valid_at = [&](const uint8_t* header, int64_t p) {
    ItemHeader h = ItemHeader::Decode(header);
    return CheckHeader(h, p, length).valid;
  };
  int64_t p = from;
  while (p <= limit) {
    const uint8_t* data = nullptr;
    size_t avail = 0;
    if (const int e = s.packet.Span(p, kHeaderSize, &data, &avail);
        e != err::kNone) {
      return e;
    }
    const int64_t base = p;
    // Positions whose whole header is in the window, one tick's worth.
    const int64_t last =
        std::min({limit, base + static_cast<int64_t>(avail) - kHeaderSize,
                  base + kPositionsPerTick - 1});
    for (; p + 15 <= last; p += 16) {
      const uint8_t* header = data + (p - base);
      const Lanes may = MayStartItems(header);
      if (!AnyLane(may)) continue;
      for (uint32_t m = LaneBits(may); m != 0; m &= m - 1) {
        const int lane = std::countr_zero(m);
        if (valid_at(header + lane, p + lane)) {
          *found = p + lane;
          return err::kNone;
        }
      }
    }
    for (; p <= last; ++p) {
      const uint8_t* header = data + (p - base);
      if (MayStartItem(header) && valid_at(header, p)) {
        *found = p;
        return err::kNone;
      }
    }
    s.position = p;
    s.Tick();
  }
  *found = std::max(from, limit + 1);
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
