#include "packet/scan.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "files/file_access.h"
#include "files/file_names.h"
#include "files/packet_journal.h"
#include "items/item_access.h"
#include "packet/index_writer.h"
#include "packet/packet_window.h"
#include "packet/recovery.h"
#include "packet/scan_state.h"
#include "packet/validate.h"
#include "platform/bytes.h"
#include "platform/error_numbers.h"
#include "ui/app.h"
#include "ui/err_log.h"
#include "ui/questions.h"
#include "ui/screens.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

// Items between looks at the keyboard: a look reads the clock, which costs
// as much as taking a few small items.
constexpr int kItemsPerTick = 1024;
// Valid items taken straight from the window between two appends to the
// index.
constexpr int kRunItems = 256;
constexpr uint8_t kCompressedMark[4] = {0xFE, 0xFF, 0xFE, 0xFF};

void CloseBoth(App& app) {
  FClose(app, app.pkt.packet_fn);
  FClose(app, app.pkt.index_fn);
  app.pkt.packet_fn = 0;
  app.pkt.index_fn = 0;
  app.pkt.item_count = 0;
  app.pkt.current = 0;
  // The room stays: the next pre-scan fills it without the cost of new
  // memory.
  app.pkt.index.clear();
  app.pkt.heads.Clear();
}

// The age cache: FindAge's whole hours (halves to even, never negative)
// against the time taken at the last tick, up to 999 hours. Without a
// branch on the rest of the hour, which no processor can predict for the
// stamps of a real packet.
inline uint16_t AgeCache(int64_t now, uint32_t stamp) {
  const int64_t seconds = std::max<int64_t>(now - stamp, 0);
  const int64_t whole = seconds / 3600;
  const int64_t rest = seconds - whole * 3600;
  const int64_t hours =
      whole + ((rest > 1800) | ((rest == 1800) & (whole & 1)));
  return hours > 999 ? kAgeTooOld : static_cast<uint16_t>(hours);
}

// AgeCache for the stamps of one item after another. Items next to each
// other were mostly made within the same hour, and the stamps of one hour
// share their age: the age is worked out once for all the stamps that
// have it.
class AgesOfStamps {
 public:
  explicit AgesOfStamps(int64_t now) : now_(now) {}

  uint16_t Of(uint32_t stamp) {
    if (stamp >= low_ && stamp <= high_) return age_;
    age_ = AgeCache(now_, stamp);
    // The seconds of age that give age_: the halves of an hour round to
    // the even hour.
    constexpr int64_t kNever = INT64_MAX / 2;
    int64_t least = 0, most = 0;
    if (age_ == 0) {
      least = -kNever;
      most = 1800;
    } else if (age_ == kAgeTooOld) {
      least = 999 * int64_t{3600} + 1800;
      most = kNever;
    } else {
      const int64_t odd = age_ & 1;
      least = age_ * int64_t{3600} - 1800 + odd;
      most = age_ * int64_t{3600} + 1800 - odd;
    }
    low_ =
        static_cast<uint32_t>(std::clamp<int64_t>(now_ - most, 0, UINT32_MAX));
    high_ =
        static_cast<uint32_t>(std::clamp<int64_t>(now_ - least, 0, UINT32_MAX));
    return age_;
  }

 private:
  int64_t now_;
  uint16_t age_ = 0;
  uint32_t low_ = 1;  // the stamps of age_: none yet
  uint32_t high_ = 0;
};

// Takes the valid item at state.start: its index record, and for a blanked
// item its header made plain filler (no list, minor type 0) in the file.
bool TakeItem(ScanState& s, ItemHeader& h, bool folded) {
  App& app = s.app;
  const int64_t start = s.start;
  const bool blanked = h.main_type == kBlankedType;
  if (blanked && h.minor_type != 0) {
    h.minor_type = 0;
    folded = true;
  }
  if (folded) {
    h.Encode(app.item.header_bytes.data());
    app.item.header = h;
    WidenHeader(app.item);
    if (const int e =
            s.packet.Write(start, app.item.header_bytes.data(), kHeaderSize);
        e != err::kNone) {
      return s.Report(e);
    }
  }
  IndexRecord r;
  r.position = static_cast<int32_t>(start);
  r.text_length = h.text_length;
  r.main_type = h.main_type;
  r.minor_type = h.minor_type;
  r.from_node = h.from_node;
  if (h.dest_count == 0) {
    r.destination = h.to_node;
  } else if (h.dest_count == 1) {
    const uint8_t* word = nullptr;
    if (const int e = s.packet.Fetch(start + kHeaderSize, 2, &word);
        e != err::kNone) {
      return s.Report(e);
    }
    r.destination = GetU16(word);
  } else {
    r.destination = static_cast<uint16_t>(h.dest_count);
  }
  r.age = AgeCache(s.stamp, h.stamp);
  if (blanked) {
    r.flags = kFlagBlanked;
    ++app.counts.recovery_deleted;
  }
  if (const int e = s.index.Append(r); e != err::kNone) return s.Report(e);
  ++app.pkt.item_count;
  if (s.observer != nullptr) s.observer->Taken(s, app.pkt.item_count, h);
  s.previous = start;
  s.position = start + h.Size();
  return true;
}

