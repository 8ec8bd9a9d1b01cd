/*
 * Lets a check open, change, create and delete files while the disk's files keep their contents.
 * CheckFiles::Open looks first among the files made in memory, then on the disk, whose files come
 * back as a CopiedFile that reads the disk and holds its writes as Patches. A read is built in
 * layers: the disk's bytes, the changes kept by KeepAsDisk, then the file's own writes. Deletions
 * of disk files are only remembered as hidden names. The tables are keyed by upper-case names,
 * except the refused locks, and Forget empties them.
 */
#include "check/check_files.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/error_numbers.h"
#include "platform/posix_file_services.h"

namespace vx2::check {
namespace {

// The device of the keys of files made in memory: no file system has it.
constexpr uint64_t kMemoryDevice = ~uint64_t{0};

}  // namespace

// The bytes of a file that lives in memory only (the item index and
// anything else a check creates), in pieces: a file that grows is never
// copied.
struct CheckFiles::MemoryBytes {
  // Pieces of 256 KiB; a byte is found by dividing its offset by this size, so all pieces must be
  // equally large.
  static constexpr size_t kPiece = size_t{1} << 18;

  explicit MemoryBytes(FileKey k) : key(k) {}

  FileKey key;  // follows the bytes when they are renamed
  size_t size = 0;
  // Covers at least `size` bytes. Pieces stay when the file shrinks, and their bytes past `size`
  // are undefined until Resize or a write fills them.
  std::vector<std::unique_ptr<uint8_t[]>> pieces;

  // Makes the file n bytes long. The bytes it gains read as zero, except
  // those from `written` on, which the caller writes at once: only the
  // bytes of the file are ever touched, so a small file costs little of
  // its last piece.
  void Resize(size_t n, size_t written) {
    while (pieces.size() * kPiece < n) {
      pieces.push_back(std::make_unique_for_overwrite<uint8_t[]>(kPiece));
    }
    // Growing from 100 bytes for a write of 50 at 300 clears 100 to 299 and leaves 300 to 349 to
    // the caller. This also clears old bytes left behind by an earlier shrink.
    for (size_t at = size; at < std::min(n, written);) {
      const size_t in = at % kPiece;
      const size_t k = std::min(kPiece - in, std::min(n, written) - at);
      std::memset(pieces[at / kPiece].get() + in, 0, k);
      at += k;
    }
    size = n;
  }
  void Resize(size_t n) { Resize(n, n); }
  // Splits the range at piece borders: 10 bytes at offset 262140 go as 4 and 6. The range must lie
  // inside the pieces; only the pointer for the chosen direction is used, so the other may be
  // null.
  void Copy(size_t offset, uint8_t* to, const uint8_t* from, size_t n,
            bool write) {
    while (n > 0) {
      const size_t in = offset % kPiece;
      const size_t k = std::min(kPiece - in, n);
      uint8_t* piece = pieces[offset / kPiece].get() + in;
      if (write) {
        std::memcpy(piece, from, k);
        from += k;
      } else {
        std::memcpy(to, piece, k);
        to += k;
      }
      offset += k;
      n -= k;
    }
  }
};

// Every open of a name shares the same bytes, and an open file keeps them alive after the name is
// deleted or renamed.
struct CheckFiles::MemoryFile : public PlatformFile {
  explicit MemoryFile(std::shared_ptr<MemoryBytes> b) : bytes(std::move(b)) {}

  int ReadAt(int64_t offset, void* buf, size_t n, size_t* got) override {
    const auto size = static_cast<int64_t>(bytes->size);
    // A read at or past the end gets 0 bytes and no error, and Copy then touches no piece.
    const size_t have = offset >= size
                            ? 0
                            : static_cast<size_t>(std::min<int64_t>(
                                  size - offset, static_cast<int64_t>(n)));
    bytes->Copy(static_cast<size_t>(offset), static_cast<uint8_t*>(buf),
                nullptr, have, false);
    *got = have;
    return err::kNone;
  }
  int WriteAt(int64_t offset, const void* buf, size_t n) override {
    const size_t end = static_cast<size_t>(offset) + n;
    // The file must grow before the copy, since Copy does not add pieces. Passing the offset
    // clears just the gap before the new bytes.
    if (end > bytes->size) bytes->Resize(end, static_cast<size_t>(offset));
    bytes->Copy(static_cast<size_t>(offset), nullptr,
                static_cast<const uint8_t*>(buf), n, true);
    return err::kNone;
  }
  int Length(int64_t* length) override {
    *length = static_cast<int64_t>(bytes->size);
    return err::kNone;
  }
  int Truncate(int64_t length) override {
    bytes->Resize(static_cast<size_t>(length));
    return err::kNone;
  }
  int Sync() override { return err::kNone; }
  // Locks are granted without being recorded; no other process can reach these bytes.
  int Lock(bool) override { return err::kNone; }
  int Unlock() override { return err::kNone; }
  FileKey Key() override { return bytes->key; }

