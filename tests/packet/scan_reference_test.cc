// The pre-scan against the loop it replaced, kept here as the reference:
// the same index records, the same repaired packet, the same counts and
// messages, on every seed of the pre-scan's fuzz target and on random
// packets with random damage; and a packet of big items cut or extended by
// another program while it is scanned is reported as reading it through
// the window reports it.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "files/file_access.h"
#include "files/file_names.h"
#include "fixtures/packet_items.h"
#include "items/item_access.h"
#include "packet/index_writer.h"
#include "packet/packet_window.h"
#include "packet/recovery.h"
#include "packet/scan.h"
#include "packet/scan_state.h"
#include "packet/validate.h"
#include "platform/bytes.h"
#include "platform/error_numbers.h"
#include "seeds/fuzz_seeds.h"
#include "support/test_app.h"
#include "ui/app.h"
#include "ui/err_log.h"
#include "ui/main_screen_layout.h"
#include "ui/questions.h"
#include "ui/screens.h"

namespace vx2 {
namespace reference {

// The reference: the pre-scan as it was, one item at a time through the
// window, every read filling the window.
constexpr int kItemsPerTick = 64;  // items between looks at the keyboard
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
// against the time taken at the last tick, up to 999 hours.
uint16_t AgeCache(int64_t now, uint32_t stamp) {
  const int64_t seconds = now - stamp;
  if (seconds <= 0) return 0;
  int64_t hours = seconds / 3600;
  const int64_t rest = seconds % 3600;
  if (rest > 1800 || (rest == 1800 && hours % 2 == 1)) ++hours;
  return hours > 999 ? kAgeTooOld : static_cast<uint16_t>(hours);
}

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

// The main loop over the items; false when loading is abandoned.
bool ScanItems(ScanState& s) {
  App& app = s.app;
  int ticks = 0;
  const uint8_t* bytes = nullptr;
  while (s.position <= s.packet.Length()) {
    if (++ticks == kItemsPerTick) {
      ticks = 0;
      s.Tick();
    }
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

bool ReferenceScan(App& app, const std::string& dir, const std::string& file) {
  ScanObserver* observer = nullptr;
  OpenPacket& pkt = app.pkt;
  // This scan takes over the open-packet values.
  CloseBoth(app);
  app.counts.Reset();

  pkt.packet_fn = FOpen(app, "B", dir + file, 0, true);
  if (pkt.packet_fn == 0) return false;
  OpenFile* packet_file = FFile(app, pkt.packet_fn);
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
  Message(app, 2, "");

  // The window path alone: every read fills the window.
  PacketWindow window(packet_file->Raw(), length, PacketWindow::kDefaultSize,
                      PacketWindow::kNeverFar);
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
  pkt.current = 1;
  return true;
}

}  // namespace reference

namespace {

using fixture::Item;

struct Outcome {
  bool loaded = false;
  int32_t items = 0;
  int32_t blanked = 0;
  std::string packet;
  std::string index;
  // The messages: the screen but the progress, which the pre-scan draws
  // as often as it looks at the keyboard.
  std::string screen;
  std::array<uint8_t, kHeaderSize> last_header{};

  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  return os << "loaded " << o.loaded << ", " << o.items << " items, "
            << o.blanked << " blanked, packet " << o.packet.size()
            << " bytes, index " << o.index.size() << " bytes, screen\n"
            << o.screen;
}

using ScanFn = bool (*)(App&, const std::string&, const std::string&);

bool NewScan(App& app, const std::string& dir, const std::string& file) {
  return Scan(app, dir, file);
}

// One pre-scan of `bytes` in a program state of its own. The clock moves a
// millisecond a reading from a whole second on, so that both see the same
// second however often they look, and a pause still ends. `change` runs before
// the pre-scan, for a test that injects what another program does.
Outcome ScanOnce(ScanFn scan, const std::string& bytes, AutoRepair repair,
                 const std::function<void(test::TestApp&)>& change = {}) {
  test::TestApp t;
  t.FullScreen();
  t.clock.step_ms = 1;
  t.app.set.clock = false;
  t.app.host.temp_dir = t.dir.path() + "/";
  t.app.pkt.host_node = 7;
  t.app.set.safety = false;
  t.app.set.auto_repair = repair;
  t.dir.Write("P1.NET", bytes);
  if (change) change(t);
  Outcome o;
  o.loaded = scan(t.app, t.dir.path() + "/", "P1.NET");
  o.items = t.app.pkt.item_count;
  o.blanked = t.app.counts.recovery_deleted;
  if (o.loaded) FClose(t.app, t.app.pkt.index_fn);
  FClose(t.app, t.app.pkt.packet_fn);
  o.packet = t.dir.Read("P1.NET");
  if (t.dir.Exists("P1.VX2")) o.index = t.dir.Read("P1.VX2");
  const int progress = MidRow(t.app.scr, main_screen::kProgressRow);
  for (int row = 1; row <= t.screen.Rows(); ++row) {
    if (row != progress) o.screen += t.Text(row) + "\n";
  }
  o.last_header = t.app.item.header_bytes;
  return o;
}

void ExpectSameAsReference(const std::string& bytes, const std::string& what) {
  for (const AutoRepair repair : {AutoRepair::kYes, AutoRepair::kNo}) {
    const Outcome want = ScanOnce(reference::ReferenceScan, bytes, repair);
    const Outcome got = ScanOnce(NewScan, bytes, repair);
    EXPECT_EQ(got, want) << what;
  }
}

std::string AsString(const fixture::Bytes& b) {
  return std::string(b.begin(), b.end());
}

// A random item: plain, with a list of one or more, blanked (with a list
// to fold and a minor type to clear), small or big.
Item RandomItem(std::mt19937& rng) {
  Item item;
  item.stamp = 1700000000 + rng() % 5000000;
  switch (rng() % 10) {
    case 0:
      item.main_type = 28;
      item.To({static_cast<uint16_t>(3 + rng() % 9)});
      break;
    case 1:
      item.main_type = 28;
      item.To({3, 4, static_cast<uint16_t>(5 + rng() % 9)});
      break;
    case 2:
      item = fixture::BlankedItem(7, rng() % 300, 1700000000);
      item.minor_type = static_cast<uint16_t>(rng() % 3);
      if (rng() % 2) item.destinations = {1, 2};
      return item;
    default:
      break;
  }
  const size_t text = rng() % 16 == 0 ? 12000 + rng() % 20767 : rng() % 200;
  item.text.assign(text, static_cast<char>('a' + rng() % 26));
  return item;
}

// Random packets, some of thousands of items, some of big items, with
// junk between items, a cut end, a damaged header or a one-byte tail.
std::string RandomPacket(std::mt19937& rng) {
  fixture::Packet p;
  const int items = rng() % 4 == 0 ? 1500 + rng() % 2000 : rng() % 60;
  for (int i = 0; i < items; ++i) {
    if (rng() % 97 == 0) p.Junk(1 + rng() % 40, static_cast<uint8_t>(rng()));
    p.Add(RandomItem(rng));
  }
  std::string bytes = AsString(p.bytes());
  if (bytes.empty()) bytes.assign(30, 'x');
  switch (rng() % 5) {
    case 0:
      bytes.resize(bytes.size() - 1 -
                   rng() % std::min<size_t>(bytes.size() - 1, 30));
      break;
    case 1:
      for (int k = 0; k < 3; ++k)
        bytes[rng() % bytes.size()] = static_cast<char>(rng());
      break;
    case 2:
      bytes.push_back('\x01');
      break;
    default:
      break;
  }
  return bytes;
}

TEST(ScanReferenceTest, SameAsTheReferenceOnEverySeed) {
  const std::vector<fuzz::Seed> seeds = fuzz::Seeds("scan");
  ASSERT_FALSE(seeds.empty());
  for (const fuzz::Seed& seed : seeds) {
    ExpectSameAsReference(seed.bytes.substr(1), seed.name);
  }
}

TEST(ScanReferenceTest, SameAsTheReferenceOnRandomDamagedPackets) {
  std::mt19937 rng(24);
  for (int round = 0; round < 60; ++round) {
    ExpectSameAsReference(RandomPacket(rng), "round " + std::to_string(round));
  }
}

// Items of 32 KB: each header is read alone, past the one before.
std::string BigItems(int count) {
  fixture::Packet p;
  for (int i = 0; i < count; ++i) {
    Item item;
    item.text.assign(32767, static_cast<char>('A' + i % 26));
    p.Add(item);
  }
  return AsString(p.bytes());
}

TEST(ScanReferenceTest,
     BigItemsCutOrExtendedMeanwhileAreReportedAsTheWindowReportsThem) {
  const int64_t item = fixture::kItemHeaderSize + 32767;
  const std::string bytes = BigItems(12);
  struct Case {
    const char* what;
    int64_t reach;   // a read that reaches past this offset sees the change
    int64_t length;  // the file's length after it
  };
  const Case cases[] = {
      {"cut at an item's start", 9 * item + 10, 9 * item},
      {"cut inside an item", 9 * item + 10, 9 * item - 5000},
      {"cut inside a header", 9 * item + 10, 9 * item + 7},
      {"extended by an item", 9 * item + 10, 13 * item},
  };
  for (const Case& c : cases) {
    const auto change = [&](test::TestApp& t) {
      const std::string path = t.dir.File("P1.NET");
      const std::string more = BigItems(1);
      t.files.BeforeReadPast("P1.NET", c.reach, [path, c, more] {
        std::string now;
        {
          std::ifstream in(path, std::ios::binary);
          now.assign(std::istreambuf_iterator<char>(in), {});
        }
        if (c.length <= static_cast<int64_t>(now.size())) {
          now.resize(static_cast<size_t>(c.length));
        } else {
          now += more;
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc) << now;
      });
    };
    const Outcome want =
        ScanOnce(reference::ReferenceScan, bytes, AutoRepair::kYes, change);
    const Outcome got = ScanOnce(NewScan, bytes, AutoRepair::kYes, change);
    EXPECT_EQ(got, want) << c.what;
    EXPECT_TRUE(got.loaded) << c.what;
  }
}

}  // namespace
}  // namespace vx2
