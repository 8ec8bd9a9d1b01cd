#include "packet/rewrite.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#include "items/file_access.h"
#include "items/file_names.h"
#include "items/helpers.h"
#include "items/index_record.h"
#include "items/item_access.h"
#include "items/keyboard.h"
#include "netdata/node_database.h"
#include "packet/item_header.h"
#include "packet/validate.h"
#include "platform/bytes.h"
#include "platform/error_numbers.h"
#include "startup/app.h"
#include "startup/err_log.h"
#include "ui/screens.h"
#include "ui/status_display.h"
#include "ui/tones.h"

namespace vx2 {
namespace {

// The progress line: "m of count" and the bar.
constexpr int kProgressRow = 9;  // + 9 on 43 lines, + 12 on 50 (MidRow)
constexpr int kCountCol = 18;
constexpr int kCountWidth = 21;
constexpr int kBarCol = 41;
// Redrawing more often than this shows nothing and costs the copy time;
// the clock is looked at once every few items only.
constexpr int64_t kProgressIntervalMs = 5;
constexpr int32_t kTickItems = 32;

// The packet is read and the temporary file written through windows this
// large, and text is copied in pieces of up to kCopyPiece: few system calls
// per megabyte.
constexpr int kCopyWindow = 1 << 20;
constexpr size_t kCopyPiece = 1 << 16;
// Every this many bytes of the copy the disk is asked to start writing
// them, while the copy goes on: the sync before the rename then finds
// little left to write.
constexpr int64_t kWriteBackStep = int64_t{2} << 20;
// Longest destination list of a valid item.
constexpr int kMaxDestinations = 4096;
constexpr uint8_t kDropMark = 255;
constexpr int kMaxAgeDays = 999;

// Why the copy stopped.
enum class Outcome {
  kDone,
  kDiskFull,  // error 61
  kMemory,    // errors 7 and 14
  kDamaged,   // the packet does not hold what its index says
  kError,     // any other run-time error: for the common report
};

Outcome Classify(int error) {
  switch (error) {
    case err::kNone:
      return Outcome::kDone;
    case err::kDiskFull:
      return Outcome::kDiskFull;
    case err::kOutOfMemory:
    case err::kOutOfStringSpace:
      return Outcome::kMemory;
    default:
      return Outcome::kError;
  }
}

// Age in days as the rewrite judges it: hours / 24 rounded to a whole
// number (an exact half to the even one), within 0..999.
int AgeInDays(int32_t hours) {
  if (hours <= 0) return 0;
  int32_t days = hours / 24;
  const int32_t rest = hours % 24;
  if (rest > 12 || (rest == 12 && days % 2 == 1)) ++days;
  return std::min<int32_t>(days, kMaxAgeDays);
}

// An item's age in days, worked out only when a destination needs it:
// reading the time costs more than copying a short item.
class ItemAge {
 public:
  ItemAge(App& app, uint32_t stamp) : app_(app), stamp_(stamp) {}
  int Days() {
    if (days_ < 0) days_ = AgeInDays(FindAge(app_, stamp_));
    return days_;
  }

 private:
  App& app_;
  uint32_t stamp_;
  int days_ = -1;
};

// Whether a destination stays when nonexistent nodes are dropped: a node
// of the node database stays; one that is missing there goes when the
// nonexistent-node list marks it for every item, or when the item is
// older than its keep-days value; a node the list does not name stays.
bool KeepNode(const App& app, uint16_t node, ItemAge& age) {
  if (FindNode(app, node) > 0) return true;
  for (const NonExEntry& e : app.nonex) {
    if (e.node != node) continue;
    if (e.mark == kDropMark) return false;
    return static_cast<int>(e.cutoff) >= age.Days();
  }
  return true;
}

// Closes the temporary file and deletes it when the rewrite is left before
// the copy replaced the packet, by a failure or by the end of the program.
class TempGuard {
 public:
  TempGuard(App& app, std::string name, int16_t fn)
      : app_(app), name_(std::move(name)), fn_(fn) {}
  ~TempGuard() {
    try {
      Discard();
    } catch (...) {
      // Already unwinding; ExitProg deletes the file as well.
    }
  }
  TempGuard(const TempGuard&) = delete;
  TempGuard& operator=(const TempGuard&) = delete;

