#include "packet/rewrite_copy.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "items/helpers.h"
#include "items/index_record.h"
#include "items/item_access.h"
#include "netdata/node_database.h"
#include "packet/item_header.h"
#include "packet/validate.h"
#include "platform/bytes.h"
#include "platform/error_numbers.h"
#include "ui/app.h"
#include "ui/keyboard.h"
#include "ui/main_screen_layout.h"
#include "ui/screens.h"
#include "ui/status_display.h"

namespace vx2 {
namespace {

namespace ms = main_screen;

// Redrawing more often than this shows nothing and costs the copy time;
// the clock is looked at once every few items only.
constexpr int64_t kProgressIntervalMs = 5;
constexpr int32_t kTickItems = 32;

// The packet is read through a window this large, and the copy written in
// pieces of about this size: few system calls per megabyte.
constexpr size_t kWindow = size_t{1} << 20;
constexpr size_t kOutBuffer = size_t{1} << 20;
// A run of unchanged items this long goes over inside the kernel; a
// shorter one costs less through the program than the call would. A run
// that the program copies is at most this long while it waits, so the
// window still holds it.
constexpr int64_t kKernelRun = int64_t{256} << 10;
// A kernel copy goes in pieces this large, with the keyboard polled and
// the disk asked to write between them.
constexpr int64_t kKernelPiece = int64_t{16} << 20;
// Every this many bytes of the copy the disk is asked to start writing
// them, while the copy goes on: the flush before the rename then finds
// little left to write.
constexpr int64_t kWriteBackStep = int64_t{2} << 20;
// Longest destination list of a valid item.
constexpr int kMaxDestinations = 4096;
constexpr uint8_t kDropMark = 255;
constexpr int kMaxAgeDays = 999;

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

// The packet read through one large window. When the window moves it
// keeps, from an offset the caller names, the bytes still to be copied
// through the program, so that they are read from the file only once.
class Source {
 public:
  Source(PlatformFile& file, int64_t length)
      : file_(file), length_(length), buf_(kWindow) {}

  PlatformFile& File() { return file_; }
  int64_t Length() const { return length_; }
  // Whether a Fetch of these bytes keeps the window where it is.
  bool Holds(int64_t offset, size_t n) const {
    const int64_t end = std::min(length_, offset + static_cast<int64_t>(n));
    return offset >= length_ ||
           (offset >= start_ && end <= start_ + static_cast<int64_t>(valid_));
  }

  // n bytes from a 0-based offset: *data points at them, *got is how many
  // the file holds (less at its end). keep_from: an offset at or before
  // `offset` whose bytes a moved window must still hold, -1 for none.
  int Fetch(int64_t offset, size_t n, int64_t keep_from, const uint8_t** data,
            size_t* got) {
    *data = buf_.data();
    *got = 0;
    if (offset < 0 || offset >= length_) return 0;
    const int64_t end = std::min(length_, offset + static_cast<int64_t>(n));
    if (offset < start_ || end > start_ + static_cast<int64_t>(valid_)) {
      int64_t from = offset;
      if (keep_from >= 0 && keep_from <= offset &&
          end - keep_from <= static_cast<int64_t>(buf_.size())) {
        from = keep_from;
      }
      if (const int e = Fill(from, static_cast<size_t>(end - from)); e != 0) {
        return e;
      }
    }
    const size_t at = static_cast<size_t>(offset - start_);
    *data = buf_.data() + at;
    // A file that became shorter than it was holds less.
    *got = at >= valid_ ? 0 : std::min(n, valid_ - at);
    return 0;
  }

 private:
  int Fill(int64_t from, size_t at_least) {
    if (at_least > buf_.size()) buf_.resize(at_least);
    start_ = from;
    valid_ = 0;
    const size_t want = static_cast<size_t>(
        std::min<int64_t>(std::max<int64_t>(0, length_ - from),
                          static_cast<int64_t>(buf_.size())));
    while (valid_ < want) {
      size_t got = 0;
      const int e = file_.ReadAt(from + static_cast<int64_t>(valid_),
                                 buf_.data() + valid_, want - valid_, &got);
      if (e != 0) return e;
      if (got == 0) break;  // the file is shorter than it was
      valid_ += got;
    }
    return 0;
  }

