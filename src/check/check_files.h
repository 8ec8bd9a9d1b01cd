// The file services of a check: the BBS's files and its packets are opened
// and locked as the viewer opens them, but nothing reaches the disk. A file
// opened for writing is read from the disk and its writes land in memory
// (a copy on write), a file created is made in memory, a deletion hides the
// file from this check only. So the pre-scan and its repairs run unchanged
// on a copy, and the copy tells what they changed.
//
// A repair writes the disk through the disk's own file services, never
// through these.
//
// A file of the disk keeps its own key (device and inode), so that the
// viewer's check after each lock (the name still names the file locked)
// holds; a file made in memory has a key of its own that no file of the
// disk has, and a name hidden by a deletion names no file.
#ifndef VX2_CHECK_CHECK_FILES_H_
#define VX2_CHECK_CHECK_FILES_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_services.h"

namespace vx2::check {

// Bytes written over a file, by 0-based offset, and a length it was cut
// to: what a copy on write holds.
struct Patches {
  std::map<int64_t, std::vector<uint8_t>> bytes;  // never overlapping
  int64_t cut = -1;                               // -1: never cut
  int64_t lowest_cut = -1;  // the shortest it was cut to; -1: never cut

  bool Empty() const { return bytes.empty() && cut < 0; }
  // The length of a file of `below` bytes with these patches over it.
  int64_t Length(int64_t below) const;
  // Lays the patches over n bytes read from an offset.
  void Apply(int64_t offset, uint8_t* buf, size_t n) const;
  void Write(int64_t offset, const uint8_t* in, size_t n);
  void Truncate(int64_t length);
  // Whether a byte at or after the offset was written.
  bool Written(int64_t offset) const;
  // The first 0-based offset that differs from the file below (its length
  // when nothing does).
  int64_t First(int64_t below) const;
};

// A file of the disk seen through a copy on write. Gathered writes land in
// the copy as every write does; a copy inside the kernel is never offered
// (the caller copies by reading and writing, into the copy); permission
// bits, owner and group are the disk's until the copy is given its own.
// Changes that the check keeps as the disk's own (`base`: an interrupted
// rewrite completed in the check) lie between the disk and the copy.
class CopiedFile : public PlatformFile {
 public:
  // `writable`: the file below was opened for reading and writing, so that
  // it can be locked exclusively (it is never written all the same).
  CopiedFile(std::unique_ptr<PlatformFile> disk, bool writable,
             std::set<std::string>* refused, std::string name,
             std::shared_ptr<const Patches> base = nullptr);

  int ReadAt(int64_t offset, void* buf, size_t n, size_t* got) override;
  int WriteAt(int64_t offset, const void* buf, size_t n) override;
  int Length(int64_t* length) override;
  int Truncate(int64_t length) override;
  int Sync() override { return 0; }
  // A lock for writing is an exclusive lock on the disk's file only when
  // the file could be opened for writing; otherwise a shared one.
  int Lock(bool exclusive) override;
  int Unlock() override;
  FileKey Key() override { return disk_->Key(); }
  int CopyFrom(PlatformFile& source, int64_t source_offset, int64_t offset,
               int64_t n, int64_t* copied) override;
  bool Attributes(FileAttributes* out) override;
  int SetAttributes(const FileAttributes& attributes) override;

  // The bytes as the disk holds them (with the kept changes).
  int ReadOriginal(int64_t offset, void* buf, size_t n, size_t* got);
  int OriginalLength(int64_t* length);
  // Whether any byte from the 0-based offset on was written.
  bool Written(int64_t offset) const { return own_.Written(offset); }
  bool Changed() const { return !own_.Empty(); }
  // The first 0-based offset whose byte the copy changed (or where it was
  // cut).
  int64_t FirstChange();
  // Whether the disk's file is held under an exclusive lock now.
  bool HoldsExclusiveLock() const { return exclusive_; }
  // The disk's file, open and locked as this copy's lock says.
  PlatformFile& Disk() { return *disk_; }
  // The changes of the copy, which a check may keep as the disk's own.
  const Patches& Own() const { return own_; }

 private:
  std::unique_ptr<PlatformFile> disk_;
  bool writable_;
  bool exclusive_ = false;
  std::set<std::string>* refused_;
  std::string name_;
  std::shared_ptr<const Patches> base_;
  Patches own_;
  std::optional<FileAttributes> attributes_;  // given to the copy
};

class CheckFiles : public FileServices {
 public:
  explicit CheckFiles(FileServices& disk) : disk_(disk) {}

  int Open(const OpenRequest& request,
           std::unique_ptr<PlatformFile>* file) override;
  std::string Resolve(const std::string& path) override;
  std::vector<std::string> List(const std::string& dir,
                                const std::string& mask) override;
  int Delete(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  bool DirExists(const std::string& dir) override {
    return disk_.DirExists(dir);
  }
  int64_t FreeBytes(const std::string& dir) override {
    return disk_.FreeBytes(dir);
  }
  int SyncDir(const std::string& dir) override;
  bool SharingAvailable() override { return disk_.SharingAvailable(); }
  FileKey KeyOf(const std::string& path) override;

  // Files of the disk opened for writing are opened for reading and
  // writing, so that their lock is exclusive (a repair); otherwise they are
  // opened for reading and locked shared.
  void SetExclusiveLocks(bool on) { exclusive_locks_ = on; }
  // Whether a lock on the file of this path (as opened) was refused
  // because another program holds it.
  bool LockRefused(const std::string& path) const;
  // Every later opening of `path` in this check sees the changes of
  // `file` as the disk's own: the packet as an interrupted rewrite leaves
  // it once completed, which the check then judges.
  void KeepAsDisk(const std::string& path, const CopiedFile& file);
  // Forgets the files made in memory, the kept changes, the hidden names
  // and the refusals.
  void Forget();

 private:
  struct MemoryBytes;
  struct MemoryFile;
  // A path as the check's own tables hold it (without regard to case).
  static std::string Folded(const std::string& path);
  std::shared_ptr<MemoryBytes> NewMemoryFile(const std::string& folded);

  FileServices& disk_;
  bool exclusive_locks_ = false;
  std::map<std::string, std::shared_ptr<MemoryBytes>> memory_;
  std::map<std::string, std::shared_ptr<const Patches>> kept_;
  std::set<std::string> hidden_;    // disk paths deleted in this check
  std::set<std::string> refused_;   // paths whose lock was refused
  uint64_t memory_files_made_ = 0;  // the inode of the next one
};

}  // namespace vx2::check

#endif  // VX2_CHECK_CHECK_FILES_H_