  OpenFile* File() { return FFile(app_, fn_); }
  const std::string& Name() const { return name_; }
  void Close() {
    if (fn_ != 0) FClose(app_, fn_);
    fn_ = 0;
  }
  void Discard() {
    if (done_) return;
    done_ = true;
    if (OpenFile* f = File()) f->DropWrites();
    Close();
    FKill(app_, name_);
  }
  // The file became the packet or was deleted: nothing left to do.
  void Release() { done_ = true; }

 private:
  App& app_;
  std::string name_;
  int16_t fn_;
  bool done_ = false;
};

class Copier {
 public:
  Copier(App& app, OpenFile& packet, OpenFile& temp)
      : app_(app), packet_(packet), temp_(temp) {}

  // Copies every item; the first error stops it.
  Outcome Run() {
    const int32_t count = app_.pkt.item_count;
    for (int32_t m = 1; m <= count; ++m) {
      if (m % kTickItems == 1) {
        GetKey(app_, kKeyPoll);  // keeps the clock and the break key alive
        ShowProgress(m, count, false);
      }
      const Outcome o = CopyItem(m);
      if (o != Outcome::kDone) return o;
    }
    if (count > 0) ShowProgress(count, count, true);
    // On the disk before it may replace the packet.
    return Fail(temp_.Sync());
  }

  int last_error() const { return last_error_; }

 private:
  Outcome Fail(int error) {
    last_error_ = error;
    return Classify(error);
  }

  void ShowProgress(int32_t m, int32_t count, bool force) {
    const int64_t now = app_.sys.clock.NowMs();
    if (!force && shown_ && now >= last_progress_ms_ &&
        now - last_progress_ms_ < kProgressIntervalMs) {
      return;
    }
    shown_ = true;
    last_progress_ms_ = now;
    const int row = MidRow(app_.scr, kProgressRow);
    PrintAt(app_, row, kCountCol, 11, 1, std::string(kCountWidth, ' '));
    const std::string done = std::to_string(m);
    const std::string all = std::to_string(count);
    PrintAt(app_, row, kCountCol, 11, 1, done);
    PrintAt(app_, row, kCountCol + static_cast<int>(done.size()), 14, 1,
            " of ");
    PrintAt(app_, row, kCountCol + static_cast<int>(done.size()) + 4, 11, 1,
            all);
    ShowPct(app_, row, kBarCol,
            static_cast<double>(m) / static_cast<double>(count));
  }

  Outcome CopyItem(int32_t m) {
    IndexRecord r;
    int e = ReadIndex(app_, m, &r);
    if (e != 0) return Fail(e);
    if (r.Deleted()) return Outcome::kDone;

    uint8_t head[kHeaderSize];
    size_t got = 0;
    e = packet_.Get(r.position, head, sizeof head, &got);
    if (e != 0) return Fail(e);
    if (got < sizeof head) return Outcome::kDamaged;
    ItemHeader h = ItemHeader::Decode(head);
    if (h.dest_count < 0 || h.dest_count > kMaxDestinations ||
        h.text_length < 0) {
      return Outcome::kDamaged;
    }
    ItemAge age(app_, h.stamp);

    // The stored destinations: the list, or the header's to node.
    int64_t text_at = int64_t{r.position} + kHeaderSize;
    stored_.clear();
    if (h.dest_count > 0) {
      const size_t bytes = 2 * static_cast<size_t>(h.dest_count);
      list_bytes_.resize(bytes);
      e = packet_.Get(text_at, list_bytes_.data(), bytes, &got);
      if (e != 0) return Fail(e);
      if (got < bytes) return Outcome::kDamaged;
      for (size_t i = 0; i < bytes; i += 2) {
        stored_.push_back(GetU16(list_bytes_.data() + i));
      }
      text_at += static_cast<int64_t>(bytes);
    } else {
      stored_.push_back(h.to_node);
    }

    kept_.clear();
    for (uint16_t node : stored_) {
      if (!app_.set.drop_bad_node || KeepNode(app_, node, age)) {
        kept_.push_back(node);
      }
    }
    if (kept_.empty()) return Outcome::kDone;  // the item is left out
    std::sort(kept_.begin(), kept_.end());

    // A single destination goes into to node; two or more form the list.
    // Node 0 alone stays a one-entry list: in to node it would address no
    // node, a header the next pre-scan takes for damage.
    list_bytes_.clear();
    if (kept_.size() == 1 &&
        !(kept_[0] == 0 && h.from_user != header_rules::kAnyUser)) {
      h.to_node = kept_[0];
      h.dest_count = 0;
    } else {
      h.to_node = 0;
      h.dest_count = static_cast<int16_t>(kept_.size());
      list_bytes_.resize(2 * kept_.size());
      for (size_t i = 0; i < kept_.size(); ++i) {
        PutU16(list_bytes_.data() + 2 * i, kept_[i]);
      }
    }
    h.Encode(head);
    e = Append(head, sizeof head);
    if (e == 0 && !list_bytes_.empty()) {
      e = Append(list_bytes_.data(), list_bytes_.size());
    }
    if (e != 0) return Fail(e);
    return CopyText(text_at, h.text_length);
  }

