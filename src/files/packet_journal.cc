#include "files/packet_journal.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <vector>

#include "files/file_replacement.h"
#include "platform/bytes.h"
#include "platform/error_numbers.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace vx2 {
namespace {

// The header takes a whole block, so that the bytes after it lie on block
// boundaries as they do in the packet: a file system can then share the
// blocks of a copy inside the kernel instead of writing them again.
constexpr int64_t kHeaderBytes = 4096;
constexpr char kMagic[8] = {'V', 'X', '2', 'J', 'R', 'N', 'L', '1'};
constexpr size_t kNameAt = 64;
constexpr size_t kMaxName = 255;
constexpr size_t kHeaderSumAt = kHeaderBytes - 8;
constexpr char kSuffix[] = ".VX2J";
// Bytes that are copied through the program at a time.
constexpr size_t kPiece = size_t{1} << 20;
// A copy inside the kernel goes in pieces of this size.
constexpr int64_t kKernelPiece = int64_t{16} << 20;
// The stretch of the old packet past its new end whose checksum tells,
// after a kill, whether the packet had already been given its new length.
constexpr int64_t kStaleSample = int64_t{64} << 10;

// What the header holds.
struct Header {
  int64_t offset = 0;
  int64_t old_length = 0;
  int64_t new_length = 0;
  int64_t stale_length = 0;  // bytes of the stale sample
  uint64_t stale_sum = 0;    // of the old bytes [new_length, +stale_length)
  uint64_t bytes_sum = 0;    // of the new bytes
  std::string name;          // the packet's file name