  PlatformFile& file_;
  int64_t length_;
  std::vector<uint8_t> buf_;
  int64_t start_ = 0;  // 0-based offset of buf_[0]
  size_t valid_ = 0;   // bytes of buf_ that hold the file
};

// The copy, written from its start by gathered writes, or at its end by a
// copy inside the kernel. Bytes of the packet are written straight from
// the window that holds them (the caller flushes before the window moves);
// the program's own bytes (new headers and lists) are kept here.
class Sink {
 public:
  void SetFile(PlatformFile* file) { file_ = file; }
  bool Open() const { return file_ != nullptr; }

  int64_t Length() const { return written_ + static_cast<int64_t>(pending_); }

  // Bytes that stay where they are until the next Flush.
  int AppendHeld(const uint8_t* bytes, size_t n) {
    pieces_.push_back(Piece{bytes, 0, n});
    return Added(n);
  }
  // Bytes that are copied here.
  int AppendCopy(const uint8_t* bytes, size_t n) {
    pieces_.push_back(Piece{nullptr, own_.size(), n});
    own_.insert(own_.end(), bytes, bytes + n);
    return Added(n);
  }

  int Flush() {
    if (pieces_.empty()) return 0;
    spans_.clear();
    for (const Piece& p : pieces_) {
      spans_.push_back(ByteSpan{
          p.data != nullptr ? p.data : own_.data() + p.own_at, p.size});
    }
    if (const int e =
            file_->WriteGathered(written_, spans_.data(), spans_.size());
        e != 0) {
      return e;
    }
    written_ += static_cast<int64_t>(pending_);
    pending_ = 0;
    pieces_.clear();
    own_.clear();
    StartWriteBack();
    return 0;
  }

  // Appends n bytes of `source` from a 0-based offset inside the kernel;
  // *copied is how many went (fewer when the copy is not offered).
  int CopyIn(PlatformFile& source, int64_t offset, int64_t n, int64_t* copied) {
    *copied = 0;
    if (const int e = Flush(); e != 0) return e;
    const int e = file_->CopyFrom(source, offset, written_, n, copied);
    written_ += *copied;
    StartWriteBack();
    return e;
  }

 private:
  struct Piece {
    const uint8_t* data;  // nullptr: in own_ at own_at
    size_t own_at;
    size_t size;
  };
  static constexpr size_t kMaxPieces = 1024;

  int Added(size_t n) {
    pending_ += n;
    return pending_ >= kOutBuffer || pieces_.size() >= kMaxPieces ? Flush() : 0;
  }

  // Hands what the copy holds so far on its way to the disk.
  void StartWriteBack() {
    if (written_ - written_back_ < kWriteBackStep) return;
    file_->StartWriteBack(written_back_, written_ - written_back_);
    written_back_ = written_;
  }

  PlatformFile* file_ = nullptr;
  std::vector<Piece> pieces_;
  std::vector<uint8_t> own_;
  std::vector<ByteSpan> spans_;
  size_t pending_ = 0;        // bytes in pieces_
  int64_t written_ = 0;       // bytes in the file
  int64_t written_back_ = 0;  // bytes sent on their way to the disk
};

class Copier {
 public:
  Copier(App& app, PlatformFile& packet, int64_t length, int64_t unscanned,
         CopyTarget& target)
      : app_(app),
        source_(packet, length),
        unscanned_(std::min(unscanned, length)),
        target_(target) {}