  Outcome CopyText(int64_t at, int32_t length) {
    if (piece_.empty()) piece_.resize(kCopyPiece);
    int64_t left = length;
    while (left > 0) {
      const size_t n = static_cast<size_t>(
          std::min<int64_t>(left, static_cast<int64_t>(kCopyPiece)));
      size_t got = 0;
      int e = packet_.Get(at, piece_.data(), n, &got);
      if (e != 0) return Fail(e);
      if (got < n) return Outcome::kDamaged;
      e = Append(piece_.data(), n);
      if (e != 0) return Fail(e);
      at += static_cast<int64_t>(n);
      left -= static_cast<int64_t>(n);
    }
    return Outcome::kDone;
  }

  int Append(const void* bytes, size_t n) {
    const int e = temp_.Put(out_pos_, bytes, n);
    if (e != 0) return e;
    out_pos_ += static_cast<int64_t>(n);
    return out_pos_ - 1 - written_back_ >= kWriteBackStep ? StartWriteBack()
                                                          : 0;
  }

  // Hands what the copy holds so far to the file and starts its way to
  // the disk.
  int StartWriteBack() {
    const int e = temp_.Flush();
    if (e != 0) return e;
    const int64_t end = out_pos_ - 1;
    temp_.Raw().StartWriteBack(written_back_, end - written_back_);
    written_back_ = end;
    return 0;
  }