  void Encode(uint8_t* out) const {
    std::memset(out, 0, kHeaderBytes);
    std::memcpy(out, kMagic, sizeof kMagic);
    PutU64(out + 8, static_cast<uint64_t>(offset));
    PutU64(out + 16, static_cast<uint64_t>(old_length));
    PutU64(out + 24, static_cast<uint64_t>(new_length));
    PutU64(out + 32, static_cast<uint64_t>(stale_length));
    PutU64(out + 40, stale_sum);
    PutU64(out + 48, bytes_sum);
    const size_t n = std::min(name.size(), kMaxName);
    out[kNameAt] = static_cast<uint8_t>(n);
    std::memcpy(out + kNameAt + 1, name.data(), n);
    PutU64(out + kHeaderSumAt, XXH3_64bits(out, kHeaderSumAt));
  }
  // False when the bytes are no whole header.
  bool Decode(const uint8_t* in) {
    if (std::memcmp(in, kMagic, sizeof kMagic) != 0) return false;
    if (GetU64(in + kHeaderSumAt) != XXH3_64bits(in, kHeaderSumAt)) {
      return false;
    }
    offset = static_cast<int64_t>(GetU64(in + 8));
    old_length = static_cast<int64_t>(GetU64(in + 16));
    new_length = static_cast<int64_t>(GetU64(in + 24));
    stale_length = static_cast<int64_t>(GetU64(in + 32));
    stale_sum = GetU64(in + 40);
    bytes_sum = GetU64(in + 48);
    name.assign(reinterpret_cast<const char*>(in + kNameAt + 1), in[kNameAt]);
    return offset >= 0 && offset <= new_length && old_length >= 0 &&
           stale_length >= 0 && stale_length <= kStaleSample;
  }
};

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DirOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// Reads exactly n bytes; kInputPastEnd when the file ends before them.
int ReadAll(PlatformFile& f, int64_t offset, uint8_t* buf, size_t n) {
  size_t done = 0;
  while (done < n) {
    size_t got = 0;
    if (const int e = f.ReadAt(offset + static_cast<int64_t>(done), buf + done,
                               n - done, &got);
        e != err::kNone) {
      return e;
    }
    if (got == 0) return err::kInputPastEnd;
    done += got;
  }
  return err::kNone;
}

// The checksum of n bytes of a file from an offset.
int SumOf(PlatformFile& f, int64_t offset, int64_t n, uint64_t* sum) {
  XXH3_state_t state;
  XXH3_64bits_reset(&state);
  std::vector<uint8_t> piece(
      static_cast<size_t>(std::min<int64_t>(n, static_cast<int64_t>(kPiece))));
  while (n > 0) {
    const size_t k =
        static_cast<size_t>(std::min<int64_t>(n, static_cast<int64_t>(kPiece)));
    if (const int e = ReadAll(f, offset, piece.data(), k); e != err::kNone) {
      return e;
    }
    XXH3_64bits_update(&state, piece.data(), k);
    offset += static_cast<int64_t>(k);
    n -= static_cast<int64_t>(k);
  }
  *sum = XXH3_64bits_digest(&state);
  return err::kNone;
}

// Copies n bytes from one file to another, inside the kernel where the
// file systems offer it.
int CopyBytes(PlatformFile& from, int64_t from_at, PlatformFile& to,
              int64_t to_at, int64_t n) {
  bool kernel = true;
  std::vector<uint8_t> piece;
  while (n > 0) {
    if (kernel) {
      const int64_t k = std::min(n, kKernelPiece);
      int64_t copied = 0;
      if (const int e = to.CopyFrom(from, from_at, to_at, k, &copied);
          e != err::kNone) {
        return e;
      }
      // The disk starts on them while the copy goes on: the flush at the
      // end finds little left to write.
      to.StartWriteBack(to_at, copied);
      from_at += copied;
      to_at += copied;
      n -= copied;
      if (copied < k) kernel = false;
      continue;
    }
    if (piece.empty()) piece.resize(kPiece);
    const size_t k =
        static_cast<size_t>(std::min<int64_t>(n, static_cast<int64_t>(kPiece)));
    if (const int e = ReadAll(from, from_at, piece.data(), k);
        e != err::kNone) {
      return e;
    }
    if (const int e = to.WriteAt(to_at, piece.data(), k); e != err::kNone) {
      return e;
    }
    to.StartWriteBack(to_at, static_cast<int64_t>(k));
    from_at += static_cast<int64_t>(k);
    to_at += static_cast<int64_t>(k);
    n -= static_cast<int64_t>(k);
  }
  return err::kNone;
}

// The packet given what a sealed journal holds. First its new length (the
// stale end cut off, or the first new bytes past the old end written), so
// that a program that appends after a kill appends at a length the journal
// tells; then the new bytes; then the flush.
int CopyBack(PlatformFile& journal, const Header& h, PlatformFile& packet,
             bool resize) {
  if (resize && h.new_length != h.old_length) {
    int e = err::kNone;
    if (h.new_length < h.old_length) {
      e = packet.Truncate(h.new_length);
    } else {
      const int64_t from = std::max(h.old_length, h.offset);
      e = CopyBytes(journal, kHeaderBytes + (from - h.offset), packet, from,
                    h.new_length - from);
    }
    // The new length is on the disk before any new byte is.
    if (e == err::kNone) e = packet.Sync();
    if (e != err::kNone) return e;
  }
  // Without new bytes (items dropped at the end) the flush above was the
  // last one needed.
  const int64_t n = h.new_length - h.offset;
  if (n == 0 && resize && h.new_length != h.old_length) return err::kNone;
  if (const int e = CopyBytes(journal, kHeaderBytes, packet, h.offset, n);
      e != err::kNone) {
    return e;
  }
  return packet.Sync();
}

// Reads a journal's header and tells whether the journal is whole: the
// header's checksum holds, it names the packet, and the bytes after it are
// as many as it says, with their checksum.
bool ReadWhole(PlatformFile& journal, const std::string& packet_name,
               Header* h) {
  std::vector<uint8_t> head(kHeaderBytes);
  int64_t length = 0;
  if (journal.Length(&length) != err::kNone || length < kHeaderBytes) {
    return false;
  }
  if (ReadAll(journal, 0, head.data(), head.size()) != err::kNone ||
      !h->Decode(head.data()) || !SameName(h->name, packet_name) ||
      length != kHeaderBytes + (h->new_length - h->offset)) {
    return false;
  }
  uint64_t sum = 0;
  return SumOf(journal, kHeaderBytes, h->new_length - h->offset, &sum) ==
             err::kNone &&
         sum == h->bytes_sum;
}

// Whether the packet already had its new length when the run stopped:
// then bytes past it were appended afterwards.
bool Resized(PlatformFile& packet, PlatformFile& journal, const Header& h,
             int64_t length) {
  if (h.new_length == h.old_length) return true;
  if (h.new_length < h.old_length) {
    // The stale end is still there, as it was: not cut yet.
    if (length < h.old_length) return true;
    uint64_t sum = 0;
    return SumOf(packet, h.new_length, h.stale_length, &sum) != err::kNone ||
           sum != h.stale_sum;
  }
  // Growing: the first new bytes past the old end are there.
  if (length < h.new_length) return false;
  const int64_t from = std::max(h.old_length, h.offset);
  const size_t n = static_cast<size_t>(h.new_length - from);
  std::vector<uint8_t> want(n), have(n);
  return ReadAll(journal, kHeaderBytes + (from - h.offset), want.data(), n) ==
             err::kNone &&
         ReadAll(packet, from, have.data(), n) == err::kNone && want == have;
}

// Opens a journal to read it, with a shared lock: the program writing one
// holds it exclusively (kPermissionDenied), a check reading it does not
// stand in the way.
int OpenJournal(FileServices& fs, const std::string& path,
                std::unique_ptr<PlatformFile>* out) {
  OpenRequest request;
  request.path = path;
  request.no_follow = true;
  if (const int e = fs.Open(request, out); e != err::kNone) return e;
  if ((*out)->Lock(false) == err::kPermissionDenied) {
    out->reset();
    return err::kPermissionDenied;
  }
  return err::kNone;
}

}  // namespace