  std::shared_ptr<MemoryBytes> bytes;
};

// A cut replaces the length of the file below. Patches are sorted and never overlap, so the last
// one reaches farthest: 100 bytes below and a patch of 10 at 95 give 105.
int64_t Patches::Length(int64_t below) const {
  int64_t n = cut >= 0 ? cut : below;
  if (!bytes.empty()) {
    const auto& last = *bytes.rbegin();
    n = std::max(n, last.first + static_cast<int64_t>(last.second.size()));
  }
  return n;
}

// Lays the patches over a buffer that the caller has already filled from the layer below; bytes
// without a patch stay as they are.
void Patches::Apply(int64_t offset, uint8_t* out, size_t n) const {
  const int64_t end = offset + static_cast<int64_t>(n);
  // The patch before may reach into the range: with patches at 10 (20 bytes long) and 40, a read
  // at 20 has to step back to the one at 10.
  auto it = bytes.upper_bound(offset);
  if (it != bytes.begin()) --it;
  for (; it != bytes.end() && it->first < end; ++it) {
    const int64_t p_end = it->first + static_cast<int64_t>(it->second.size());
    const int64_t lo = std::max(offset, it->first);
    const int64_t hi = std::min(end, p_end);
    if (lo < hi) {
      std::memcpy(out + (lo - offset), it->second.data() + (lo - it->first),
                  static_cast<size_t>(hi - lo));
    }
  }
}

// Keeps the rule that patches neither overlap nor touch. With patches 10 to 19 and 30 to 39, a
// write of 20 to 29 leaves one patch from 10 to 39.
void Patches::Write(int64_t offset, const uint8_t* in, size_t n) {
  if (n == 0) return;
  int64_t lo = offset;
  int64_t hi = offset + static_cast<int64_t>(n);
  // Every patch that overlaps or touches the range joins the new one.
  auto first = bytes.upper_bound(lo);
  if (first != bytes.begin()) {
    auto before = std::prev(first);
    if (before->first + static_cast<int64_t>(before->second.size()) >= lo) {
      first = before;
    }
  }
  auto last = first;
  while (last != bytes.end() && last->first <= hi) {
    lo = std::min(lo, last->first);
    hi = std::max(hi, last->first + static_cast<int64_t>(last->second.size()));
    ++last;
  }
  std::vector<uint8_t> joined(static_cast<size_t>(hi - lo));
  // The old bytes go in first and the new ones over them; the other order would bring back what
  // the write replaces.
  for (auto it = first; it != last; ++it) {
    std::memcpy(joined.data() + (it->first - lo), it->second.data(),
                it->second.size());
  }
  std::memcpy(joined.data() + (offset - lo), in, n);
  bytes.erase(first, last);
  bytes.emplace(lo, std::move(joined));
  // After a cut the length below no longer counts, so the cut itself has to grow: a cut at 40 and
  // a write of 10 bytes there make it 50.
  if (cut >= 0) cut = std::max(cut, offset + static_cast<int64_t>(n));
}

// `cut` is the present length, `lowest_cut` the shortest ever set. Truncating to 40 and then to 80
// leaves 80 and 40, so First still reports a change from 40 on.
void Patches::Truncate(int64_t length) {
  cut = length;
  lowest_cut = lowest_cut < 0 ? length : std::min(lowest_cut, length);
  for (auto it = bytes.begin(); it != bytes.end();) {
    // At length 15 a patch from 20 on goes away, and one from 10 to 19 keeps its first five bytes.
    if (it->first >= length) {
      it = bytes.erase(it);
      continue;
    }
    const int64_t end = it->first + static_cast<int64_t>(it->second.size());
    if (end > length)
      it->second.resize(static_cast<size_t>(length - it->first));
    ++it;
  }
}

// Looking at the one patch that starts at or before the offset is enough, since patches do not
// overlap. Bytes removed by a cut do not count as written.
bool Patches::Written(int64_t offset) const {
  auto it = bytes.upper_bound(offset);
  if (it != bytes.begin()) {
    const auto& before = *std::prev(it);
    if (before.first + static_cast<int64_t>(before.second.size()) > offset) {
      return true;
    }
  }
  return false;
}

// Gives the lowest offset that may differ, or `below` when nothing changed. Patches are not
// compared with the old bytes, so writing the same value counts as a change.
int64_t Patches::First(int64_t below) const {
  int64_t first = below;
  // A file of another length differs from the shorter end on at least.
  if (const int64_t length = Length(below); length != below) {
    first = std::min(below, length);
  }
  // Bytes from a cut on are gone, whatever was written there later.
  if (lowest_cut >= 0) first = std::min(first, lowest_cut);
  if (!bytes.empty()) first = std::min(first, bytes.begin()->first);
  return first;
}

// `refused` points into the CheckFiles that opened this file, which must therefore outlive it. A
// null `base` means that no earlier changes were kept.
CopiedFile::CopiedFile(std::unique_ptr<PlatformFile> disk, bool writable,
                       std::set<std::string>* refused, std::string name,
                       std::shared_ptr<const Patches> base)
    : disk_(std::move(disk)),
      writable_(writable),
      refused_(refused),
      name_(std::move(name)),
      base_(std::move(base)) {}

// The original is the disk's file with the kept changes on it, not the disk's file alone.
int CopiedFile::OriginalLength(int64_t* length) {
  int64_t disk = 0;
  if (const int e = disk_->Length(&disk); e != err::kNone) return e;
  *length = base_ != nullptr ? base_->Length(disk) : disk;
  return err::kNone;
}

int CopiedFile::ReadOriginal(int64_t offset, void* buf, size_t n, size_t* got) {
  if (base_ == nullptr) return disk_->ReadAt(offset, buf, n, got);
  int64_t length = 0;
  if (const int e = OriginalLength(&length); e != err::kNone) return e;
  const size_t want = offset >= length
                          ? 0
                          : static_cast<size_t>(std::min<int64_t>(
                                length - offset, static_cast<int64_t>(n)));
  size_t have = 0;
  if (const int e = disk_->ReadAt(offset, buf, want, &have); e != err::kNone) {
    *got = 0;
    return e;
  }
  auto* out = static_cast<uint8_t*>(buf);
  // Kept changes can make the original longer than the disk's file; the bytes the disk did not
  // deliver are cleared before the patches go on.
  std::memset(out + have, 0, want - have);
  base_->Apply(offset, out, want);
  *got = want;
  return err::kNone;
}

// Own writes go on last so that they win. With 100 bytes on disk and 10 written at 120, a read of
// everything gets 100 bytes from the disk, 20 zeros and the 10 written.
int CopiedFile::ReadAt(int64_t offset, void* buf, size_t n, size_t* got) {
  int64_t length = 0;
  if (const int e = Length(&length); e != err::kNone) return e;
  const size_t want = offset >= length
                          ? 0
                          : static_cast<size_t>(std::min<int64_t>(
                                length - offset, static_cast<int64_t>(n)));
  size_t have = 0;
  if (const int e = ReadOriginal(offset, buf, want, &have); e != err::kNone) {
    *got = 0;
    return e;
  }
  // Past the end of the disk's file the copy holds zeros up to its writes.
  auto* out = static_cast<uint8_t*>(buf);
  std::memset(out + have, 0, want - have);
  own_.Apply(offset, out, want);
  *got = want;
  return err::kNone;
}

int CopiedFile::WriteAt(int64_t offset, const void* buf, size_t n) {
  own_.Write(offset, static_cast<const uint8_t*>(buf), n);
  return err::kNone;
}

int CopiedFile::Length(int64_t* length) {
  int64_t original = 0;
  if (const int e = OriginalLength(&original); e != err::kNone) return e;
  *length = own_.Length(original);
  return err::kNone;
}

int CopiedFile::Truncate(int64_t length) {
  own_.Truncate(length);
  return err::kNone;
}

// If the length cannot be read, `original` stays 0 and the answer is 0, so the whole file counts
// as changed.
int64_t CopiedFile::FirstChange() {
  int64_t original = 0;
  OriginalLength(&original);
  return own_.First(original);
}

// The lock is taken on the disk's own file, so other programs notice it. A file opened for reading
// asks for a shared lock even when an exclusive one is wanted.
int CopiedFile::Lock(bool exclusive) {
  const bool take_exclusive = exclusive && writable_;
  const int e = disk_->Lock(take_exclusive);
  if (e == err::kPermissionDenied && refused_ != nullptr) {
    refused_->insert(name_);
  }
  if (e == err::kNone) exclusive_ = take_exclusive;
  return e;
}

int CopiedFile::CopyFrom(PlatformFile&, int64_t, int64_t, int64_t,
                         int64_t* copied) {
  // Inside the kernel the bytes would land in the disk's file.
  *copied = 0;
  return err::kNone;
}

bool CopiedFile::Attributes(FileAttributes* out) {
  if (!attributes_.has_value()) return disk_->Attributes(out);
  *out = *attributes_;
  return true;
}

int CopiedFile::SetAttributes(const FileAttributes& attributes) {
  attributes_ = attributes;
  return err::kNone;
}

int CopiedFile::Unlock() {
  exclusive_ = false;
  return disk_->Unlock();
}

// Makes table keys, so "Net1/p1.net" and "NET1/P1.NET" are one file. The cast matters because
// toupper is undefined for negative char values.
std::string CheckFiles::Folded(const std::string& path) {
  std::string key = path;
  for (char& c : key) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return key;
}

int CheckFiles::Open(const OpenRequest& request,
                     std::unique_ptr<PlatformFile>* file) {
  const std::string key = Folded(request.path);
  // Memory comes first, so a file created again after its deletion is found ahead of the hidden
  // one on the disk.
  if (auto it = memory_.find(key); it != memory_.end()) {
    if (request.exclusive) return err::kFileExists;
    if (request.truncate) it->second->Resize(0);
    *file = std::make_unique<MemoryFile>(it->second);
    return err::kNone;
  }
  const std::string on_disk = disk_.Resolve(request.path);
  const bool hidden = !on_disk.empty() && hidden_.count(Folded(on_disk)) > 0;
  if (!on_disk.empty() && !hidden) {
    if (request.exclusive) return err::kFileExists;
    const bool for_writing = request.access != FileAccess::kRead;
    OpenRequest read = request;
    // The disk's file must be neither created nor emptied; a requested truncation is done on the
    // copy below.
    read.create = false;
    read.truncate = false;
    // Write access serves only to get exclusive locks; the writes themselves still go to the copy.
    read.access = for_writing && exclusive_locks_ ? FileAccess::kReadWrite
                                                  : FileAccess::kRead;
    std::unique_ptr<PlatformFile> disk;
    if (const int e = disk_.Open(read, &disk); e != err::kNone) return e;
    // Looked up by the name found on the disk, the same key that KeepAsDisk uses, so another
    // spelling of the path finds the same changes.
    const auto kept = kept_.find(Folded(on_disk));
    auto copy = std::make_unique<CopiedFile>(
        std::move(disk), read.access == FileAccess::kReadWrite, &refused_,
        request.path, kept == kept_.end() ? nullptr : kept->second);
    if (request.truncate) copy->Truncate(0);
    *file = std::move(copy);
    return err::kNone;
  }
  if (!request.create && !request.exclusive) {
    if (hidden) return err::kFileNotFound;
    // The disk's own answer: a missing file or a missing directory.
    OpenRequest read = request;
    read.access = FileAccess::kRead;
    std::unique_ptr<PlatformFile> disk;
    const int e = disk_.Open(read, &disk);
    if (e != err::kNone) return e;
    // It appeared meanwhile.
    *file = std::make_unique<CopiedFile>(std::move(disk), false, &refused_,
                                         request.path);
    return err::kNone;
  }
  *file = std::make_unique<MemoryFile>(NewMemoryFile(key));
  return err::kNone;
}

// The counter is never reset, not even by Forget, so a new file cannot share a key with an older
// one that is still open.
std::shared_ptr<CheckFiles::MemoryBytes> CheckFiles::NewMemoryFile(
    const std::string& folded) {
  auto bytes = std::make_shared<MemoryBytes>(
      FileKey{kMemoryDevice, ++memory_files_made_});
  memory_[folded] = bytes;
  return bytes;
}

FileKey CheckFiles::KeyOf(const std::string& path) {
  if (auto it = memory_.find(Folded(path)); it != memory_.end()) {
    return it->second->key;
  }
  // A name hidden by a deletion names no file.
  if (Resolve(path).empty()) return FileKey{};
  return disk_.KeyOf(path);
}

// A file in memory resolves to the path as given, a hidden one to an empty string, which the other
// methods take as no such file.
std::string CheckFiles::Resolve(const std::string& path) {
  if (memory_.count(Folded(path)) > 0) return path;
  const std::string found = disk_.Resolve(path);
  if (!found.empty() && hidden_.count(Folded(found)) > 0) return std::string();
  return found;
}

std::vector<std::string> CheckFiles::List(const std::string& dir,
                                          const std::string& mask) {
  std::vector<std::string> names = disk_.List(dir, mask);
  const std::string where = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  std::erase_if(names, [&](const std::string& name) {
    return Resolve(where + name).empty();
  });
  for (const auto& [key, bytes] : memory_) {
    // Splits "/BBS/NET1/P1.NET" into "/BBS/NET1/" and "P1.NET". The directory must match whole, so
    // files in subdirectories stay out, and names from memory come back in capitals.
    const size_t slash = key.rfind('/');
    const std::string in =
        slash == std::string::npos ? "" : key.substr(0, slash + 1);
    const std::string name = key.substr(in.size());
    if (in == Folded(where) && MatchesDosMask(name, mask)) {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Deleting a file made in memory leaves an earlier hiding of the disk's file in force, so that
// file does not reappear.
int CheckFiles::Delete(const std::string& path) {
  if (memory_.erase(Folded(path)) > 0) return err::kNone;
  const std::string found = Resolve(path);
  if (found.empty()) return err::kFileNotFound;
  hidden_.insert(Folded(found));
  return err::kNone;
}

int CheckFiles::Rename(const std::string& from, const std::string& to) {
  auto it = memory_.find(Folded(from));
  // A file of the disk is never renamed by a check.
  if (it == memory_.end()) return err::kPermissionDenied;
  // Taken out before the erase, which makes the iterator invalid. The key moves with the bytes,
  // and a file in memory under the new name is replaced.
  auto bytes = it->second;
  memory_.erase(it);
  memory_[Folded(to)] = std::move(bytes);
  return err::kNone;
}

int CheckFiles::SyncDir(const std::string&) { return err::kNone; }

bool CheckFiles::LockRefused(const std::string& path) const {
  // Compares the path exactly as it was given to Open, without folding, so the caller must use the
  // same spelling.
  return refused_.count(path) > 0;
}

void CheckFiles::KeepAsDisk(const std::string& path, const CopiedFile& file) {
  const std::string key = Folded(disk_.Resolve(path));
  // Merges into a new object, because files that are already open share the old one and must go on
  // seeing the same original.
  auto merged = std::make_shared<Patches>();
  if (auto it = kept_.find(key); it != kept_.end()) *merged = *it->second;
  const Patches& own = file.Own();
  if (own.cut >= 0) merged->Truncate(own.cut);
  for (const auto& [at, bytes] : own.bytes) {
    merged->Write(at, bytes.data(), bytes.size());
  }
  kept_[key] = std::move(merged);
}

// Goes back to the plain view of the disk. Files still open keep their bytes, which they share or
// own.
void CheckFiles::Forget() {
  memory_.clear();
  kept_.clear();
  hidden_.clear();
  refused_.clear();
}

}  // namespace vx2::check