// The current item record describes the header last tested.
void DescribeTested(App& app, const uint8_t* bytes) {
  std::memcpy(app.item.header_bytes.data(), bytes, kHeaderSize);
  app.item.header = ItemHeader::Decode(bytes);
  WidenHeader(app.item);
}

// Whether an item may start at a position of a file of `length` bytes.
// Positions count from 1: a single byte after the last item is looked at
// too, and repaired as any tail shorter than a header is.
inline bool MoreToScan(int64_t length, int64_t position) {
  return position <= length;
}

// Takes up to `most` valid items from s.position on straight from the
// window, as TakeItem takes them: every item whose header the window holds
// except a blanked one (whose header may be written back) and a list of
// one entry that lies past the window. Those and an invalid header are
// left to the caller; so is a read error, which the caller meets again.
// Returns the number taken, -1 when the scan must stop.
template <bool kObserved>
int TakeRun(ScanState& s, int most) {
  const uint8_t* data = nullptr;
  size_t avail = 0;
  if (s.packet.Span(s.position, kHeaderSize, &data, &avail) != err::kNone) {
    return 0;
  }
  App& app = s.app;
  const int64_t length = s.packet.Length();
  const int64_t base = s.position;
  const int64_t end = base + static_cast<int64_t>(avail);
  AgesOfStamps ages(s.stamp);
  uint8_t records[kRunItems * kIndexRecordSize];
  int64_t at = base;
  int64_t last = s.previous;
  int n = 0;
  most = std::min(most, kRunItems);
  while (n < most && at + kHeaderSize <= end && MoreToScan(length, at)) {
    const uint8_t* b = data + (at - base);
    ItemHeader h;
    ItemHeader::Decode(b, &h);
    if (h.main_type == kBlankedType || !CheckHeader(h, at, length).valid) {
      break;
    }
    IndexRecord r;
    r.destination = h.to_node;
    if (h.dest_count == 1) {
      if (at + kHeaderSize + 2 > end) break;
      r.destination = GetU16(b + kHeaderSize);
    } else if (h.dest_count > 1) {
      r.destination = static_cast<uint16_t>(h.dest_count);
    }
    r.position = static_cast<int32_t>(at);
    r.text_length = h.text_length;
    r.main_type = h.main_type;
    r.minor_type = h.minor_type;
    r.from_node = h.from_node;
    r.age = ages.Of(h.stamp);
    last = at;
    at += h.Size();
    if constexpr (kObserved) {
      // The observer reads the records taken before this one.
      if (const int e = s.index.Append(r); e != err::kNone) {
        s.Report(e);
        return -1;
      }
      s.start = last;
      s.previous = last;
      s.position = at;
      s.observer->Taken(s, ++app.pkt.item_count, h);
    } else {
      r.Encode(records + static_cast<size_t>(n) * kIndexRecordSize);
    }
    ++n;
  }
  if (n == 0) return 0;
  if constexpr (!kObserved) {
    if (const int e = s.index.AppendEncoded(records, static_cast<size_t>(n));
        e != err::kNone) {
      s.Report(e);
      return -1;
    }
    app.pkt.item_count += n;
  }
  s.start = last;
  s.previous = last;
  s.position = at;
  return n;
}