// The journal's bytes after its header, addressed from 0. Bytes written
// one after the other from 0 are summed as they go, so that sealing the
// journal need not read them back; a copy inside the kernel is refused
// (the bytes then come through the program, where the packet's window has
// them already).
class TailRewrite::ShiftedFile : public PlatformFile {
 public:
  explicit ShiftedFile(PlatformFile& file) : file_(file) {
    XXH3_64bits_reset(&sum_);
  }
  int ReadAt(int64_t offset, void* buf, size_t n, size_t* got) override {
    return file_.ReadAt(offset + kHeaderBytes, buf, n, got);
  }
  int WriteAt(int64_t offset, const void* buf, size_t n) override {
    const int e = file_.WriteAt(offset + kHeaderBytes, buf, n);
    Summed(e, offset, buf, n);
    return e;
  }
  int WriteGathered(int64_t offset, const ByteSpan* pieces,
                    size_t count) override {
    const int e = file_.WriteGathered(offset + kHeaderBytes, pieces, count);
    for (size_t i = 0; i < count; ++i) {
      Summed(e, offset, pieces[i].data, pieces[i].size);
      offset += static_cast<int64_t>(pieces[i].size);
    }
    return e;
  }
  int Length(int64_t* length) override {
    const int e = file_.Length(length);
    *length = std::max<int64_t>(0, *length - kHeaderBytes);
    return e;
  }
  int Truncate(int64_t length) override {
    if (length != summed_) in_order_ = false;
    return file_.Truncate(length + kHeaderBytes);
  }
  int Sync() override { return file_.Sync(); }
  void StartWriteBack(int64_t offset, int64_t length) override {
    file_.StartWriteBack(offset + kHeaderBytes, length);
  }
  int Lock(bool) override { return err::kNone; }
  int Unlock() override { return err::kNone; }
  FileKey Key() override { return file_.Key(); }

  // The checksum of the first n bytes; false when they were not written
  // in order, once each.
  bool Sum(int64_t n, uint64_t* sum) {
    if (!in_order_ || summed_ != n) return false;
    *sum = XXH3_64bits_digest(&sum_);
    return true;
  }

 private:
  void Summed(int e, int64_t offset, const void* buf, size_t n) {
    if (e != err::kNone || offset != summed_) {
      in_order_ = false;
      return;
    }
    XXH3_64bits_update(&sum_, buf, n);
    summed_ += static_cast<int64_t>(n);
  }

  PlatformFile& file_;
  XXH3_state_t sum_;
  int64_t summed_ = 0;
  bool in_order_ = true;
};

std::string JournalPath(const std::string& packet_path) {
  return DirOf(packet_path) + "_" + NameOf(packet_path) + kSuffix;
}

int64_t JournalBytes(int64_t tail) { return kHeaderBytes + tail; }

bool IsJournalName(const std::string& name, std::string* packet) {
  const size_t suffix = sizeof kSuffix - 1;
  if (name.size() <= suffix + 1 || name[0] != '_' ||
      !SameName(name.substr(name.size() - suffix), kSuffix)) {
    return false;
  }
  *packet = name.substr(1, name.size() - suffix - 1);
  return true;
}

TailRewrite::TailRewrite(FileServices& fs, PlatformFile& packet,
                         std::string packet_path)
    : fs_(fs),
      packet_(packet),
      packet_path_(std::move(packet_path)),
      journal_path_(JournalPath(packet_path_)) {}

TailRewrite::~TailRewrite() { Discard(); }

PlatformFile& TailRewrite::Tail() { return *tail_; }

int TailRewrite::Begin(int64_t offset) {
  Discard();
  offset_ = offset;
  if (const int e = CreateAnew(fs_, journal_path_, &journal_, &journal_key_);
      e != err::kNone) {
    return e;
  }
  tail_ = std::make_unique<ShiftedFile>(*journal_);
  return err::kNone;
}