  CopyResult Run() {
    const int32_t count = app_.pkt.item_count;
    CopyOutcome o = CopyOutcome::kDone;
    for (int32_t m = 1; m <= count && o == CopyOutcome::kDone; ++m) {
      item_ = m;
      if (m % kTickItems == 1) Tick(false);
      o = CopyItem(m);
    }
    // What was added to the packet after its pre-scan stays after the
    // items, untouched.
    if (o == CopyOutcome::kDone && unscanned_ < source_.Length()) {
      o = Keep(unscanned_, source_.Length() - unscanned_);
    }
    // Bytes past the items that nothing keeps: the packet ends earlier.
    if (o == CopyOutcome::kDone && !sink_.Open() &&
        unchanged_ < source_.Length()) {
      o = Change(unchanged_);
    }
    if (o == CopyOutcome::kDone) o = EndRun();
    if (o == CopyOutcome::kDone && sink_.Open()) o = Fail(sink_.Flush());
    if (o == CopyOutcome::kDone && count > 0) ShowProgress(count, true);
    return CopyResult{o, last_error_, sink_.Open(), unchanged_, sink_.Length()};
  }

 private:
  // The packet's bytes [offset, offset + n) follow: in the copy once it is
  // open, otherwise as the unchanged start of the packet while they join
  // it.
  CopyOutcome Keep(int64_t offset, int64_t n) {
    if (!sink_.Open()) {
      if (offset == unchanged_) {
        unchanged_ += n;
        return CopyOutcome::kDone;
      }
      if (const CopyOutcome o = Change(unchanged_); o != CopyOutcome::kDone) {
        return o;
      }
    }
    return ExtendRun(offset, n);
  }

  // The first change: the copy begins at this 0-based offset.
  CopyOutcome Change(int64_t offset) {
    PlatformFile* file = nullptr;
    if (const int e = target_.Open(offset, source_.Length() - offset, &file);
        e != err::kNone) {
      return Fail(e);
    }
    sink_.SetFile(file);
    return CopyOutcome::kDone;
  }

  CopyOutcome Fail(int error) {
    last_error_ = error;
    return ClassifyCopyError(error);
  }

  // Keeps the clock and the break key alive and the progress current.
  void Tick(bool force) {
    GetKey(app_, kKeyPoll);
    ShowProgress(item_, force);
  }

  void ShowProgress(int32_t m, bool force) {
    const int32_t count = app_.pkt.item_count;
    const int64_t now = app_.sys.clock.NowMs();
    if (!force && shown_ && now >= last_progress_ms_ &&
        now - last_progress_ms_ < kProgressIntervalMs) {
      return;
    }
    shown_ = true;
    last_progress_ms_ = now;
    const int row = MidRow(app_.scr, ms::kProgressRow);
    PrintAt(app_, row, ms::kProgressCountCol, 11, 1,
            std::string(ms::kProgressCountWidth, ' '));
    const std::string done = std::to_string(m);
    const std::string all = std::to_string(count);
    PrintAt(app_, row, ms::kProgressCountCol, 11, 1, done);
    PrintAt(app_, row, ms::kProgressCountCol + static_cast<int>(done.size()),
            14, 1, " of ");
    PrintAt(app_, row,
            ms::kProgressCountCol + static_cast<int>(done.size()) + 4, 11, 1,
            all);
    ShowPct(app_, row, ms::kProgressCol,
            static_cast<double>(m) / static_cast<double>(count));
  }

  // The packet's bytes from the window. Before the window moves, the copy
  // takes what it still holds of it.
  int Fetch(int64_t offset, size_t n, int64_t keep_from, const uint8_t** data,
            size_t* got) {
    if (!source_.Holds(offset, n)) {
      if (const int e = sink_.Flush(); e != 0) return e;
    }
    return source_.Fetch(offset, n, keep_from, data, got);
  }

  // Reads n bytes at an offset into `out`; kDamaged when the packet ends
  // before them.
  CopyOutcome Read(int64_t offset, size_t n, uint8_t* out) {
    const uint8_t* data = nullptr;
    size_t got = 0;
    if (const int e = Fetch(offset, n, KeepFrom(), &data, &got); e != 0) {
      return Fail(e);
    }
    if (got < n) return CopyOutcome::kDamaged;
    std::memcpy(out, data, n);
    return CopyOutcome::kDone;
  }