// The main loop over the items; false when loading is abandoned.
bool ScanItems(ScanState& s) {
  App& app = s.app;
  int until_tick = kItemsPerTick;
  const uint8_t* bytes = nullptr;
  while (MoreToScan(s.packet.Length(), s.position)) {
    if (until_tick <= 0) {
      until_tick = kItemsPerTick;
      s.Tick();
    }
    const int run = s.observer != nullptr ? TakeRun<true>(s, until_tick)
                                          : TakeRun<false>(s, until_tick);
    if (run < 0) return false;
    if (run > 0) {
      until_tick -= run;
      continue;
    }
    // One item that the run leaves: a blanked one, a list of one past the
    // window, an invalid header or a read error.
    --until_tick;
    s.start = s.position;
    if (const int e = s.packet.Fetch(s.start, kHeaderSize, &bytes);
        e != err::kNone) {
      return s.Report(e);
    }
    ItemHeader h = ItemHeader::Decode(bytes);
    const HeaderCheck check = CheckHeader(h, s.start, s.packet.Length());
    if (check.valid) {
      if (!TakeItem(s, h, check.folded)) return false;
      continue;
    }
    DescribeTested(app, bytes);
    switch (Recover(s)) {
      case RecoveryOutcome::kAbandon:
        return false;
      case RecoveryOutcome::kTruncated:
        return FinishRecovery(s);
      case RecoveryOutcome::kContinue:
        break;
    }
  }
  if (!FinishRecovery(s)) return false;
  // The record is filled once at the end rather than for every item.
  if (app.pkt.item_count > 0) {
    if (const int e = s.packet.Fetch(s.previous, kHeaderSize, &bytes);
        e != err::kNone) {
      return s.Report(e);
    }
    DescribeTested(app, bytes);
  }
  s.ShowProgress(true);
  return true;
}

}  // namespace

bool Scan(App& app, const std::string& dir, const std::string& file) {
  return ScanObserved(app, dir, file, nullptr);
}

bool ScanObserved(App& app, const std::string& dir, const std::string& file,
                  ScanObserver* observer) {
  OpenPacket& pkt = app.pkt;
  // This scan takes over the open-packet values.
  CloseBoth(app);
  app.counts.Reset();

  pkt.packet_fn = FOpen(app, "B", dir + file, 0, true);
  if (pkt.packet_fn == 0) return false;
  OpenFile* packet_file = FFile(app, pkt.packet_fn);
  // An interrupted rewrite is completed first, under the lock just taken.
  if (const int e = FinishJournal(app.sys.fs, packet_file->Raw(), dir + file,
                                  &pkt.journal);
      e != err::kNone) {
    ErrorPause(app, "Unable to complete the interrupted rewrite of " + file +
                        " (error " + std::to_string(e) + ")!");
    CloseBoth(app);
    return false;
  }
  int64_t length = 0;
  if (const int e = packet_file->Length(&length); e != err::kNone) {
    ErrLog(app, e, "Scan");
    CloseBoth(app);
    return false;
  }
  if (length < kHeaderSize) {
    ErrorPause(app, "Packet is too small to be valid!");
    CloseBoth(app);
    return false;
  }
  // Item positions are 32-bit in the index.
  if (length > std::numeric_limits<int32_t>::max()) {
    ErrorPause(app, file + " is too large to be loaded!");
    CloseBoth(app);
    return false;
  }

  // A new index, created exclusively where others may write too.
  pkt.index_fn =
      FCreate(app, "R", Index(app.host.temp_dir, file), kIndexRecordSize);
  if (pkt.index_fn == 0) {
    CloseBoth(app);
    return false;
  }

  app.search.Reset();
  Message(app, 1, "Pre-scanning " + file);
  Message(app, 2, JournalText(pkt.journal, file));

  PacketWindow window(packet_file->Raw(), length);
  IndexWriter index(FFile(app, pkt.index_fn)->Raw(), pkt.index);
  index.Expect(length);
  ScanState state(app, file, window, index);
  state.observer = observer;
  state.ShowProgress(true);

  const uint8_t* first = nullptr;
  if (const int e = window.Fetch(1, kHeaderSize, &first); e != err::kNone) {
    state.Report(e);
    CloseBoth(app);
    return false;
  }
  if (std::memcmp(first, kCompressedMark, sizeof kCompressedMark) == 0) {
    ErrorPause(app, file + " is compressed.  Can't read!");
    CloseBoth(app);
    return false;
  }

  const bool scanned = ScanItems(state);
  if (scanned) {
    if (const int e = index.Flush(); e != err::kNone) state.Report(e);
  }
  if (!scanned || FFile(app, pkt.index_fn) == nullptr) {
    CloseBoth(app);
    return false;
  }
  pkt.length = length;
  pkt.scanned_end = std::max(length, state.position - 1);
  pkt.current = 1;
  return true;
}

}  // namespace vx2