int TailRewrite::Commit() {
  if (journal_ == nullptr) return err::kBadFileNameOrNumber;
  Header h;
  h.offset = offset_;
  h.name = NameOf(packet_path_);
  int64_t n = 0;
  int e = tail_->Length(&n);
  if (e == err::kNone) e = packet_.Length(&h.old_length);
  h.new_length = offset_ + n;
  if (e == err::kNone && h.new_length < h.old_length) {
    h.stale_length = std::min(kStaleSample, h.old_length - h.new_length);
    e = SumOf(packet_, h.new_length, h.stale_length, &h.stale_sum);
  }
  if (e == err::kNone && !tail_->Sum(n, &h.bytes_sum)) {
    e = SumOf(*tail_, 0, n, &h.bytes_sum);
  }
  std::vector<uint8_t> head(kHeaderBytes);
  h.Encode(head.data());
  if (e == err::kNone) e = journal_->WriteAt(0, head.data(), head.size());
  if (e == err::kNone) e = journal_->Sync();
  // The journal's name must be on the disk before the packet changes.
  if (e == err::kNone) e = fs_.SyncDir(DirOf(journal_path_));
  // Someone else's file under the journal's name is never used.
  if (e == err::kNone && journal_key_.Known() &&
      fs_.KeyOf(journal_path_) != journal_key_) {
    e = err::kPermissionDenied;
  }
  if (e != err::kNone) {
    Discard();
    return e;
  }
  if (const int c = CopyBack(*journal_, h, packet_, true); c != err::kNone) {
    // The journal stays: the next opening of the packet completes it.
    tail_.reset();
    journal_.reset();
    return c;
  }
  tail_.reset();
  journal_.reset();
  fs_.Delete(journal_path_);
  // Should the deletion not reach the disk, the journal comes back after a
  // power loss and is completed once more, which changes nothing.
  fs_.SyncDir(DirOf(journal_path_));
  return err::kNone;
}

void TailRewrite::Discard() {
  if (journal_ == nullptr) return;
  tail_.reset();
  journal_.reset();
  if (!journal_key_.Known() || fs_.KeyOf(journal_path_) == journal_key_) {
    fs_.Delete(journal_path_);
  }
}

int FinishJournal(FileServices& fs, PlatformFile& packet,
                  const std::string& packet_path, JournalFound* found) {
  *found = JournalFound::kNone;
  const std::string path = JournalPath(packet_path);
  const std::string on_disk = fs.Resolve(path);
  if (on_disk.empty()) return err::kNone;
  std::unique_ptr<PlatformFile> journal;
  if (const int e = OpenJournal(fs, on_disk, &journal); e != err::kNone) {
    return e == err::kFileNotFound ? err::kNone : e;
  }
  Header h;
  if (!ReadWhole(*journal, NameOf(packet_path), &h)) {
    journal.reset();
    *found = JournalFound::kDropped;
    return fs.Delete(on_disk);
  }
  int64_t length = 0;
  if (const int e = packet.Length(&length); e != err::kNone) return e;
  const bool resized = Resized(packet, *journal, h, length);
  if (!resized && length > h.old_length) {
    // Untouched, and items came after it: they stay, with the old packet.
    journal.reset();
    *found = JournalFound::kGivenUp;
    return fs.Delete(on_disk);
  }
  // Bytes past the new end that came after the kill stay where they are.
  if (const int e = CopyBack(*journal, h, packet, !resized); e != err::kNone) {
    return e;
  }
  journal.reset();
  *found = JournalFound::kCompleted;
  const int e = fs.Delete(on_disk);
  fs.SyncDir(DirOf(on_disk));
  return e;
}

JournalFound InspectJournal(FileServices& fs, const std::string& packet_path) {
  const std::string on_disk = fs.Resolve(JournalPath(packet_path));
  if (on_disk.empty()) return JournalFound::kNone;
  std::unique_ptr<PlatformFile> journal;
  if (OpenJournal(fs, on_disk, &journal) != err::kNone) {
    return JournalFound::kDropped;
  }
  Header h;
  return ReadWhole(*journal, NameOf(packet_path), &h) ? JournalFound::kCompleted
                                                      : JournalFound::kDropped;
}

std::string JournalText(JournalFound found, const std::string& file) {
  switch (found) {
    case JournalFound::kNone:
      return std::string();
    case JournalFound::kCompleted:
      return "An interrupted rewrite of " + file + " was completed.";
    case JournalFound::kDropped:
      return "An unfinished rewrite of " + file +
             " had not changed it; its journal was deleted.";
    case JournalFound::kGivenUp:
      return "An interrupted rewrite of " + file +
             " was given up: items were added to it meanwhile.";
  }
  return std::string();
}

}  // namespace vx2