  App& app_;
  OpenFile& packet_;
  OpenFile& temp_;
  int64_t out_pos_ = 1;
  int64_t written_back_ = 0;  // 0-based end of the bytes sent to the disk
  bool shown_ = false;
  int64_t last_progress_ms_ = 0;
  int last_error_ = 0;
  std::vector<uint16_t> stored_;
  std::vector<uint16_t> kept_;
  std::vector<uint8_t> list_bytes_;
  std::vector<uint8_t> piece_;
};

std::string NetPrefix(const App& app) {
  return app.pkt.net_name.empty() ? std::string() : app.pkt.net_name + " ";
}

void ShowError(App& app, const std::string& text) {
  Message(app, 1, "\aError: " + text);
  Message(app, 2, "Press any key...");
  Delay(app, 15, true);
}

std::string UnableText(const App& app, const std::string& file) {
  return "Unable to rewrite " + NetPrefix(app) + file + "!";
}

// The packet-list entry of the packet (first match), 0 when there is none
// or the packet came from the alternate path.
size_t FindEntry(const App& app, const std::string& dir,
                 const std::string& file) {
  if (!app.start.alt_path.empty()) return 0;
  const PacketLists& lists = app.lists;
  for (size_t k = 1; k < lists.packs.size(); ++k) {
    const PacketEntry& p = lists.packs[k];
    if (p.net < lists.nets.size() && lists.nets[p.net].dir == dir &&
        p.file == file) {
      return k;
    }
  }
  return 0;
}

// The name of the loaded packet's item index file.
std::string IndexName(App& app) {
  const OpenFile* index = FFile(app, app.pkt.index_fn);
  return index != nullptr ? index->Name()
                          : Index(app.host.temp_dir, app.pkt.file);
}

// The index is deleted right after: what it still buffers (flag changes)
// is not written, which on a full disk would fail once more.
void ClosePacketFiles(App& app) {
  if (OpenFile* index = FFile(app, app.pkt.index_fn)) index->DropWrites();
  FClose(app, app.pkt.packet_fn);
  FClose(app, app.pkt.index_fn);
  app.pkt.packet_fn = 0;
  app.pkt.index_fn = 0;
  app.pkt.index.clear();
}

// Replaces the packet with the complete, synced copy: one atomic rename,
// so that a crash leaves either the old or the new packet, never neither.
// A copy too short for one item means that nothing was kept: the packet
// is deleted and leaves the packet list.
void Replace(App& app, TempGuard& temp, int64_t length, const std::string& dir,
             const std::string& file, size_t entry) {
  temp.Close();
  ClosePacketFiles(app);
  if (length < kHeaderSize) {
    temp.Discard();
    FKill(app, dir + file);
    if (entry > 0) {
      app.lists.packs.erase(app.lists.packs.begin() +
                            static_cast<std::ptrdiff_t>(entry));
    }
    return;
  }
  const int e = app.sys.fs.Rename(temp.Name(), dir + file);
  if (e != 0) {
    temp.Discard();
    ShowError(app, UnableText(app, file));
    return;
  }
  temp.Release();
  // Only how long the new name takes to be durable depends on this.
  app.sys.fs.SyncDir(dir);
  if (entry > 0) {
    app.lists.packs[entry].size = static_cast<int32_t>(
        std::min<int64_t>(length, std::numeric_limits<int32_t>::max()));
  }
}

void RewriteFile(App& app, const std::string& dir, const std::string& file) {
  OpenFile* packet = FFile(app, app.pkt.packet_fn);
  if (packet == nullptr || FFile(app, app.pkt.index_fn) == nullptr) {
    ShowError(app, UnableText(app, file));
    return;
  }
  const size_t entry = FindEntry(app, dir, file);
  const std::string index_name = IndexName(app);
  const std::string temp_name = dir + TFName(app.start.instance);
  const int16_t temp_fn = FCreate(app, "B", temp_name, kCopyWindow);
  if (temp_fn == 0) {
    ShowError(app, UnableText(app, file));
    return;
  }
  TempGuard temp(app, temp_name, temp_fn);
  Message(app, 1, "Rewriting " + NetPrefix(app) + file);
  Message(app, 2, "");

  Outcome outcome;
  int error = 0;
  int64_t length = 0;
  // The packet is read a second time under its own number with a large
  // window (it is not locked twice); the loaded number reads through a
  // small one. Without it the copy reads through the loaded number.
  const int16_t reader = FOpen(app, "B", dir + file, kCopyWindow, true);
  try {
    OpenFile* source = reader != 0 ? FFile(app, reader) : packet;
    Copier copier(app, *source, *temp.File());
    outcome = copier.Run();
    error = copier.last_error();
    if (outcome == Outcome::kDone) {
      error = temp.File()->Length(&length);
      outcome = Classify(error);
    }
  } catch (const std::bad_alloc&) {
    outcome = Outcome::kMemory;
  }
  FClose(app, reader);

  if (outcome == Outcome::kDone) {
    Replace(app, temp, length, dir, file, entry);
    // The browser loads the packet anew, with a new index.
    FKill(app, index_name);
    app.counts.Reset();
    app.search.Reset();
    return;
  }

  // The packet stays as it was; the copy goes.
  temp.Discard();
  if (outcome == Outcome::kError) ErrLog(app, error, "Rewrite");
  ClosePacketFiles(app);
  FKill(app, index_name);
  ShowError(app, outcome == Outcome::kDiskFull
                     ? std::string("Disk is full!  Can't rewrite!")
                     : UnableText(app, file));
}

}  // namespace

void Rewrite(App& app, const std::string& dir, const std::string& file) {
  try {
    RewriteFile(app, dir, file);
  } catch (const std::bad_alloc&) {
    // The guard has closed and deleted the copy; the packet is whole.
    ClosePacketFiles(app);
    ShowError(app, UnableText(app, file));
  }
}

}  // namespace vx2