  CopyOutcome CopyItem(int32_t m) {
    IndexRecord r;
    if (const int e = ReadIndex(app_, m, &r); e != 0) return Fail(e);
    if (r.Deleted())
      return sink_.Open() ? CopyOutcome::kDone : Change(unchanged_);

    const int64_t at = int64_t{r.position} - 1;
    uint8_t head[kHeaderSize];
    if (const CopyOutcome o = Read(at, sizeof head, head);
        o != CopyOutcome::kDone) {
      return o;
    }
    ItemHeader h = ItemHeader::Decode(head);
    if (h.dest_count < 0 || h.dest_count > kMaxDestinations ||
        h.text_length < 0) {
      return CopyOutcome::kDamaged;
    }
    // The stored destinations: the list, or the header's to node. The
    // text starts right after the stored list.
    const size_t list_size = 2 * static_cast<size_t>(h.dest_count);
    const int64_t text_at = at + kHeaderSize + static_cast<int64_t>(list_size);
    const int64_t end = text_at + h.text_length;
    if (end > source_.Length()) return CopyOutcome::kDamaged;
    stored_.clear();
    if (list_size > 0) {
      old_list_.resize(list_size);
      if (const CopyOutcome o =
              Read(at + kHeaderSize, list_size, old_list_.data());
          o != CopyOutcome::kDone) {
        return o;
      }
      for (size_t i = 0; i < list_size; i += 2) {
        stored_.push_back(GetU16(old_list_.data() + i));
      }
    } else {
      stored_.push_back(h.to_node);
    }

    ItemAge age(app_, h.stamp);
    kept_.clear();
    for (uint16_t node : stored_) {
      if (!app_.set.drop_bad_node || KeepNode(app_, node, age)) {
        kept_.push_back(node);
      }
    }
    if (kept_.empty()) {  // the item is left out
      return sink_.Open() ? CopyOutcome::kDone : Change(unchanged_);
    }
    std::sort(kept_.begin(), kept_.end());

    // A single destination goes into to node; two or more form the list.
    // Node 0 alone stays a one-entry list: in to node it would address no
    // node, a header the next pre-scan takes for damage.
    new_list_.clear();
    if (kept_.size() == 1 &&
        !(kept_[0] == 0 && h.from_user != header_rules::kAnyUser)) {
      h.to_node = kept_[0];
      h.dest_count = 0;
    } else {
      h.to_node = 0;
      h.dest_count = static_cast<int16_t>(kept_.size());
      new_list_.resize(2 * kept_.size());
      for (size_t i = 0; i < kept_.size(); ++i) {
        PutU16(new_list_.data() + 2 * i, kept_[i]);
      }
    }
    uint8_t new_head[kHeaderSize];
    h.Encode(new_head);
    const bool same =
        std::memcmp(new_head, head, kHeaderSize) == 0 &&
        new_list_.size() == list_size &&
        std::equal(new_list_.begin(), new_list_.end(), old_list_.begin());
    if (same) return Keep(at, end - at);
    if (!sink_.Open()) {
      if (const CopyOutcome o = Change(unchanged_); o != CopyOutcome::kDone) {
        return o;
      }
    }
    if (const CopyOutcome o = EndRun(); o != CopyOutcome::kDone) return o;
    int e = sink_.AppendCopy(new_head, sizeof new_head);
    if (e == 0 && !new_list_.empty()) {
      e = sink_.AppendCopy(new_list_.data(), new_list_.size());
    }
    if (e != 0) return Fail(e);
    return ExtendRun(text_at, h.text_length);
  }

  // Where the window must keep the packet's bytes: from the start of a run
  // that the program itself will copy.
  int64_t KeepFrom() const { return run_length_ > 0 && !kernel_ ? run_ : -1; }

  // The packet's bytes [offset, offset + n) follow in the copy.
  CopyOutcome ExtendRun(int64_t offset, int64_t n) {
    if (n == 0) return CopyOutcome::kDone;
    if (run_length_ > 0 && run_ + run_length_ == offset) {
      run_length_ += n;
    } else {
      if (const CopyOutcome o = EndRun(); o != CopyOutcome::kDone) return o;
      run_ = offset;
      run_length_ = n;
      kernel_ = false;
    }
    if (!refused_ && run_length_ >= kKernelRun) kernel_ = true;
    // A long run goes now in part, so that the copy keeps pace with the
    // items and the progress.
    if (kernel_ && run_length_ >= kKernelPiece) return EndRun();
    if (!kernel_ && run_length_ >= kKernelRun) return EndRun();
    return CopyOutcome::kDone;
  }

  // Copies the waiting run. A run that ends here only in part (a long one)
  // goes on from where this copy stops.
  CopyOutcome EndRun() {
    const int64_t offset = run_;
    const int64_t n = run_length_;
    run_ += n;
    run_length_ = 0;
    if (n == 0) return CopyOutcome::kDone;
    if (kernel_ && !refused_) return CopyInKernel(offset, n);
    return CopyThrough(offset, n);
  }

  CopyOutcome CopyInKernel(int64_t offset, int64_t n) {
    while (n > 0) {
      const int64_t piece = std::min(n, kKernelPiece);
      int64_t copied = 0;
      if (const int e = sink_.CopyIn(source_.File(), offset, piece, &copied);
          e != 0) {
        return Fail(e);
      }
      offset += copied;
      n -= copied;
      if (copied < piece) {
        // Not offered here: this and every later run through the program.
        refused_ = true;
        kernel_ = false;
        return CopyThrough(offset, n);
      }
      if (n > 0) Tick(false);
    }
    return CopyOutcome::kDone;
  }

  CopyOutcome CopyThrough(int64_t offset, int64_t n) {
    while (n > 0) {
      const size_t piece = static_cast<size_t>(std::min(n, kKernelRun));
      const uint8_t* data = nullptr;
      size_t got = 0;
      if (const int e = Fetch(offset, piece, offset, &data, &got); e != 0) {
        return Fail(e);
      }
      if (got < piece) return CopyOutcome::kDamaged;
      if (const int e = sink_.AppendHeld(data, piece); e != 0) return Fail(e);
      offset += static_cast<int64_t>(piece);
      n -= static_cast<int64_t>(piece);
    }
    return CopyOutcome::kDone;
  }

  App& app_;
  Source source_;
  Sink sink_;
  // Bytes from here on were added after the pre-scan.
  int64_t unscanned_;
  CopyTarget& target_;
  // Until the first change: the packet's bytes [0, unchanged_) stay; then
  // the 0-based offset where the copy begins.
  int64_t unchanged_ = 0;
  int32_t item_ = 0;
  // The run of the packet's bytes waiting to be copied, 0-based.
  int64_t run_ = 0;
  int64_t run_length_ = 0;
  bool kernel_ = false;   // the run goes over inside the kernel
  bool refused_ = false;  // the file systems do not offer kernel copies
  bool shown_ = false;
  int64_t last_progress_ms_ = 0;
  int last_error_ = 0;
  std::vector<uint16_t> stored_;
  std::vector<uint16_t> kept_;
  std::vector<uint8_t> old_list_;
  std::vector<uint8_t> new_list_;
};

}  // namespace

CopyOutcome ClassifyCopyError(int error) {
  switch (error) {
    case err::kNone:
      return CopyOutcome::kDone;
    case err::kDiskFull:
      return CopyOutcome::kDiskFull;
    case err::kOutOfMemory:
    case err::kOutOfStringSpace:
      return CopyOutcome::kMemory;
    default:
      return CopyOutcome::kError;
  }
}

CopyResult CopyItems(App& app, PlatformFile& packet, int64_t packet_length,
                     int64_t unscanned, CopyTarget& target) {
  Copier copier(app, packet, packet_length, unscanned, target);
  return copier.Run();
}

}  // namespace vx2
